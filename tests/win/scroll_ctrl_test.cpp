// The scroll bar as a window: its painting, arrow and track clicks with and without stepping, the
// thumb drag and every change reported to the parent through XWM_SCROLL.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/win/support/win_test.h"
#include "uikit/look.h"
#include "workspace/scroll_ctrl.h"

namespace lc {
namespace {

using Note = std::pair<WPARAM, LPARAM>;

// The bar's parent: keeps what the bar posts.
class Parent : public Window {
public:
    std::vector<Note> notes;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == XWM_SCROLL) notes.emplace_back(wp, lp);
        return Window::OnMessage(msg, wp, lp);
    }
};

// One parent for the whole program: a visible top-level window is slow to destroy under Wine.
Parent& TheParent() {
    static Parent parent;
    if (!parent.hwnd()) {
        SetUpSharedLook();
        parent.Create(Window::kDefaultClass, 0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 400}, nullptr);
    }
    return parent;
}

struct Fixture {
    Parent& parent = TheParent();
    CXScrollCtrl bar;
    // A vertical bar 16 x 232: track 200; with 1000 of which 250 show, thumb 50 and travel 150.
    explicit Fixture(bool vertical = true, RECT rect = RECT{10, 10, 26, 242}) {
        test::PumpUntil([] { return false; }, 10);  // what earlier bars posted
        parent.notes.clear();
        bar.Create(7, rect, parent.hwnd(), vertical);
        ShowWindow(bar.hwnd(), SW_SHOW);
        bar.SetRange(1000, 250, 20);
    }
    ~Fixture() { ReleaseCapture(); }
    void Mouse(UINT msg, int x, int y) { SendMessageW(bar.hwnd(), msg, 0, MAKELPARAM(x, y)); }
    // What the bar posted, once the posted messages have arrived.
    std::vector<Note> Posted(size_t count) {
        test::PumpUntil([&] { return parent.notes.size() >= count; }, 2000);
        test::PumpUntil([] { return false; }, 20);  // and nothing more
        return parent.notes;
    }
};

TEST(ScrollCtrl, PaintsArrowsTrackAndThumb) {
    Fixture f;
    f.bar.SetPos(0);
    test::Canvas canvas(16, 232, RGB(1, 2, 3));
    f.bar.Paint(canvas.dc(), RECT{0, 0, 16, 232});
    const COLORREF border = CXScrollCtrl::kBorder;
    // The thumb from 16 to 66: raised frame around the fill.
    EXPECT_EQ(canvas.At(0, 16), border);
    EXPECT_EQ(canvas.At(15, 65), ColorAdjust(border, -32));
    EXPECT_EQ(canvas.At(1, 17), ColorAdjust(border, 64));
    EXPECT_EQ(canvas.At(8, 40), CXScrollCtrl::kFill);
    // The track after it, with a line along each long side.
    EXPECT_EQ(canvas.At(8, 100), CXScrollCtrl::kTrack);
    EXPECT_EQ(canvas.At(0, 100), border);
    EXPECT_EQ(canvas.At(15, 100), border);
    // Both arrow boxes are framed, and their chevrons are drawn in them.
    EXPECT_EQ(canvas.At(0, 0), border);
    EXPECT_EQ(canvas.At(0, 216), border);
    EXPECT_EQ(canvas.Count(RECT{0, 0, 16, 232}, RGB(1, 2, 3)), 0);
    EXPECT_GT(canvas.Count(RECT{2, 2, 14, 14}, CXScrollCtrl::kFill), 0);
    EXPECT_LT(canvas.Count(RECT{2, 2, 14, 14}, CXScrollCtrl::kFill), 144);
    // At the maximum the thumb touches the far arrow; just before it, it stays one pixel short.
    f.bar.SetPos(750);
    EXPECT_EQ(f.bar.model().thumbOffset, 150);
    f.bar.SetPos(700);
    EXPECT_EQ(f.bar.model().thumbOffset, 149);
    f.bar.Paint(canvas.dc(), RECT{0, 0, 16, 232});
    EXPECT_EQ(canvas.At(8, 16 + 149 - 1), CXScrollCtrl::kTrack);
    EXPECT_EQ(canvas.At(0, 16 + 149), border);
}

TEST(ScrollCtrl, ClicksStepAndReport) {
    Fixture f;
    f.bar.SetPos(100);
    f.Mouse(WM_LBUTTONDOWN, 8, 225);  // second arrow
    f.Mouse(WM_LBUTTONUP, 8, 225);
    EXPECT_EQ(f.bar.Pos(), 120);
    // The thumb now starts at 16 + 28: a press at y 200 is on the track after it.
    f.Mouse(WM_LBUTTONDOWN, 8, 200);
    f.Mouse(WM_LBUTTONUP, 8, 200);
    EXPECT_EQ(f.bar.Pos(), 370);
    f.Mouse(WM_LBUTTONDBLCLK, 8, 5);  // first arrow, pressed twice
    f.Mouse(WM_LBUTTONDOWN, 8, 5);
    EXPECT_EQ(f.bar.Pos(), 330);
    const std::vector<Note> want = {{SB_CHANGED, 1},     {SB_SECOND_ARROW, 1}, {SB_CHANGED, 1},
                                    {SB_TRACK_AFTER, 1}, {SB_CHANGED, 1},      {SB_FIRST_ARROW, 1},
                                    {SB_CHANGED, 1},     {SB_FIRST_ARROW, 1}};
    EXPECT_EQ(f.Posted(want.size()), want);
}

TEST(ScrollCtrl, WithoutSteppingOnlyTheClickIsReported) {
    Fixture f(false, RECT{10, 300, 242, 316});  // horizontal: lParam 0
    f.bar.SetStepping(false);
    f.bar.SetPos(100);
    f.Mouse(WM_LBUTTONDOWN, 5, 8);
    f.Mouse(WM_LBUTTONDOWN, 200, 8);
    EXPECT_EQ(f.bar.Pos(), 100);
    EXPECT_EQ(f.Posted(2), (std::vector<Note>{{SB_FIRST_ARROW, 0}, {SB_TRACK_AFTER, 0}}));
}

TEST(ScrollCtrl, ThumbDrag) {
    Fixture f;
    f.bar.SetPos(0);
    f.Mouse(WM_LBUTTONDOWN, 8, 30);  // on the thumb (16 .. 66)
    EXPECT_EQ(GetCapture(), f.bar.hwnd());
    f.Mouse(WM_MOUSEMOVE, 8, 60);  // 30 down: 30 x 1000 / 232
    EXPECT_EQ(f.bar.Pos(), 129);
    EXPECT_EQ(f.bar.model().thumbOffset, 30);
    f.Mouse(WM_MOUSEMOVE, 8, 400);  // past the end: the maximum, and the pointer's place is not kept
    EXPECT_EQ(f.bar.Pos(), 750);
    EXPECT_EQ(f.bar.model().thumbOffset, 150);
    f.Mouse(WM_MOUSEMOVE, 8, 150);  // on the way back, still beyond where the thumb last moved
    EXPECT_EQ(f.bar.Pos(), 750);
    f.Mouse(WM_MOUSEMOVE, 8, 60);  // back there: the thumb follows again from its stop
    EXPECT_EQ(f.bar.Pos(), 647);
    f.Mouse(WM_MOUSEMOVE, 8, 30);
    EXPECT_EQ(f.bar.model().thumbOffset, 120);
    EXPECT_EQ(f.bar.Pos(), 517);
    f.Mouse(WM_LBUTTONUP, 8, 30);
    EXPECT_NE(GetCapture(), f.bar.hwnd());
    const std::vector<Note> posted = f.Posted(6);
    ASSERT_EQ(posted.size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(posted[i], (Note{SB_CHANGED, 1}));
    EXPECT_EQ(posted[5], (Note{SB_RELEASED, 1}));
}

TEST(ScrollCtrl, RangeChanges) {
    Fixture f;
    f.bar.SetPos(600);
    f.bar.SetTotal(800);  // clamped to 550 without a word
    EXPECT_EQ(f.bar.Pos(), 550);
    f.bar.SetRange(200, 250, 20);  // smaller than what shows: back to 0, reported
    EXPECT_EQ(f.bar.MaxPos(), 0);
    EXPECT_EQ(f.bar.Pos(), 0);
    EXPECT_EQ(f.Posted(1), (std::vector<Note>{{SB_CHANGED, 1}}));
}

TEST(ScrollCtrl, AShortBarHasOnlyItsArrows) {
    Fixture f(true, RECT{30, 10, 46, 50});  // 40 long
    f.bar.SetPos(0);
    test::Canvas canvas(16, 40, RGB(1, 2, 3));
    f.bar.Paint(canvas.dc(), RECT{0, 0, 16, 40});
    EXPECT_EQ(canvas.At(0, 0), CXScrollCtrl::kBorder);
    EXPECT_EQ(canvas.At(0, 20), CXScrollCtrl::kBorder);  // the second box starts at the middle
    EXPECT_EQ(canvas.At(15, 19), ColorAdjust(CXScrollCtrl::kBorder, -32));
    EXPECT_EQ(canvas.Count(RECT{0, 0, 16, 40}, CXScrollCtrl::kTrack), 0);
    f.Mouse(WM_LBUTTONDOWN, 8, 30);
    EXPECT_EQ(f.bar.Pos(), 20);
    f.Mouse(WM_LBUTTONDOWN, 8, 10);
    EXPECT_EQ(f.bar.Pos(), 0);
}

}  // namespace
}  // namespace lc
