// Pictures the web view shows: PNG files decoded to 32-bit pixels.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lc {

struct RgbaImage {
    int width = 0;
    int height = 0;
    // Row by row from the top; each pixel 0xAARRGGBB, not premultiplied.
    std::vector<std::uint32_t> pixels;
};

// Larger pictures are refused rather than allocated.
constexpr int kMaxImageSide = 4096;
constexpr long kMaxImagePixels = 1L << 22;

// Every colour type and bit depth of the format, without interlacing; false for anything that is
// not a whole, readable PNG.
bool DecodePng(std::string_view bytes, RgbaImage& out);

}  // namespace lc
