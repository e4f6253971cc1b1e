/*
 * Adjusts colours channel by channel in int, so a sum may leave the byte range before it is
 * clamped.
 */
#include "uikit/look_model.h"

namespace lc {
namespace {

int Clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace

std::uint32_t ColorAdjust(std::uint32_t colour, int dr, int dg, int db) {
    return Rgb(Clamp255(RedOf(colour) + dr), Clamp255(GreenOf(colour) + dg), Clamp255(BlueOf(colour) + db));
}

std::uint32_t ContrastColor(std::uint32_t colour) {
    // Red alone decides: pure green (0, 255, 0) becomes (192, 255, 192).
    return ColorAdjust(colour, RedOf(colour) < 128 ? 192 : -192);
}

int GreyLevel(std::uint32_t colour) {
    return (RedOf(colour) + GreenOf(colour) + BlueOf(colour)) / 5 + 100;
}

}  // namespace lc
