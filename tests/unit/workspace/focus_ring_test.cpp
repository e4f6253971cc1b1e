#include <gtest/gtest.h>

#include "workspace/focus_ring_model.h"

namespace lc {
namespace {

TEST(FocusRing, PanelsInReadingOrder) {
    // As they lie: top right, bottom left, top left, the same row as top left further right, and
    // one at the same place as another.
    const std::vector<Rect> panels = {
        {400, 10, 600, 200}, {10, 300, 200, 500}, {10, 10, 200, 200}, {220, 10, 380, 200}, {10, 300, 90, 400},
    };
    EXPECT_EQ(ReadingOrder(panels), (std::vector<int>{2, 3, 0, 1, 4}));
    EXPECT_TRUE(ReadingOrder({}).empty());
}

TEST(FocusRing, StepsRoundTheStops) {
    struct Case {
        int current, count;
        bool forward;
        int want;
    };
    const Case cases[] = {
        {-1, 4, true, 0}, {-1, 4, false, 3}, {0, 4, true, 1}, {3, 4, true, 0},
        {0, 4, false, 3}, {2, 4, false, 1}, {7, 4, true, 0},  {0, 0, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextFocusStop(c.current, c.count, c.forward), c.want) << c.current << "/" << c.count;
}

}  // namespace
}  // namespace lc
