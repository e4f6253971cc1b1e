/*
 * Checks the colour arithmetic of the controls: shifting channels, deriving a contrasting colour
 * and reducing a colour to a grey level.
 */
#include "uikit/look_model.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

TEST(LookModel, ColorAdjustClampsEachChannel) {
    struct Case {
        std::uint32_t colour;
        int dr, dg, db;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {Rgb(10, 20, 30), 5, -5, 0, Rgb(15, 15, 30)},
        {Rgb(250, 5, 128), 10, -10, 127, Rgb(255, 0, 255)},
        {Rgb(0, 0, 0), -1, -1, -1, Rgb(0, 0, 0)},
        {Rgb(200, 200, 200), 80, 80, 80, Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorAdjust(c.colour, c.dr, c.dg, c.db), c.expected);
    // The short form shifts the three channels alike: 176 + 80 is 256 and is held at 255.
    EXPECT_EQ(ColorAdjust(Rgb(0xb0, 0xcb, 0xe0), 80), Rgb(255, 255, 255));
    EXPECT_EQ(ColorAdjust(Rgb(0x10, 0x20, 0x30), -32), Rgb(0, 0, 16));
}

TEST(LookModel, ContrastTurnsOnRedAt128) {
    // Red below 128 adds 192 to each channel, from 128 on it subtracts 192; green and blue have no
    // say in the direction.
    EXPECT_EQ(ContrastColor(Rgb(127, 0, 255)), Rgb(255, 192, 255));
    EXPECT_EQ(ContrastColor(Rgb(128, 255, 0)), Rgb(0, 63, 0));
    EXPECT_EQ(ContrastColor(Rgb(0xb0, 0xcb, 0xe0)), Rgb(0, 11, 32));
}

TEST(LookModel, GreyLevelsSpan100To253) {
    EXPECT_EQ(GreyLevel(Rgb(255, 255, 255)), 253);
    EXPECT_EQ(GreyLevel(Rgb(0, 0, 0)), 100);
    EXPECT_EQ(GreyLevel(Rgb(1, 1, 2)), 100);
    // The mean 20 scaled by 153/255 gives 12, added to the base of 100.
    EXPECT_EQ(GreyLevel(Rgb(10, 20, 30)), 112);
}

}  // namespace
}  // namespace lc
