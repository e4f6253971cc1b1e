#include "uikit/tooltip_model.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

const TipScreen kScreen{0, 1280};

TEST(TipSize, LinesStackWithFourPixelsOfFrame) {
    const Rect r = SizeTip(Rect{100, 50, 0, 0}, {60, 40}, 13, kScreen);
    EXPECT_EQ(r, (Rect{100, 50, 164, 80}));  // widest line + 4, two lines of 13 + 4
}

TEST(TipSize, ReachingPastTheRightEdgeMovesLeft) {
    // 1076 + 4 wide from 210 would end at 1290.
    const Rect r = SizeTip(Rect{210, 10, 0, 0}, {1076}, 13, kScreen);
    EXPECT_EQ(r.right, 1275);
    EXPECT_EQ(r.Width(), 1080);
    // On a second monitor the edge is that monitor's.
    const Rect second = SizeTip(Rect{2400, 10, 0, 0}, {200}, 13, TipScreen{1280, 2560});
    EXPECT_EQ(second.right, 2555);
}

TEST(TipSize, AVeryLongLineIsWrappedToTheMonitor) {
    const Rect r = SizeTip(Rect{0, 0, 0, 0}, {3000, 20}, 10, kScreen);
    EXPECT_EQ(r.Width(), 1180);  // monitor width - 100
    EXPECT_EQ(r.Height(), (3000 / 1280 + 1) * 10 + 10 + 4);
}

}  // namespace
}  // namespace lc
