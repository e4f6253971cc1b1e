/*
 * Checks a combo box whose entries pair a text with a number: selection by that number, a choice
 * made from the keyboard, and the frame with and without focus. Every test gets a fresh combo
 * filled by SetUp, while the host window is shared, and the commands it records show what the
 * combo tells its parent.
 */
#include "uikit/combo_box.h"

#include <gtest/gtest.h>

#include "kit_host.h"
#include "support/win_test.h"
#include "uikit/look.h"

namespace lc {
namespace {

using test::PumpUntil;

constexpr int kId = 320;

class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.hwnd());
        ASSERT_TRUE(combo.Create(host.hwnd(), RECT{10, 10, 210, 200}, kId));
        EXPECT_EQ(combo.AddEntry("Daily", 1), 0);
        EXPECT_EQ(combo.AddEntry("Weekly", 7), 1);
        // Value 7 is used twice so that the tests can tell that the first match, index 1, wins.
        EXPECT_EQ(combo.AddEntry("Weekly again", 7), 2);
    }
    test::KitHost& host = test::Host();
    CXComboBox combo;
};

TEST_F(ComboTest, SelectByValue) {
    // Before any selection the stored value is -1; a failed SelectByValue leaves 0 instead.
    EXPECT_EQ(combo.value(), -1);
    EXPECT_EQ(combo.SelectedValue(), -1);
    EXPECT_EQ(combo.SelectByValue(7), 1);
    EXPECT_EQ(combo.value(), 7);
    EXPECT_EQ(combo.text(), "Weekly");
    EXPECT_EQ(combo.SelectedValue(), 7);
    // No entry with the value: nothing selected, value 0, empty text.
    EXPECT_EQ(combo.SelectByValue(30), -1);
    EXPECT_EQ(combo.Send(CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(combo.value(), 0);
    EXPECT_EQ(combo.text(), "");
    EXPECT_EQ(combo.SelectedValue(), -1);
}

TEST_F(ComboTest, ASelectionByTheUserIsStoredAndPosted) {
    combo.SelectByValue(1);
    SetFocus(combo.hwnd());
    combo.Send(WM_KEYDOWN, VK_DOWN, 1);  // the keyboard moves the selection in a closed list
    EXPECT_EQ(combo.value(), 7);
    EXPECT_EQ(combo.text(), "Weekly");
    EXPECT_TRUE(PumpUntil([&] { return host.CountCommands(kId, CBN_SELCHANGE) == 1; }));
    // The posted notification carries 0 where the platform's own would carry the control's handle.
    EXPECT_EQ(host.commands.back().lp, 0);
}

TEST_F(ComboTest, FocusFrameAroundTheBox) {
    auto pixel = [&](int x, int y) {
        // Repaints at once, so the pixel read next reflects the present focus.
        RedrawWindow(combo.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const HDC dc = GetDC(combo.hwnd());
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(combo.hwnd(), dc);
        return c;
    };
    SetFocus(host.hwnd());
    EXPECT_EQ(pixel(0, 5), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(pixel(1, 5), RGB(0xf5, 0xf5, 0xff));
    SetFocus(combo.hwnd());
    EXPECT_EQ(pixel(0, 5), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(pixel(1, 5), RGB(0x7c, 0x9f, 0xc1));
}

}  // namespace
}  // namespace lc
