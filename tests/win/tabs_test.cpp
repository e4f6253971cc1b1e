/*
 * Drives the two tab controls with mouse messages and button clicks, then checks the events they
 * raise, their state and the pixels they paint. The horizontal strip is tested through a fixture
 * that records its callbacks as (event, index) pairs, so one comparison covers what was raised, in
 * which order, and that nothing else was. The vertical list is tested with two real dialogs as its
 * pages. Colours are probed at single points, whereas text is checked by counting pixels, which
 * does not depend on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "kit_host.h"
#include "resources/uikit_ids.h"
#include "support/win_test.h"
#include "uikit/look.h"
#include "uikit/tab_header.h"
#include "uikit/tab_left.h"

namespace lc {
namespace {

using test::Canvas;
using test::PumpUntil;
using Events = std::vector<std::pair<int, int>>;

class TabHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.hwnd());
        ASSERT_TRUE(strip.Create(host.hwnd(), RECT{0, 0, 400, 26}));
        strip.SetFont(NormalFont());
        strip.SetEventCallback([this](int event, int index) { events.emplace_back(event, index); });
        // From here on the strip holds just the add tab, at index 0. Tabs added later go in front
        // of it, so its index equals the number of named tabs.
        strip.AddAddTab();
    }
    void Add(std::initializer_list<const char16_t*> names) {
        for (const char16_t* n : names) strip.AddTab(n, RGB(0xb0, 0xcb, 0xe0));
    }
    int Centre(int index) const {
        const RECT r = strip.TabRect(index);
        return (r.left + r.right) / 2;
    }
    // Send has the message handled before it returns; Post leaves it in the queue, which is how
    // the tests prepare input for the drag loop.
    void Send(UINT msg, int x, int y = 12, WPARAM keys = 0) { strip.Send(msg, keys, MAKELPARAM(x, y)); }
    void Post(UINT msg, int x, int y = 12, WPARAM keys = 0) { strip.Post(msg, keys, MAKELPARAM(x, y)); }
    std::vector<Text> Names() const {
        std::vector<Text> out;
        for (const CXTabRecord& t : strip.model().tabs) out.push_back(t.text);
        return out;
    }

    test::KitHost& host = test::Host();
    CXTabHeader strip;
    Events events;
};

TEST_F(TabHeaderTest, TheAddTabRaisesItsEventAndIsNeverCurrent) {
    // With no named tabs yet, index 0 is the add tab itself.
    Send(WM_LBUTTONDOWN, Centre(0), 12, MK_LBUTTON);
    Send(WM_LBUTTONUP, Centre(0));
    EXPECT_EQ(events, (Events{{4, 0}}));
    EXPECT_EQ(strip.selected(), -1);
    EXPECT_FALSE(strip.Select(0));

    Add({u"One", u"Two"});
    EXPECT_EQ(Names(), (std::vector<Text>{u"One", u"Two", u"+"}));
    // The first named tab becomes current without a call to Select.
    EXPECT_EQ(strip.selected(), 0);
}

TEST_F(TabHeaderTest, PressAndReleaseSelectsWithoutMovingAnything) {
    Add({u"One", u"Two", u"Three"});
    strip.SetDragEnabled(true);
    test::PointerTo(strip.hwnd(), Centre(2), 12);
    // The move and the release are queued before the press is sent. The press does not return
    // until its drag loop has met a release, so input posted after it would come too late.
    Post(WM_MOUSEMOVE, Centre(2) + 2, 12, MK_LBUTTON);  // within the drag distance
    Post(WM_LBUTTONUP, Centre(2) + 2);
    Send(WM_LBUTTONDOWN, Centre(2), 12, MK_LBUTTON);  // runs the drag loop until the release
    EXPECT_EQ(events, (Events{{1, 2}}));
    EXPECT_EQ(strip.selected(), 2);
    EXPECT_EQ(Names(), (std::vector<Text>{u"One", u"Two", u"Three", u"+"}));
    EXPECT_FALSE(strip.dragging());
    // The drag loop must let go of the mouse, or later clicks anywhere in the thread would still
    // go to the strip.
    EXPECT_NE(GetCapture(), strip.hwnd());
}

TEST_F(TabHeaderTest, DraggingSwapsTabsButNeverWithTheAddTab) {
    Add({u"One", u"Two"});
    // The centres are read before the drag because the whole path is queued in advance, while the
    // tabs still stand in their first order.
    const int from = Centre(0);
    const int over = Centre(1);
    const int add = Centre(2);
    test::PointerTo(strip.hwnd(), from, 12);
    Post(WM_MOUSEMOVE, from + 10, 12, MK_LBUTTON);  // starts the drag
    Post(WM_MOUSEMOVE, over, 12, MK_LBUTTON);       // over "Two": swapped
    Post(WM_MOUSEMOVE, add, 12, MK_LBUTTON);        // over the add tab: nothing
    Post(WM_MOUSEMOVE, add + 5, 12, MK_LBUTTON);
    Post(WM_LBUTTONUP, add + 5);
    Send(WM_LBUTTONDOWN, from, 12, MK_LBUTTON);
    // One swap gives one event with the dragged tab's new index, 1. No selection event appears:
    // "One" was current already and stays so as it moves from 0 to 1.
    EXPECT_EQ(events, (Events{{5, 1}}));
    EXPECT_EQ(Names(), (std::vector<Text>{u"Two", u"One", u"+"}));
    EXPECT_EQ(strip.selected(), 1);
    EXPECT_FALSE(strip.dragging());
}

TEST_F(TabHeaderTest, RightClicksAndDoubleClicks) {
    Add({u"One"});
    Send(WM_RBUTTONUP, 380);
    Send(WM_RBUTTONUP, Centre(0));
    Send(WM_RBUTTONUP, Centre(1));
    Send(WM_LBUTTONDBLCLK, Centre(0), 12, MK_LBUTTON);
    Send(WM_LBUTTONDBLCLK, Centre(1), 12, MK_LBUTTON);
    // Five messages give four events. A right click reports -1 for the empty strip at x = 380, the
    // index for a named tab and -2 for the add tab, while a double click on the add tab reports
    // nothing.
    EXPECT_EQ(events, (Events{{3, -1}, {3, 0}, {3, -2}, {2, 0}}));
}

TEST_F(TabHeaderTest, ScrollButtonsWhenTheTabsDoNotFit) {
    for (int i = 0; i < 8; ++i) Add({u"A long page name"});
    ASSERT_TRUE(strip.model().buttonsShown());
    const HWND left = GetDlgItem(strip.hwnd(), CXTabHeader::kScrollLeftId);
    const HWND right = GetDlgItem(strip.hwnd(), CXTabHeader::kScrollRightId);
    ASSERT_TRUE(IsWindowVisible(left) && IsWindowVisible(right));
    SendMessageW(left, BM_CLICK, 0, 0);
    // The condition never holds, so this simply handles messages for 50 ms. The click at the left
    // end should change nothing, which leaves no state to wait for.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(strip.model().first, 0);
    // Nine tabs allow at most eight steps to the right; twelve clicks show that scrolling stops at
    // the last tab.
    for (int i = 0; i < 12; ++i) SendMessageW(right, BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return strip.model().first == strip.Count() - 1; }));
    // Selecting a tab scrolled out of sight brings it back.
    EXPECT_TRUE(strip.Select(0));
    EXPECT_EQ(strip.model().first, 0);
    EXPECT_TRUE(strip.Select(7));
    EXPECT_LE(strip.TabRect(7).right, strip.model().area().right);
    // Index 8 is the add tab, after the eight named ones; its edit box must stay clear of the
    // right scroll button.
    const RECT edit = strip.TabEditRect(8);
    EXPECT_LE(edit.right, strip.model().rightButton().left);
}

TEST_F(TabHeaderTest, PaintsRoundedTabsOnTheStripWithOpenCurrentTab) {
    Add({u"One", u"Two"});
    strip.Select(1);
    Canvas c(400, 26, RGB(1, 2, 3));
    strip.Paint(c.dc(), RECT{0, 0, 400, 26});
    const RECT one = strip.TabRect(0);
    const RECT two = strip.TabRect(1);
    const int y = 25;  // the base line
    EXPECT_EQ(c.At(390, 10), RGB(0xcf, 0xd9, 0xe2));
    EXPECT_EQ(c.At(390, y), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(c.At(5, y), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(c.At((one.left + one.right) / 2, y), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_NE(c.At((two.left + two.right) / 2, y), RGB(0x7c, 0x9f, 0xc1));  // open to the page
    EXPECT_EQ(c.At((two.left + two.right) / 2, 0), RGB(0x7c, 0x9f, 0xc1));  // frame on top
    // Bands: the tab's own colour at the bottom rows, changed by the shade above.
    EXPECT_EQ(c.At((two.left + two.right) / 2, 24), RGB(0xb0 - 2, 0xcb - 2, 0xe0 - 2));
    // The shade adds 43 to each channel and stops at 255: 0xb0 gives 0xdb, 0xcb gives 0xf6, and
    // 0xe0 would reach 267, so it is held at 0xff.
    EXPECT_EQ(c.At((two.left + two.right) / 2, 2), RGB(0xb0 + 43, 0xcb + 43, 0xff));
    // Black is the text colour of the current tab; the other tab uses a dark blue-grey and must
    // have no black at all.
    EXPECT_GT(c.Count(two, RGB(0, 0, 0)), 10);
    EXPECT_EQ(c.Count(one, RGB(0, 0, 0)), 0);
    EXPECT_GT(c.Count(one, RGB(0x20, 0x20, 0x30)), 10);
}

// The vertical tab list with two pages made from the kit's own template, as children.
class PageDialog : public CXDialogBase {
public:
    PageDialog() : CXDialogBase(IDD_MESSAGE_BOX) {}
    bool CreateChild(HWND parent) {
        if (!Create(parent)) return false;
        // The child style has to be in place before SetParent, which does not change it. Replacing
        // the whole style also drops WS_VISIBLE, which leaves showing the page to the tab list.
        SetWindowLongW(hwnd(), GWL_STYLE, WS_CHILD | WS_CLIPSIBLINGS);
        SetParent(hwnd(), parent);
        return true;
    }
};

TEST(TabLeft, FirstTabShowsItsPageAndClicksSwitch) {
    test::KitHost& host = test::Host();
    CXTabLeft tabs;
    ASSERT_TRUE(tabs.Create(host.hwnd(), RECT{0, 0, 500, 300}));
    tabs.SetColumnWidth(115);
    std::vector<int> selected;
    tabs.SetCallback([&](int i) { selected.push_back(i); });
    PageDialog general, backup;
    ASSERT_TRUE(general.CreateChild(tabs.hwnd()));
    ASSERT_TRUE(backup.CreateChild(tabs.hwnd()));
    EXPECT_EQ(tabs.AddTab("General", &general), 0);
    // Adding the first tab selects it and calls back with 0; adding the second leaves both the
    // selection and the visible page as they are.
    EXPECT_EQ(selected, (std::vector<int>{0}));
    EXPECT_TRUE(IsWindowVisible(general.hwnd()));
    EXPECT_EQ(general.backgroundColor(), RGB(0xd1, 0xe2, 0xf0));
    EXPECT_EQ(tabs.AddTab("Backup", &backup), 1);
    EXPECT_FALSE(IsWindowVisible(backup.hwnd()));
    RECT page = backup.WindowRect();
    // The rectangle is in screen coordinates; mapping its two corners makes it comparable with the
    // sizes given to the tab list.
    MapWindowPoints(nullptr, tabs.hwnd(), reinterpret_cast<POINT*>(&page), 2);
    // The page keeps 2 pixels inside its frame: 115 + 2 = 117 on the left and 500 - 2 = 498 on the
    // right.
    EXPECT_EQ(page.left, 117);
    EXPECT_EQ(page.top, 2);
    EXPECT_EQ(page.right, 498);

    const HWND second = GetDlgItem(tabs.hwnd(), CXTabLeft::kFirstButtonId + 1);
    SendMessageW(second, BM_CLICK, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return tabs.current() == 1; }));
    EXPECT_EQ(selected, (std::vector<int>{0, 1}));
    EXPECT_TRUE(IsWindowVisible(backup.hwnd()));
    EXPECT_FALSE(IsWindowVisible(general.hwnd()));

    // Painting: the framed page area, open where the tabs are; the current tab joins the page.
    Canvas c(500, 300, RGB(1, 2, 3));
    tabs.Paint(c.dc(), RECT{0, 0, 500, 300});
    EXPECT_EQ(c.At(50, 5), RGB(0xcf, 0xd9, 0xe2));
    EXPECT_EQ(c.At(300, 0), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(c.At(499, 150), RGB(0x7c, 0x9f, 0xc1));
    // Three probes go down the column's edge at x = 115: frame above the tabs, page colour beside
    // them, and frame again below them.
    EXPECT_EQ(c.At(115, 5), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(c.At(115, 30), RGB(0xd1, 0xe2, 0xf0));  // open beside the tabs
    EXPECT_EQ(c.At(115, 100), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(c.At(300, 150), RGB(0xd1, 0xe2, 0xf0));
    // Each tab is drawn alone at the column's width. At x = 114 the first one ends in a frame
    // line, while the current one has the page colour there and so runs into the page.
    Canvas first(115, 25, RGB(1, 2, 3)), current(115, 25, RGB(1, 2, 3));
    tabs.DrawTab(tabs.button(0), first.dc(), RECT{0, 0, 115, 25}, 0);
    tabs.DrawTab(tabs.button(1), current.dc(), RECT{0, 0, 115, 25}, 1);
    EXPECT_EQ(first.At(50, 0), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(first.At(114, 12), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(first.At(100, 12), RGB(0xe2, 0xec, 0xfd));
    EXPECT_GT(first.Count(RECT{7, 0, 80, 25}, RGB(0x33, 0x33, 0x33)), 10);
    EXPECT_EQ(current.At(114, 12), RGB(0xd1, 0xe2, 0xf0));
    EXPECT_GT(current.Count(RECT{7, 0, 80, 25}, RGB(0, 0, 0)), 10);
}

}  // namespace
}  // namespace lc
