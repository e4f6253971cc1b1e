// The status bar: its colours, its text and when it redraws.
#include <gtest/gtest.h>

#include "tests/win/support/win_test.h"
#include "uikit/look.h"
#include "win/window.h"
#include "workspace/status_bar.h"

namespace lc {
namespace {

constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr int kWidth = 300;

// A visible 300 by 60 popup with the bar in its bottom 17 rows (43 to 60). The shared look is set
// up before either window is created, and the bar, declared last, is destroyed before its parent.
struct Fixture {
    Window parent;
    CXStatusBar bar;
    Fixture() {
        SetUpSharedLook();
        parent.Create(Window::kDefaultClass, 0, WS_POPUP | WS_VISIBLE, RECT{0, 0, kWidth, 60}, nullptr);
        bar.Create(parent.hwnd(), RECT{0, 43, kWidth, 60}, 1002);
    }
};

TEST(StatusBar, PaintsALineOnAFillAndTheTextFromX4VerticallyCentred) {
    Fixture f;
    ASSERT_NE(f.bar.hwnd(), nullptr);
    EXPECT_EQ(GetDlgCtrlID(f.bar.hwnd()), 1002);
    f.bar.SetStatusText(u"Drag && drop here");
    // The canvas starts in a colour that none of the checks expect from the bar, so a pixel left
    // unpainted makes a count fall short.
    test::Canvas canvas(kWidth, CXStatusBar::kHeight, kBack);
    SendMessageW(f.bar.hwnd(), WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    EXPECT_EQ(canvas.Count(RECT{0, 0, kWidth, 1}, RGB(124, 159, 193)), kWidth);
    EXPECT_EQ(canvas.Count(RECT{0, 1, 4, 17}, RGB(240, 240, 250)), 4 * 16) << "nothing left of x = 4";
    EXPECT_EQ(canvas.Count(RECT{200, 1, kWidth, 17}, RGB(240, 240, 250)), 100 * 16);
    // The text: its darkest pixels are the text colour, in rows centred in the strip below the line.
    int top = 17, bottom = -1, left = kWidth, darkest = 255;
    for (int y = 1; y < 17; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = canvas.At(x, y);
            // Pixels of the plain fill are skipped; what remains is text, including its smoothed
            // edges, so the bounds start outside the strip and close in on it. With no text at
            // all, darkest would stay 255 and fail below.
            if (c == RGB(240, 240, 250)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            darkest = std::min(darkest, int(GetRValue(c)));
        }
    }
    EXPECT_EQ(darkest, 20);
    EXPECT_GE(left, 4);
    EXPECT_LE(left, 6);
    // Compares the rows above the text, the line included, with the rows below it: text in rows 4
    // to 13 gives |4 - 3| = 1, within the 3 allowed for the font's shape.
    EXPECT_LE(std::abs((top - 0) - (16 - bottom)), 3) << "rows " << top << " to " << bottom;
    // Ampersands are shown as they are: "&&" draws two of them, wider than one would be.
    EXPECT_EQ(f.bar.text(), u"Drag && drop here");
}

TEST(StatusBar, TheSameTextDoesNotRedraw) {
    Fixture f;
    // The first paint is got out of the way, so that an update region seen later comes from
    // SetStatusText.
    UpdateWindow(f.bar.hwnd());
    RECT update;
    ASSERT_FALSE(GetUpdateRect(f.bar.hwnd(), &update, FALSE));
    f.bar.SetStatusText(u"one");
    EXPECT_TRUE(GetUpdateRect(f.bar.hwnd(), &update, FALSE));
    // Empties the update region without painting; otherwise the region left by the first call
    // would hide whether the second one adds its own.
    ValidateRect(f.bar.hwnd(), nullptr);
    f.bar.SetStatusText(u"one");
    EXPECT_FALSE(GetUpdateRect(f.bar.hwnd(), &update, FALSE));
    f.bar.SetStatusText(u"");
    EXPECT_TRUE(GetUpdateRect(f.bar.hwnd(), &update, FALSE));
}

// The standing text (how the last sync went) shows while no hint does: a hint covers it, and an
// empty hint, as a mouse move over the page gives, brings it back, redrawn.
TEST(StatusBar, AHintCoversTheStandingTextOnlyWhileItShows) {
    Fixture f;
    f.bar.SetStandingText(u"Synced: 1 added, 0 removed, 0 changed");
    EXPECT_EQ(f.bar.text(), u"Synced: 1 added, 0 removed, 0 changed");
    f.bar.SetStatusText(u"Drop here");
    EXPECT_EQ(f.bar.text(), u"Drop here");
    f.bar.SetStandingText(u"Syncing with X...");
    EXPECT_EQ(f.bar.text(), u"Drop here") << "the hint still shows";
    UpdateWindow(f.bar.hwnd());
    f.bar.SetStatusText(Text());
    EXPECT_EQ(f.bar.text(), u"Syncing with X...");
    RECT update;
    EXPECT_TRUE(GetUpdateRect(f.bar.hwnd(), &update, FALSE));
    ValidateRect(f.bar.hwnd(), nullptr);
    f.bar.SetStatusText(Text());
    EXPECT_FALSE(GetUpdateRect(f.bar.hwnd(), &update, FALSE)) << "nothing changed on the bar";
}

TEST(StatusBar, PaintsOnScreenWithoutErasing) {
    Fixture f;
    f.bar.SetStatusText(u"on screen");
    test::Canvas erased(kWidth, CXStatusBar::kHeight, kBack);
    // The answer 1 tells Windows the background is dealt with, while the count below shows that
    // nothing was drawn.
    EXPECT_EQ(SendMessageW(f.bar.hwnd(), WM_ERASEBKGND, WPARAM(erased.dc()), 0), 1);
    EXPECT_EQ(erased.Count(RECT{0, 0, kWidth, CXStatusBar::kHeight}, kBack), kWidth * CXStatusBar::kHeight);
    // What reaches the window through the off-screen buffer is what printing gives.
    RedrawWindow(f.bar.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    test::Canvas printed(kWidth, CXStatusBar::kHeight, kBack), shown(kWidth, CXStatusBar::kHeight, kBack);
    SendMessageW(f.bar.hwnd(), WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    {
        // RDW_UPDATENOW above has painted before returning, so the window's pixels are complete
        // when they are copied here.
        ClientDC screen(f.bar.hwnd());
        BitBlt(shown.dc(), 0, 0, kWidth, CXStatusBar::kHeight, screen.dc(), 0, 0, SRCCOPY);
    }
    int differing = 0;
    for (int y = 0; y < CXStatusBar::kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) differing += printed.At(x, y) != shown.At(x, y);
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace lc
