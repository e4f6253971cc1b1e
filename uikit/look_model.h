// The colour arithmetic of the shared look, on colours as util/color.h keeps them.
#pragma once

#include <cstdint>

#include "util/color.h"

namespace lc {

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
