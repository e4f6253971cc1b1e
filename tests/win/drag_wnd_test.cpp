// Movable windows: zones and cursors, moving and resizing on the grid, the minimum size, the drag
// listener and the end of a drag by release or by losing the capture.
#include <gtest/gtest.h>

#include <vector>

#include "tests/win/support/win_test.h"
#include "win/window.h"
#include "workspace/drag_wnd.h"

namespace lc {
namespace {

enum : int { DRAG_STEP = 1, DRAG_END = 2 };

struct Recorder : CXDragListener {
    std::vector<int> codes;
    void OnDragStep(CXDragWnd&) override { codes.push_back(DRAG_STEP); }
    void OnDragEnded(CXDragWnd&) override { codes.push_back(DRAG_END); }
    int Count(int code) const { return int(std::count(codes.begin(), codes.end(), code)); }
};

// A drag window whose inside starts a custom drag, as the scroll bar's thumb does.
class CustomDragWnd : public CXDragWnd {
public:
    int customDx = 0, customDy = 0, customSteps = 0, ends = 0;

protected:
    int HitInside(POINT) override { return DZ_CUSTOM; }
    void OnCustomDrag(POINT screen, int dx, int dy) override {
        customDx += dx, customDy += dy, ++customSteps;
        CXDragWnd::OnCustomDrag(screen, dx, dy);
    }
    void OnDragEnd() override { ++ends; }
};

// One parent for the whole program: under Wine a visible top-level window costs seconds to destroy.
Window& Parent() {
    static Window parent;
    if (!parent.hwnd()) {
        parent.Create(Window::kDefaultClass, 0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 600, 500}, nullptr);
    }
    return parent;
}

template <class W = CXDragWnd>
struct Fixture {
    Window& parent = Parent();
    W wnd;
    Recorder recorder;
    explicit Fixture(RECT rect = RECT{20, 20, 220, 170}) {
        wnd.CreateChild(parent.hwnd(), rect, 1001);
        wnd.SetDragListener(&recorder);
    }
    ~Fixture() { ReleaseCapture(); }
    // Mouse messages at a point of the screen, as the window would receive them.
    void At(UINT msg, POINT screen, WPARAM keys = 0) {
        ScreenToClient(wnd.hwnd(), &screen);
        SendMessageW(wnd.hwnd(), msg, keys, MAKELPARAM(screen.x, screen.y));
    }
    void Client(UINT msg, int x, int y, WPARAM keys = 0) {
        SendMessageW(wnd.hwnd(), msg, keys, MAKELPARAM(x, y));
    }
    RECT InParent() const {
        RECT r;
        GetWindowRect(wnd.hwnd(), &r);
        MapWindowPoints(nullptr, parent.hwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

TEST(DragWnd, ZonesOfAPressAndTheCursorOfEach) {
    const struct {
        int x, y, zone;
        const wchar_t* cursor;
    } cases[] = {
        {50, 6, DZ_MOVE, IDC_SIZEALL},        {50, 2, DZ_TOP, IDC_SIZENS},
        {5, 6, DZ_TOP_LEFT, IDC_SIZENWSE},    {3, 3, DZ_TOP_LEFT, IDC_SIZENWSE},
        {5, 60, DZ_LEFT, IDC_SIZEWE},         {5, 20, DZ_MOVE, IDC_SIZEALL},
        {100, 149, DZ_BOTTOM, IDC_SIZENS},    {195, 145, DZ_BOTTOM_RIGHT, IDC_SIZENWSE},
        {195, 5, DZ_TOP_RIGHT, IDC_SIZENESW}, {100, 80, DZ_INSIDE, IDC_ARROW},
    };
    Fixture<> f;
    for (const auto& c : cases) {
        f.Client(WM_MOUSEMOVE, c.x, c.y);
        EXPECT_EQ(f.wnd.cursorZone(), c.zone) << c.x << "," << c.y;
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cursor)) << c.x << "," << c.y;
        f.Client(WM_LBUTTONDOWN, c.x, c.y, MK_LBUTTON);
        // Inside the frame nothing starts: the base has no drag of its own there.
        EXPECT_EQ(f.wnd.dragState(), c.zone == DZ_INSIDE ? -1 : 1) << c.x << "," << c.y;
        if (c.zone != DZ_INSIDE) {
            EXPECT_EQ(f.wnd.dragZone(), c.zone);
            EXPECT_EQ(GetCapture(), f.wnd.hwnd());
        }
        f.Client(WM_LBUTTONUP, c.x, c.y);
        EXPECT_EQ(f.wnd.dragState(), -1);
    }
    // The cursor chosen on the move stays when the system asks for one.
    f.Client(WM_MOUSEMOVE, 50, 6);
    EXPECT_EQ(SendMessageW(f.wnd.hwnd(), WM_SETCURSOR, WPARAM(f.wnd.hwnd()), HTCLIENT), TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEALL));
}

TEST(DragWnd, MovesOnTheGridOnlyWhenThePointerCrossesAGridLine) {
    Fixture<> f;
    f.wnd.SetGrid(15);
    f.At(WM_LBUTTONDOWN, POINT{37, 30}, MK_LBUTTON);  // caption band; 37 snaps to 30
    ASSERT_EQ(f.wnd.dragZone(), DZ_MOVE);
    f.At(WM_MOUSEMOVE, POINT{44, 30}, MK_LBUTTON);
    EXPECT_EQ(f.InParent().left, 20);
    EXPECT_EQ(f.recorder.Count(DRAG_STEP), 1) << "a step that moves nothing still reports";
    f.At(WM_MOUSEMOVE, POINT{45, 30}, MK_LBUTTON);
    EXPECT_EQ(f.InParent().left, 35);
    EXPECT_EQ(f.InParent().right, 235);
    f.At(WM_LBUTTONUP, POINT{45, 30});
    EXPECT_EQ(f.recorder.Count(DRAG_END), 1);
    // Without a grid a move goes by exactly the pointer's movement.
    f.wnd.SetGrid(-1);
    f.At(WM_LBUTTONDOWN, POINT{100, 40}, MK_LBUTTON);
    f.At(WM_MOUSEMOVE, POINT{107, 37}, MK_LBUTTON);
    f.At(WM_LBUTTONUP, POINT{107, 37});
    const RECT r = f.InParent();
    EXPECT_EQ(r.left, 42);
    EXPECT_EQ(r.top, 17);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 150);
}

TEST(DragWnd, AResizeStopsAtTheMinimumAndResumesWhenThePointerComesBack) {
    Fixture<> f(RECT{20, 20, 120, 120});  // 100 x 100
    f.wnd.SetMinSize(100, 50);
    f.At(WM_LBUTTONDOWN, POINT{115, 70}, MK_LBUTTON);  // right edge
    ASSERT_EQ(f.wnd.dragZone(), DZ_RIGHT);
    f.At(WM_MOUSEMOVE, POINT{95, 70}, MK_LBUTTON);
    EXPECT_EQ(f.InParent().right, 120);
    f.At(WM_MOUSEMOVE, POINT{110, 70}, MK_LBUTTON);  // still short of where the shrink began
    EXPECT_EQ(f.InParent().right, 120);
    f.At(WM_MOUSEMOVE, POINT{125, 70}, MK_LBUTTON);
    EXPECT_EQ(f.InParent().right, 130);
    f.At(WM_LBUTTONUP, POINT{125, 70});
    // A corner dragged far in stops at the minimum in both directions.
    f.At(WM_LBUTTONDOWN, POINT{125, 115}, MK_LBUTTON);
    ASSERT_EQ(f.wnd.dragZone(), DZ_BOTTOM_RIGHT);
    f.At(WM_MOUSEMOVE, POINT{40, 40}, MK_LBUTTON);
    f.At(WM_LBUTTONUP, POINT{40, 40});
    const RECT r = f.InParent();
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 50);
}

TEST(DragWnd, LosingTheCaptureEndsTheDragAndReportsItOnce) {
    Fixture<> f;
    f.At(WM_LBUTTONDOWN, POINT{70, 30}, MK_LBUTTON);
    f.At(WM_MOUSEMOVE, POINT{80, 30}, MK_LBUTTON);
    ASSERT_EQ(f.wnd.dragState(), 1);
    SetCapture(f.parent.hwnd());  // another window takes the capture
    EXPECT_EQ(f.wnd.dragState(), -1);
    EXPECT_EQ(f.recorder.Count(DRAG_END), 1);
    f.At(WM_LBUTTONUP, POINT{80, 30});
    ReleaseCapture();
    EXPECT_EQ(f.recorder.Count(DRAG_END), 1);
    EXPECT_EQ(f.recorder.codes, (std::vector<int>{DRAG_STEP, DRAG_END}));
}

TEST(DragWnd, InsideZonesDragThroughTheDerivedClass) {
    Fixture<CustomDragWnd> f;
    f.At(WM_LBUTTONDOWN, POINT{120, 100}, MK_LBUTTON);
    ASSERT_EQ(f.wnd.dragZone(), DZ_CUSTOM);
    f.At(WM_MOUSEMOVE, POINT{123, 110}, MK_LBUTTON);
    f.At(WM_MOUSEMOVE, POINT{121, 115}, MK_LBUTTON);
    f.At(WM_LBUTTONUP, POINT{121, 115});
    EXPECT_EQ(f.wnd.customSteps, 2);
    EXPECT_EQ(f.wnd.customDx, 1);
    EXPECT_EQ(f.wnd.customDy, 15);
    EXPECT_EQ(f.wnd.ends, 1);
    EXPECT_EQ(f.InParent().left, 20) << "a custom drag does not move the window";
    EXPECT_EQ(f.recorder.codes, (std::vector<int>{DRAG_END}));
}

TEST(DragWnd, SnapToGridSnapsEveryEdge) {
    Fixture<> f(RECT{22, 37, 251, 199});
    f.wnd.SnapToGrid();
    EXPECT_EQ(f.InParent().left, 22) << "no grid: nothing changes";
    f.wnd.SetGrid(15);
    f.wnd.SnapToGrid();
    const RECT r = f.InParent();
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 195);
    f.wnd.SetGrid(0);
    EXPECT_EQ(f.wnd.grid(), -1) << "a grid of 0 snaps nothing";
}

}  // namespace
}  // namespace lc
