#include "uikit/kit.h"
#include "uikit/tooltip.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit_host.h"
#include "support/win_test.h"
#include "uikit/edit_float.h"
#include "uikit/look.h"
#include "win/message_loop.h"

namespace lc {
namespace {

using test::Canvas;
using test::PumpUntil;

// A window that records the mouse presses it is sent.
class Recorder : public Window {
public:
    std::vector<POINT> presses;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_LBUTTONDOWN) presses.push_back(PointFromLParam(lp));
        return Window::OnMessage(msg, wp, lp);
    }
};

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.hwnd());
        ASSERT_TRUE(
            rows.Create(Window::kDefaultClass, 0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, host.hwnd()));
        ASSERT_TRUE(tip.Create(host.hwnd()));
        request.window = rows.hwnd();
        // Rows of 20 pixels; the tip of a row sits over it.
        request.callback = [this](CXTipRequest& r) {
            ++asked;
            const int row = r.point.y / 20;
            if (row >= 5) return;  // no tip below the fifth row
            r.text = row == 0 ? u"First line\r\nsecond line" : u"Row " + FromInt(row);
            POINT corner{10, row * 20};
            ClientToScreen(rows.hwnd(), &corner);
            r.rect = RECT{corner.x, corner.y, 0, 0};
        };
    }
    // As the program does it: the tree with its request, then the main window with none.
    void Relay(const MSG& msg) {
        tip.Relay(&request, msg);
        tip.Relay(nullptr, msg);
        PumpWaitingMessages();
    }
    // A move over the tip itself, which the tip looks at before it is dispatched.
    void OnTip(int x, int y) {
        MSG msg = Move(x, y, tip.hwnd());
        tip.PreTranslateMessage(msg);
        PumpWaitingMessages();
    }
    MSG Move(int x, int y, HWND over = nullptr) const {
        MSG msg{};
        msg.hwnd = over ? over : rows.hwnd();
        msg.message = WM_MOUSEMOVE;
        msg.lParam = MAKELPARAM(x, y);
        return msg;
    }

    test::KitHost& host = test::Host();
    Recorder rows;
    CXToolTipWnd& tip = Kit().toolTip();
    CXTipRequest request;
    int asked = 0;
};

TEST_F(ToolTipTest, RestingShowsTheTipMovingWithinKeepsItAnotherRowReplacesIt) {
    test::PointerTo(rows.hwnd(), 50, 5);
    Relay(Move(50, 5));
    EXPECT_EQ(tip.state(), CXToolTipWnd::kWaiting);
    EXPECT_EQ(tip.text(), u"First line\r\nsecond line");
    const DWORD start = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return tip.state() == CXToolTipWnd::kShown; }, 3000));
    EXPECT_GE(GetTickCount() - start, 900u);
    EXPECT_TRUE(IsWindowVisible(tip.hwnd()));
    const RECT shown = tip.WindowRect();
    EXPECT_EQ(Height(shown), 2 * Kit().fonts().Height(kFontNormal) + 4);
    POINT corner{10, 0};
    ClientToScreen(rows.hwnd(), &corner);
    EXPECT_EQ(shown.left, corner.x);
    EXPECT_EQ(shown.top, corner.y);
    // The mouse goes on moving over the tip, which now lies under it.
    OnTip(40, 5);
    const int before = asked;
    OnTip(42, 6);
    OnTip(44, 7);
    EXPECT_EQ(asked, before);
    EXPECT_EQ(tip.state(), CXToolTipWnd::kShown);
    // Another row: the text changes at once and the tip moves.
    Relay(Move(60, 45));
    EXPECT_EQ(tip.state(), CXToolTipWnd::kShown);
    EXPECT_EQ(tip.text(), u"Row 2");
    EXPECT_EQ(tip.WindowRect().top, corner.y + 40);
    EXPECT_EQ(Height(tip.WindowRect()), Kit().fonts().Height(kFontNormal) + 4);

    // A click on the tip goes to the window under it, and the tip goes away.
    MSG press{};
    press.hwnd = tip.hwnd();
    press.message = WM_LBUTTONDOWN;
    press.wParam = MK_LBUTTON;
    press.lParam = MAKELPARAM(3, 4);
    EXPECT_TRUE(tip.PreTranslateMessage(press));
    EXPECT_EQ(tip.state(), CXToolTipWnd::kHidden);
    EXPECT_FALSE(IsWindowVisible(tip.hwnd()));
    ASSERT_TRUE(PumpUntil([&] { return !rows.presses.empty(); }));
    EXPECT_EQ(rows.presses[0].x, 13);
    EXPECT_EQ(rows.presses[0].y, 44);
}

TEST_F(ToolTipTest, NoTextNoRequestOrAnOpenEditorHide) {
    Relay(Move(50, 150));  // the sixth row has no tip
    EXPECT_EQ(tip.state(), CXToolTipWnd::kHidden);
    Relay(Move(50, 25));
    EXPECT_EQ(tip.state(), CXToolTipWnd::kWaiting);
    tip.Relay(nullptr, Move(300, 300, host.hwnd()));  // elsewhere, from the main window
    EXPECT_EQ(tip.state(), CXToolTipWnd::kHidden);

    tip.Relay(&request, Move(50, 25));
    MSG wheel = Move(50, 25);
    wheel.message = WM_MOUSEWHEEL;
    tip.Relay(&request, wheel);
    EXPECT_EQ(tip.state(), CXToolTipWnd::kHidden);

    CXEditRequest edit;
    edit.parent = host.hwnd();
    edit.rect = RECT{10, 320, 200, 340};
    ASSERT_TRUE(Kit().editor().Open(edit));
    tip.Relay(&request, Move(50, 65));
    EXPECT_EQ(tip.state(), CXToolTipWnd::kHidden);
    Kit().editor().Close(0);
    tip.SetEnabled(false);
    tip.Relay(&request, Move(50, 66));
    EXPECT_EQ(tip.state(), CXToolTipWnd::kHidden);
    tip.SetEnabled(true);
}

TEST(ToolTipPaint, FrameFillAndText) {
    CXToolTipWnd& tip = Kit().toolTip();
    Canvas c(120, 30, RGB(1, 2, 3));
    tip.Paint(c.dc(), RECT{0, 0, 120, 30});
    EXPECT_EQ(c.At(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(c.At(119, 29), RGB(128, 128, 128));
    EXPECT_EQ(c.At(1, 1), RGB(255, 255, 230));
    EXPECT_EQ(c.At(118, 28), RGB(255, 255, 230));
}

// The tip is never where keys go, whatever gives it the focus (a window manager focusing what
// shows up): the focus goes back at once, so a key pressed while it shows reaches the window it
// was meant for.
TEST_F(ToolTipTest, NeverKeepsTheFocus) {
    SetFocus(rows.hwnd());
    ASSERT_EQ(GetFocus(), rows.hwnd());
    test::PointerTo(rows.hwnd(), 50, 25);
    Relay(Move(50, 25));
    ASSERT_TRUE(PumpUntil([&] { return tip.state() == CXToolTipWnd::kShown; }, 3000));
    SetFocus(tip.hwnd());
    PumpWaitingMessages();
    EXPECT_EQ(GetFocus(), rows.hwnd());
    EXPECT_NE(GetActiveWindow(), tip.hwnd());
    tip.Hide();
}

}  // namespace
}  // namespace lc
