// Colours as every layer keeps them: 32-bit values with red in the lowest byte, then green, then
// blue (the platform's COLORREF). The web view reads them from pages below the kit's look.
#pragma once

#include <cstdint>

namespace lc {

constexpr std::uint32_t Rgb(int r, int g, int b) {
    return std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16);
}
constexpr int RedOf(std::uint32_t c) {
    return int(c & 0xFF);
}
constexpr int GreenOf(std::uint32_t c) {
    return int((c >> 8) & 0xFF);
}
constexpr int BlueOf(std::uint32_t c) {
    return int((c >> 16) & 0xFF);
}

}  // namespace lc
