#include <gtest/gtest.h>

#include "model/key_place.h"

namespace lc {
namespace {

TEST(KeyPlacement, MovesOntoTheGridOrByAFewPixels) {
    CXKeyPlacement p;
    // With grid 15: an edge on the grid moves one grid step; one off the grid goes to the next line.
    p.Begin(Rect{30, 45, 230, 145}, false, 15, 100, 50);
    EXPECT_EQ(p.Step(1, 0), (Rect{45, 45, 245, 145}));
    EXPECT_EQ(p.Step(0, -1), (Rect{45, 30, 245, 130}));
    p.Begin(Rect{37, 52, 137, 102}, false, 15, 100, 50);
    EXPECT_EQ(p.Step(1, 0), (Rect{45, 52, 145, 102}));
    EXPECT_EQ(p.Step(0, -1), (Rect{45, 45, 145, 95}));
    // Left of the origin the lines go on (-15, -30, ...).
    p.Begin(Rect{0, 0, 100, 50}, false, 15, 100, 50);
    p.Step(-1, 0);
    EXPECT_EQ(p.Step(-1, 0), (Rect{-30, 0, 70, 50}));
    // Without a grid: kStep pixels.
    p.Begin(Rect{37, 52, 137, 102}, false, -1, 100, 50);
    EXPECT_EQ(p.Step(-1, 1), (Rect{37 - CXKeyPlacement::kStep, 52 + CXKeyPlacement::kStep,
                                   137 - CXKeyPlacement::kStep, 102 + CXKeyPlacement::kStep}));
    EXPECT_TRUE(p.Changed());
    EXPECT_EQ(p.start(), (Rect{37, 52, 137, 102}));
}

TEST(KeyPlacement, SizingMovesRightAndBottomAndKeepsTheMinimum) {
    CXKeyPlacement p;
    p.Begin(Rect{0, 0, 115, 65}, true, 15, 100, 50);
    EXPECT_EQ(p.Step(1, 1), (Rect{0, 0, 120, 75}));
    p.Step(-1, -1);
    EXPECT_EQ(p.now(), (Rect{0, 0, 105, 60}));
    // 90 wide and 45 high would be below the minimum: the edges stay.
    EXPECT_EQ(p.Step(-1, -1), (Rect{0, 0, 105, 60}));
    p.Step(1, 0);
    p.Step(0, 1);
    p.Step(-1, -1);
    EXPECT_EQ(p.now(), (Rect{0, 0, 105, 60}));
    EXPECT_TRUE(p.Changed());
    p.Begin(Rect{0, 0, 100, 50}, true, -1, 100, 50);
    p.Step(-1, -1);
    EXPECT_FALSE(p.Changed());
}

}  // namespace
}  // namespace lc
