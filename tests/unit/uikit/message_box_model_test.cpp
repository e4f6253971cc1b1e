/*
 * Checks the message box model without opening a window: text is split into lines, and a layout is
 * computed from the widest line, the line count and the button set. The box takes the larger of
 * what its text and its buttons need, and the buttons are then placed within that width. The
 * titles and first results depend on the flags alone.
 */
#include "uikit/message_box_model.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lc {
namespace {

TEST(MessageBoxModel, Lines) {
    EXPECT_EQ(MessageLines(u"").size(), 0u);
    EXPECT_EQ(MessageLines(u"one").size(), 1u);
    // A final line break adds no empty line, while a blank line in the middle is kept.
    EXPECT_EQ(MessageLines(u"one\n").size(), 1u);
    EXPECT_EQ(MessageLines(u"one\n\nthree"), (std::vector<Text>{u"one", u"", u"three"}));
}

TEST(MessageBoxModel, LayoutBySet) {
    const MessageBoxLayout ok = LayOutMessageBox(200, 1, kBoxOk);
    // The text sets the width here: 200 + 100 = 300.
    EXPECT_EQ(ok.width, 300);
    EXPECT_EQ(ok.height, 125);
    EXPECT_EQ(ok.text, (Rect{70, 20, 280, 35}));
    EXPECT_EQ(ok.buttons[0], (Rect{112, 65, 182, 87}));

    // Short questions are widened so that their buttons do not overlap.
    const MessageBoxLayout yesNo = LayOutMessageBox(20, 1, kBoxYesNo);
    // The text would need only 20 + 100 = 120, so the buttons decide: 15 + 70 + 20 + 70 + 15 =
    // 190.
    EXPECT_EQ(yesNo.width, 190);
    EXPECT_EQ(yesNo.buttons[0].left, 15);
    EXPECT_EQ(yesNo.buttons[1].left, 105);
    EXPECT_LE(yesNo.buttons[0].right, yesNo.buttons[1].left);

    const MessageBoxLayout three = LayOutMessageBox(20, 3, kBoxYesNoCancel | kBoxDefaultThird);
    EXPECT_EQ(three.width, 250);
    // Two more lines at 15 pixels each; the buttons move down by the same 30, from 65 to 95.
    EXPECT_EQ(three.height - LayOutMessageBox(20, 1, kBoxYesNoCancel).height, 30);
    EXPECT_EQ(three.buttons[0].left, 9);
    EXPECT_EQ(three.buttons[2].left, 169);
    EXPECT_EQ(three.buttons[2].top, 95);
}

TEST(MessageBoxModel, AQuestionsOwnButtonsTakeTheirWidthAndTheBoxGrowsForThem) {
    EXPECT_EQ(MessageButtonWidth(20), kMessageButtonWidth);
    // A caption gets 28 pixels of room, 100 + 28 = 128, whereas 20 + 28 = 48 falls below the usual
    // width and is raised to it.
    EXPECT_EQ(MessageButtonWidth(100), 128);
    // The usual widths give the usual layout.
    const MessageBoxLayout usual = LayOutMessageBox(300, 1, kBoxYesNo, 70, 70);
    EXPECT_EQ(usual.buttons[0], LayOutMessageBox(300, 1, kBoxYesNo).buttons[0]);
    EXPECT_EQ(usual.buttons[1], LayOutMessageBox(300, 1, kBoxYesNo).buttons[1]);

    // In the first case the text wins, 300 + 100 = 400. In the others the buttons do: 128 + 20 +
    // 70 + 30 = 248 and 150 + 20 + 150 + 30 = 350.
    const struct {
        int widest, first, second, width;
    } cases[] = {{300, 128, 70, 400}, {20, 128, 70, 248}, {20, 150, 150, 350}};
    for (const auto& c : cases) {
        const MessageBoxLayout l = LayOutMessageBox(c.widest, 1, kBoxYesNo, c.first, c.second);
        EXPECT_EQ(l.width, c.width) << c.widest << " " << c.first;
        EXPECT_EQ(l.buttons[0].Width(), c.first);
        EXPECT_EQ(l.buttons[1].Width(), c.second);
        EXPECT_EQ(l.buttons[1].left - l.buttons[0].right, 20);
        EXPECT_GE(l.buttons[0].left, 15);
        EXPECT_LE(l.buttons[1].right, l.width - 15);
        // Centred: as much room left of the pair as right of it, give or take the rounding.
        EXPECT_LE(std::abs(l.buttons[0].left - (l.width - l.buttons[1].right)), 1);
    }
    // Other sets keep their buttons' width.
    EXPECT_EQ(LayOutMessageBox(300, 1, kBoxOk, 150, 150).buttons[0].Width(), kMessageButtonWidth);
}

TEST(MessageBoxModel, TitlesAndFirstResult) {
    EXPECT_EQ(MessageTitle(kIconError), u"Error");
    EXPECT_EQ(MessageTitle(kIconWarning), u"Warning");
    EXPECT_EQ(MessageTitle(kIconInfo), u"Info");
    // Flags without an icon fall back to the title "Info".
    EXPECT_EQ(MessageTitle(0), u"Info");
    EXPECT_EQ(FirstButtonResult(kBoxOk), kResultOk);
    EXPECT_EQ(FirstButtonResult(kBoxYesNo), kResultYes);
    EXPECT_EQ(FirstButtonResult(kBoxYesNoCancel), kResultYes);
}

}  // namespace
}  // namespace lc
