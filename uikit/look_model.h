// The colour arithmetic of the shared look. Colours are 32-bit values with red in the lowest byte,
// then green, then blue (the platform's COLORREF).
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

// Adds the three values to red, green and blue, each clamped to 0 to 255.
std::uint32_t ColorAdjust(std::uint32_t colour, int dr, int dg, int db);
inline std::uint32_t ColorAdjust(std::uint32_t colour, int d) {
    return ColorAdjust(colour, d, d, d);
}

// Light text on dark colours and dark on light: +192 on every channel when red is below 128,
// -192 otherwise.
std::uint32_t ContrastColor(std::uint32_t colour);

// The grey level of a greyed image pixel: (red + green + blue) / 5 + 100, so 100 to 253.
int GreyLevel(std::uint32_t colour);

}  // namespace lc
