/*
 * Pins down the scroll bar arithmetic with worked pixel values. The tests give a model its range,
 * lay it out in a client rectangle, then set positions, press or drag, and read the resulting
 * fields. Layout leaves behind the travel and length that tie positions to thumb offsets, so a
 * model needs SetRange and Layout before its offsets mean anything.
 */
#include <gtest/gtest.h>

#include "model/scroll_model.h"

namespace lc {
namespace {

// range 1000, visible 250 on a vertical bar 232 pixels long.
CXScrollModel Bar232() {
    CXScrollModel m;
    m.SetRange(1000, 250, 10);
    m.Layout(Rect{0, 0, 16, 232});
    return m;
}

TEST(ScrollModel, ThumbFollowsThePosition) {
    CXScrollModel m = Bar232();
    // The arrows take 16 pixels at each end and leave a track of 200. The thumb takes 200 * 250 /
    // 1000 = 50 of it, so 150 remain as travel.
    EXPECT_EQ(m.travel, 150);
    EXPECT_EQ(m.length, 232);
    struct Case {
        int position, thumbOffset;
    };
    // Offsets scale over the whole bar length: 100 * 232 / 1000 gives 23. Position 700 would give
    // 162, beyond the travel, and is held at 149, because 150 is kept for the maximum position
    // 750.
    const Case cases[] = {{0, 0}, {100, 23}, {700, 149}, {750, 150}};
    for (const Case& c : cases) {
        m.SetPos(c.position);
        EXPECT_EQ(m.thumbOffset, c.thumbOffset) << c.position;
    }
    m.SetPos(100);
    const CXScrollModel::Parts parts = m.Layout(Rect{0, 0, 16, 232});
    EXPECT_EQ(parts.firstArrow, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(parts.secondArrow, (Rect{0, 216, 16, 232}));
    EXPECT_EQ(parts.thumb, (Rect{0, 39, 16, 89}));  // 50 long
    EXPECT_EQ(parts.trackBefore, (Rect{0, 16, 16, 39}));
    EXPECT_EQ(parts.trackAfter, (Rect{0, 89, 16, 216}));
}

TEST(ScrollModel, PressesHitTheParts) {
    CXScrollModel m = Bar232();
    m.SetPos(100);
    const Rect client{0, 0, 16, 232};
    struct Case {
        int y, part;
    };
    const Case cases[] = {{5, SB_FIRST_ARROW},
                          {20, SB_TRACK_BEFORE},
                          {40, SB_THUMB},
                          {100, SB_TRACK_AFTER},
                          {230, SB_SECOND_ARROW}};
    for (const Case& c : cases) EXPECT_EQ(m.PressAt(client, Point{8, c.y}), c.part) << c.y;
    EXPECT_EQ(m.StepDelta(SB_FIRST_ARROW), -10);
    EXPECT_EQ(m.StepDelta(SB_TRACK_AFTER), 250);
    m.stepping = false;
    EXPECT_EQ(m.StepDelta(SB_TRACK_AFTER), 0);
}

TEST(ScrollModel, ShortBarHasOnlyArrows) {
    CXScrollModel m;
    m.SetRange(1000, 250, 10);
    const CXScrollModel::Parts parts = m.Layout(Rect{0, 0, 16, 40});
    // Two arrows of 16 would leave 8 pixels for the track; here they split the bar at 20 instead
    // and there is no thumb.
    EXPECT_EQ(parts.firstArrow, (Rect{0, 0, 16, 20}));
    EXPECT_EQ(parts.secondArrow, (Rect{0, 20, 16, 40}));
    EXPECT_TRUE(IsEmptyRect(parts.thumb));
    EXPECT_EQ(m.travel, 0);
    EXPECT_EQ(m.length, 1);
    EXPECT_EQ(m.PressAt(Rect{0, 0, 16, 40}, Point{8, 30}), SB_SECOND_ARROW);
    CXScrollModel h;  // a horizontal bar lays out along x
    h.vertical = false;
    h.SetRange(1000, 250, 10);
    EXPECT_EQ(h.Layout(Rect{0, 0, 40, 16}).secondArrow, (Rect{20, 0, 40, 16}));
}

TEST(ScrollModel, RangeClampsThePosition) {
    CXScrollModel m;
    m.SetRange(1000, 250, 10);
    m.SetPos(300);
    // The maximum would be 100 - 250, so it is held at 0 and pulls the position down from 300. The
    // result tells whether anything changed, hence false for the same values again.
    EXPECT_TRUE(m.SetRange(100, 250, 10));  // content smaller than the visible part
    EXPECT_EQ(m.maxPos, 0);
    EXPECT_EQ(m.position, 0);
    EXPECT_FALSE(m.SetRange(100, 250, 10));
    m.SetRange(1000, 250, 10);
    m.ScrollBy(-40);
    EXPECT_EQ(m.position, 0);
    m.ScrollBy(2000);
    EXPECT_EQ(m.position, 750);
    m.SetTotal(500);
    EXPECT_EQ(m.position, 250);
}

TEST(ScrollModel, DraggingPastTheEndHoldsUntilThePointerReturns) {
    CXScrollModel m = Bar232();
    m.SetPos(600);  // thumb at 139
    ASSERT_EQ(m.thumbOffset, 139);
    m.BeginThumbDrag(500);
    m.DragThumb(505);
    EXPECT_EQ(m.thumbOffset, 144);
    EXPECT_EQ(m.position, 621);  // 144 * 1000 / 232 rounded
    m.DragThumb(530);
    // The thumb would reach 144 + 25 = 169 and stops at the travel of 150, which maps straight to
    // the maximum 750 and not to 150 * 1000 / 232 = 647.
    EXPECT_EQ(m.thumbOffset, 150);
    EXPECT_EQ(m.position, 750);
    m.DragThumb(510);  // still beyond the point where the thumb last moved (505)
    EXPECT_EQ(m.position, 750);
    m.DragThumb(504);
    // One pixel back from 505 takes one off 150, and 149 * 1000 / 232 gives 642.
    EXPECT_EQ(m.thumbOffset, 149);
    EXPECT_EQ(m.position, 642);
    m.DragThumb(0);
    EXPECT_EQ(m.thumbOffset, 0);
    EXPECT_EQ(m.position, 0);
}

TEST(ScrollModel, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(MulDivRound(1, 3, 2), 2);
    EXPECT_EQ(MulDivRound(-1, 3, 2), -2);
    EXPECT_EQ(MulDivRound(700, 232, 1000), 162);
    // A zero divisor yields 0 instead of dividing.
    EXPECT_EQ(MulDivRound(5, 5, 0), 0);
    EXPECT_EQ(MulDivRound(2000000000, 3, 4), 1500000000);  // no overflow in between
}

}  // namespace
}  // namespace lc
