/*
 * Drives buttons, check boxes and radio groups with window messages and checks their state, the
 * commands they report and the pixels they paint. Input is sent straight to the control, while a
 * click comes back as a posted command, so messages have to be pumped before clicks are counted.
 * Painting tests draw into a canvas in memory and probe its colours. The host window is shared,
 * whereas each button test creates its own button.
 */
#include "uikit/button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "kit_host.h"
#include "support/win_test.h"
#include "uikit/kit.h"
#include "uikit/look.h"

namespace lc {
namespace {

using test::Canvas;
using test::KitHost;
using test::PumpUntil;

constexpr int kId = 300;
constexpr WORD kSentinel = 999;

// If the window cannot be made, the assertions in SetUp fail and the test body does not run, so
// the tests use the button without checking it.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.hwnd());
        ASSERT_TRUE(button.Create(host.hwnd(), RECT{20, 20, 120, 43}, kId, u"Apply"));
    }
    // Handles what is posted so far; the clicks reported by then.
    int Clicks() {
        // Posted messages arrive in order, so once the sentinel is here every click posted before
        // it is here too. This lets a test prove that there was no click without waiting for a
        // timeout.
        host.Post(WM_COMMAND, MAKEWPARAM(kSentinel, 0), 0);
        EXPECT_TRUE(PumpUntil([&] { return host.CountCommands(kSentinel, 0) > 0; }));
        // A sentinel left behind would end the next wait at once and would stand among the
        // commands a test looks at by index. The clicks themselves stay, so the count goes on from
        // call to call until a test clears the list.
        host.commands.erase(std::remove_if(host.commands.begin(), host.commands.end(),
                                           [](const KitHost::Command& c) { return c.id == kSentinel; }),
                            host.commands.end());
        return host.CountCommands(kId, 0);
    }
    // Positions are relative to the button, which is 100 by 23. A negative x is packed into 16
    // bits and has to be read back as a signed number.
    void Mouse(UINT msg, int x, int y, WPARAM keys = 0) { button.Send(msg, keys, MAKELPARAM(x, y)); }

    KitHost& host = test::Host();
    CXButton button;
};

TEST_F(ButtonTest, PressMoveOffReleaseGivesNoClickButMovingBackOnDoes) {
    // Moving onto the button takes the capture, without which moves outside its window would not
    // reach it.
    Mouse(WM_MOUSEMOVE, 10, 10);
    EXPECT_TRUE(button.tracking());
    EXPECT_EQ(GetCapture(), button.hwnd());
    Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    EXPECT_EQ(button.drawState(), CXButton::kPressed);
    EXPECT_EQ(GetFocus(), button.hwnd());
    Mouse(WM_MOUSEMOVE, -30, 10, MK_LBUTTON);  // held: the button keeps the capture
    EXPECT_EQ(button.drawState(), CXButton::kNormal);
    EXPECT_EQ(GetCapture(), button.hwnd());
    Mouse(WM_LBUTTONUP, -30, 10);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(button.tracking());

    Mouse(WM_MOUSEMOVE, 10, 10);
    Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 200, 10, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, 50, 12, MK_LBUTTON);
    EXPECT_EQ(button.drawState(), CXButton::kPressed);
    Mouse(WM_LBUTTONUP, 50, 12);
    ASSERT_EQ(Clicks(), 1);
    EXPECT_EQ(host.commands[0].lp, 0);  // posted with the id alone
}

TEST_F(ButtonTest, LeavingWithoutTheButtonHeldEndsTracking) {
    Mouse(WM_MOUSEMOVE, 10, 10);
    EXPECT_EQ(button.drawState(), CXButton::kHot);
    // The same step off the button as in the test above, but with no mouse button held: here the
    // capture is given up at once.
    Mouse(WM_MOUSEMOVE, 300, 10);
    EXPECT_FALSE(button.tracking());
    EXPECT_NE(GetCapture(), button.hwnd());
    EXPECT_EQ(button.drawState(), CXButton::kNormal);
}

TEST_F(ButtonTest, KeysAndDoubleClicks) {
    SetFocus(button.hwnd());
    // Enter and the first Space each click on the way down. The repeat, marked by bit 30 for a key
    // that was already down, and the release add nothing, which makes two.
    button.Send(WM_KEYDOWN, VK_RETURN, 1);
    button.Send(WM_KEYDOWN, VK_SPACE, 1);
    button.Send(WM_KEYDOWN, VK_SPACE, 1 | 0x40000000);  // held down: repeats click nothing
    button.Send(WM_KEYUP, VK_SPACE, 1);
    EXPECT_EQ(Clicks(), 2);
    host.commands.clear();
    Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 10, 10);
    // Windows sends this message in place of the second press, so a double click is press,
    // release, double click, release, and counts as one click.
    Mouse(WM_LBUTTONDBLCLK, 10, 10, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTheMouse) {
    button.Enable(false);
    EXPECT_EQ(button.drawState(), CXButton::kDisabled);
    Mouse(WM_MOUSEMOVE, 10, 10);
    // Windows itself gives a disabled window no mouse input. Sending the messages directly tests
    // that the button ignores them too.
    Mouse(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(button.tracking());
    button.Enable(true);
    EXPECT_EQ(button.drawState(), CXButton::kNormal);
}

TEST_F(ButtonTest, NotifyWindowGetsTheClick) {
    KitHost other;  // hidden: a window of ours like any other
    ASSERT_TRUE(other.Create(Window::kDefaultClass, 0, WS_OVERLAPPEDWINDOW, RECT{0, 0, 100, 100}, nullptr));
    button.SetNotifyWindow(other.hwnd());
    button.Send(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_TRUE(PumpUntil([&] { return other.CountCommands(kId, 0) == 1; }));
    // The notify window takes the place of the parent; the click is not reported to both.
    EXPECT_EQ(Clicks(), 0);
}

// Painting: probes of the colours the kit gives.
class ButtonPaintTest : public ButtonTest {
protected:
    // A fresh canvas with the button painted in it.
    Canvas& Paint() {
        canvases_.emplace_back(std::make_unique<Canvas>(100, 23, RGB(1, 2, 3)));
        button.Paint(canvases_.back()->dc());
        return *canvases_.back();
    }

private:
    // Tests hold several canvases at once to compare them. Keeping each behind a pointer leaves
    // the references from Paint valid when the vector grows.
    std::vector<std::unique_ptr<Canvas>> canvases_;
};

TEST_F(ButtonPaintTest, TextColoursAndTheFocusLine) {
    button.SetLook(nullptr, -1, &ButtonSkin());
    const RECT textArea{20, 4, 80, 17};
    Canvas& normal = Paint();
    // How many pixels have the pure text colour depends on the font and its smoothing, so only a
    // minimum is asked.
    EXPECT_GT(normal.Count(textArea, RGB(0x14, 0x14, 0x1e)), 10);
    EXPECT_EQ(normal.Count(RECT{0, 18, 100, 19}, RGB(0x00, 0x64, 0x10)), 0);

    SetFocus(button.hwnd());
    Canvas& focused = Paint();
    // y = 23 / 2 + 7 = 18, from 6 to 100 - 8.
    EXPECT_EQ(focused.At(6, 18), RGB(0x00, 0x64, 0x10));
    // The end of the line is not part of it: 91 is the last pixel painted and 92 the first one
    // left alone.
    EXPECT_EQ(focused.At(91, 18), RGB(0x00, 0x64, 0x10));
    EXPECT_NE(focused.At(92, 18), RGB(0x00, 0x64, 0x10));
    EXPECT_NE(focused.At(5, 18), RGB(0x00, 0x64, 0x10));
    SetFocus(host.hwnd());

    button.Enable(false);
    Canvas& disabled = Paint();
    EXPECT_GT(disabled.Count(textArea, RGB(0x60, 0x60, 0x80)), 10);
    EXPECT_EQ(disabled.Count(textArea, RGB(0x14, 0x14, 0x1e)), 0);
    button.Enable(true);

    button.SetTextColor(RGB(200, 0, 0));
    EXPECT_GT(Paint().Count(textArea, RGB(200, 0, 0)), 10);
}

TEST_F(ButtonPaintTest, WithoutSkinAPlainFrameAndBlueText) {
    button.SetLook(nullptr, -1, nullptr);
    button.SetSkinColors(false);
    Canvas& c = Paint();
    EXPECT_EQ(c.At(0, 0), RGB(0x31, 0x6a, 0xc5));
    EXPECT_EQ(c.At(99, 22), RGB(0x31, 0x6a, 0xc5));
    EXPECT_EQ(c.At(2, 2), RGB(0xcf, 0xd9, 0xe2));
    EXPECT_GT(c.Count(RECT{20, 4, 80, 17}, RGB(0x00, 0x24, 0x80)), 10);
    // Hot without skin colours: the text twice and the focus line even without the focus.
    button.Send(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    Canvas& hot = Paint();
    EXPECT_GT(hot.Count(RECT{20, 4, 80, 17}, RGB(0x00, 0x24, 0x80)),
              c.Count(RECT{20, 4, 80, 17}, RGB(0x00, 0x24, 0x80)));
    EXPECT_EQ(hot.At(6, 18), RGB(0x00, 0x64, 0x10));
}

TEST_F(ButtonPaintTest, ImageOnlyButtonCentresItsImageAndGreysItWhenDisabled) {
    button.SetText(Text());
    button.SetLook(&ButtonImages(), kImageFind, &ButtonSkin());
    Canvas& drawn = Paint();
    // The same picture made by hand: the skin, then the image at ((100 - 16) / 2, (23 - 16) / 2).
    Canvas expected(100, 23, RGB(1, 2, 3));
    const RECT all{0, 0, 100, 23};
    FillRect(expected.dc(), &all, Kit().colors().dialogBrush());
    ButtonSkin().Draw(CXButton::kNormal, 100, expected.dc(), 0);
    // Integer division puts the image at 42 and 3, with 3 px above it and 4 below.
    ButtonImages().Draw(kImageFind, expected.dc(), 42, 3);
    int differing = 0;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 100; ++x) differing += drawn.At(x, y) != expected.At(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);

    button.Enable(false);
    Canvas& greyed = Paint();
    int grey = 0, coloured = 0;
    for (int y = 3; y < 19; ++y) {
        for (int x = 42; x < 58; ++x) {
            const COLORREF p = greyed.At(x, y);
            // Pixels equal to the enabled picture are passed over. Of those that changed, every
            // one must have equal red, green and blue.
            if (p == expected.At(x, y)) continue;
            (GetRValue(p) == GetGValue(p) && GetGValue(p) == GetBValue(p) ? grey : coloured)++;
        }
    }
    EXPECT_GT(grey, 20);
    EXPECT_EQ(coloured, 0);
}

TEST(CheckAndRadio, ValuesFollowTheWindows) {
    KitHost& host = test::Host();
    CXCheckBox check;
    // The value is set before there is a window; creating the window must carry it over into the
    // control.
    check.SetValue(1);
    ASSERT_TRUE(check.Create(host.hwnd(), RECT{10, 10, 200, 30}, 401, u"Check"));
    EXPECT_EQ(check.Send(BM_GETCHECK), BST_CHECKED);
    check.Send(BM_CLICK);
    EXPECT_EQ(check.value(), 0);
    EXPECT_TRUE(PumpUntil([&] { return host.CountCommands(401, BN_CLICKED) == 1; }));

    // A group of three radio buttons, a label inside it and a new group after it.
    auto make = [&](int id, DWORD style, const wchar_t* cls = L"BUTTON") {
        return CreateWindowExW(0, cls, L"r", WS_CHILD | WS_VISIBLE | style, 10, 40 + id % 10 * 20, 100, 18,
                               host.hwnd(), HMENU(INT_PTR(id)), nullptr, nullptr);
    };
    // WS_GROUP starts a group that runs up to the next control with that style. The label is
    // passed over in counting, so 501, 502 and 504 have the values 0, 1 and 2.
    const HWND first = make(501, BS_AUTORADIOBUTTON | WS_GROUP);
    make(502, BS_AUTORADIOBUTTON);
    make(503, SS_LEFT, L"STATIC");
    const HWND third = make(504, BS_AUTORADIOBUTTON);
    const HWND next = make(505, BS_AUTORADIOBUTTON | WS_GROUP);
    CXRadio radio;
    ASSERT_TRUE(radio.Attach(first));
    EXPECT_EQ(radio.Read(), -1);
    radio.SetValue(2);
    radio.Write();
    EXPECT_EQ(SendMessageW(third, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageW(next, BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETCHECK does not clear the other buttons of a group, so the third is unchecked by hand.
    // Then only the button of the next group is checked, and the value must be -1.
    SendMessageW(third, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(radio.Read(), -1);  // the next group does not count
    SendMessageW(first, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(radio.Read(), 0);
}

}  // namespace
}  // namespace lc
