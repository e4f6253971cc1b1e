#include <gtest/gtest.h>

#include "model/snap_model.h"

namespace lc {
namespace {

TEST(SnapModel, SnapTruncatesTowardZero) {
    struct Case {
        int v, grid, snapped;
    };
    // Integer division drops the remainder, so -37 goes to -30; rounding down would give -45.
    const Case cases[] = {
        {37, 15, 30}, {-37, 15, -30}, {45, 15, 45}, {14, 15, 0}, {37, -1, 37},  // no grid
        {37, 0, 37},  // a grid below 1 leaves coordinates as they are
        {37, 1, 37},
    };
    for (const Case& c : cases) EXPECT_EQ(SnapToGrid(c.v, c.grid), c.snapped) << c.v << " / " << c.grid;
}

TEST(SnapModel, HitZonesInOrder) {
    const Rect client{0, 0, 200, 150};
    struct Case {
        Point p;
        int zone;
    };
    // The order of the checks shows where zones overlap. The corner wins over the move strip at
    // (5, 6), while the strip wins over the left edge at (5, 20). The bottom edge is deeper than
    // the top one: 10 pixels above the bottom is still DZ_BOTTOM, but 6 below the top is already
    // DZ_MOVE.
    const Case cases[] = {
        {{50, 6}, DZ_MOVE},         {{50, 2}, DZ_TOP},        {{5, 6}, DZ_TOP_LEFT},
        {{3, 3}, DZ_TOP_LEFT},      {{5, 60}, DZ_LEFT},       {{5, 20}, DZ_MOVE},
        {{100, 149}, DZ_BOTTOM},    {{195, 5}, DZ_TOP_RIGHT}, {{195, 145}, DZ_BOTTOM_RIGHT},
        {{5, 145}, DZ_BOTTOM_LEFT}, {{195, 60}, DZ_RIGHT},    {{195, 20}, DZ_MOVE},
        {{100, 60}, DZ_INSIDE},     {{100, 25}, DZ_INSIDE},   {{100, 140}, DZ_BOTTOM},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameHitZone(client, c.p), c.zone) << c.p.x << "," << c.p.y;
}

TEST(SnapModel, ZonesMoveTheirEdges) {
    struct Case {
        int zone;
        Rect moved;  // the window (100, 100, 200, 200) after a move by (10, 20)
    };
    const Case cases[] = {
        {DZ_MOVE, {110, 120, 210, 220}},        {DZ_TOP_LEFT, {110, 120, 200, 200}},
        {DZ_TOP_RIGHT, {100, 120, 210, 200}},   {DZ_BOTTOM_RIGHT, {100, 100, 210, 220}},
        {DZ_BOTTOM_LEFT, {110, 100, 200, 220}}, {DZ_LEFT, {110, 100, 200, 200}},
        {DZ_RIGHT, {100, 100, 210, 200}},       {DZ_TOP, {100, 120, 200, 200}},
        {DZ_BOTTOM, {100, 100, 200, 220}},
    };
    for (const Case& c : cases) {
        CXSnapModel m;
        // A fresh model for each zone keeps the pointer of one case from shifting the next.
        m.BeginDrag(c.zone, Point{500, 500});
        const CXSnapModel::Step s = m.DragStep(Point{510, 520}, Rect{100, 100, 200, 200});
        ASSERT_EQ(s.kind, CXSnapModel::STEP_MOVED) << c.zone;
        EXPECT_EQ(s.rect, c.moved) << c.zone;
    }
    CXSnapModel custom;
    custom.BeginDrag(DZ_CUSTOM, Point{500, 500});
    // A custom zone reports the pointer's movement and leaves its use to the caller, so an empty
    // rectangle will do here.
    const CXSnapModel::Step s = custom.DragStep(Point{507, 497}, Rect{});
    EXPECT_EQ(s.kind, CXSnapModel::STEP_CUSTOM);
    EXPECT_EQ(s.dx, 7);
    EXPECT_EQ(s.dy, -3);
}

TEST(SnapModel, GridStepsMoveWholeCells) {
    CXSnapModel m;
    m.grid = 15;
    Rect window{30, 30, 130, 130};
    m.BeginDrag(DZ_MOVE, Point{37, 100});
    CXSnapModel::Step s = m.DragStep(Point{44, 100}, window);
    EXPECT_EQ(s.rect, window);  // both snap to 30
    // Snapped pointer positions are compared, not the distance: 45 snaps to 45 and 37 to 30, so 8
    // pixels of real movement shift the window by a whole cell of 15.
    s = m.DragStep(Point{45, 100}, window);
    EXPECT_EQ(s.rect, (Rect{45, 30, 145, 130}));
    CXSnapModel free;  // without a grid the window follows exactly
    free.BeginDrag(DZ_MOVE, Point{0, 0});
    EXPECT_EQ(free.DragStep(Point{7, -3}, window).rect, (Rect{37, 27, 137, 127}));
}

TEST(SnapModel, MinimumSizeHoldsTheEdgeUntilThePointerComesBack) {
    CXSnapModel m;
    m.minWidth = 100;
    m.minHeight = 50;
    Rect window{0, 0, 100, 80};
    m.BeginDrag(DZ_RIGHT, Point{500, 10});
    window = m.DragStep(Point{480, 10}, window).rect;
    EXPECT_EQ(window, (Rect{0, 0, 100, 80}));
    // Had lastX become 480, the next step to 495 would widen the window by 15 although the pointer
    // is still left of the edge.
    EXPECT_EQ(m.lastX, 500);  // the pointer took back the 20 pixels
    window = m.DragStep(Point{495, 10}, window).rect;
    EXPECT_EQ(window.right, 100);
    window = m.DragStep(Point{510, 10}, window).rect;
    EXPECT_EQ(window.right, 110);
    // The left edge goes back, and the pointer with it, the other way.
    CXSnapModel left;
    left.minWidth = 100;
    left.BeginDrag(DZ_TOP_LEFT, Point{0, 0});
    const CXSnapModel::Step s = left.DragStep(Point{30, 0}, Rect{0, 0, 100, 80});
    EXPECT_EQ(s.rect, (Rect{0, 0, 100, 80}));
    EXPECT_EQ(left.lastX, 0);
    // Height like width.
    CXSnapModel low;
    low.minHeight = 50;
    low.BeginDrag(DZ_BOTTOM, Point{0, 100});
    EXPECT_EQ(low.DragStep(Point{0, 60}, Rect{0, 0, 100, 80}).rect, (Rect{0, 0, 100, 50}));
    // The bottom edge wanted 80 - 40 = 40 and was held at 50, so 10 of the 40 pixels are given
    // back: 60 + 10 = 70.
    EXPECT_EQ(low.lastY, 70);
}

TEST(SnapModel, TheCaptionStaysWhereItCanBeGrabbed) {
    // The page shows (0, 0)-(800, 600); 50 pixels of the caption stay on it across.
    struct Case {
        const char* what;
        int zone;
        Rect window;
        Point by;
        Rect after;
        Point pointerBack;  // how far the pointer must travel back before the window follows
    };
    const Case cases[] = {
        {"up under the tab row", DZ_MOVE, {100, 30, 400, 240}, {0, -75}, {100, 0, 400, 210}, {0, 45}},
        {"down below the page", DZ_MOVE, {100, 30, 400, 240}, {0, 600}, {100, 575, 400, 785}, {0, -55}},
        {"off the left", DZ_MOVE, {100, 30, 400, 240}, {-400, 0}, {-250, 30, 50, 240}, {50, 0}},
        {"off the right", DZ_MOVE, {100, 30, 400, 240}, {800, 0}, {750, 30, 1050, 240}, {-150, 0}},
        {"within the page", DZ_MOVE, {100, 30, 400, 240}, {30, -30}, {130, 0, 430, 210}, {0, 0}},
        {"top edge up", DZ_TOP, {100, 30, 400, 240}, {0, -60}, {100, 0, 400, 240}, {0, 30}},
        {"top-left corner up", DZ_TOP_LEFT, {100, 30, 400, 240}, {-20, -60}, {80, 0, 400, 240}, {0, 30}},
        {"right edge past the left", DZ_RIGHT, {-200, 30, 100, 240}, {-80, 0}, {-200, 30, 50, 240}, {30, 0}},
        {"bottom edge anywhere", DZ_BOTTOM, {100, 30, 400, 240}, {0, 600}, {100, 30, 400, 840}, {0, 0}},
        // Further out already (a scrolled page): held where it is, free to come in.
        {"held above", DZ_MOVE, {100, -40, 400, 170}, {0, -30}, {100, -40, 400, 170}, {0, 30}},
        {"coming in", DZ_MOVE, {100, -40, 400, 170}, {0, 30}, {100, -10, 400, 200}, {0, 0}},
    };
    for (const Case& c : cases) {
        CXSnapModel m;
        m.minWidth = 100;
        m.minHeight = 50;
        m.keepArea = Rect{0, 0, 800, 600};
        m.keepWidth = 50;
        m.BeginDrag(c.zone, Point{1000, 1000});
        const CXSnapModel::Step s = m.DragStep(Point{1000 + c.by.x, 1000 + c.by.y}, c.window);
        EXPECT_EQ(s.rect, c.after) << c.what;
        EXPECT_EQ(m.lastX - (1000 + c.by.x), c.pointerBack.x) << c.what;
        EXPECT_EQ(m.lastY - (1000 + c.by.y), c.pointerBack.y) << c.what;
    }
}

TEST(SnapModel, EndingReportsOnce) {
    CXSnapModel m;
    m.BeginDrag(DZ_MOVE, Point{1, 1});
    EXPECT_TRUE(m.Dragging());
    EXPECT_TRUE(m.EndDrag());
    EXPECT_FALSE(m.EndDrag());  // a lost capture after the release reports nothing more
}

}  // namespace
}  // namespace lc
