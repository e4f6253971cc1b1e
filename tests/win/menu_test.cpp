/*
 * Opens real popup menus and steers them from timers, then checks measuring and drawing without
 * showing one. ShowContextMenu returns only when the menu has closed, so a script or timer has to
 * be started before the call; its ticks then arrive while the menu is up and post keys or click
 * with the mouse. What they note in the test's variables is checked after the call. The drawing
 * tests build the menu once and then call its measure and draw handlers directly, with item data
 * that stands for the title or for an entry's index.
 */
#include "uikit/kit.h"
#include "uikit/menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit_host.h"
#include "support/win_test.h"
#include "uikit/edit_float.h"
#include "uikit/look.h"
#include "uikit/tooltip.h"

namespace lc {
namespace {

using test::Canvas;
using test::ThreadTimer;

// Posts keys, one per tick, to whichever window the menu loop reads them from.
class KeyScript {
public:
    // The beforeLast function runs in the last tick, just ahead of the last key, while the menu is
    // still open; with a single key that is the first tick. The list must hold at least one key,
    // since size() - 1 would wrap round on an empty one.
    KeyScript(HWND target, std::vector<WPARAM> keys, std::function<void()> beforeLast = {})
        : timer_(60, [this, target, keys, beforeLast] {
              if (next_ == keys.size() - 1 && beforeLast) beforeLast();
              PostMessageW(target, WM_KEYDOWN, keys[next_], 1);
              // The bits of a real key release: repeat count 1, the key was down before, and it is
              // now going up.
              PostMessageW(target, WM_KEYUP, keys[next_], 0xC0000001);
              return ++next_ == keys.size();
          }) {}

private:
    // Declared ahead of the timer so that it is set before the first tick and outlives the last
    // one.
    size_t next_ = 0;
    ThreadTimer timer_;
};

bool MenuWindowShown() {
    // This is the system's window class for popup menus. Such a window may exist while hidden,
    // hence the visibility check.
    const HWND menu = FindWindowW(L"#32768", nullptr);
    return menu && IsWindowVisible(menu);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.hwnd());
        ASSERT_TRUE(menu.LoadImages());
    }
    test::KitHost& host = test::Host();
    CXMenu menu;
};

TEST_F(MenuTest, EscapeDismissesWithZeroAndTheTitleDefaultsToOptions) {
    // The tab parts the caption from the accelerator; the third argument tells whether the entry
    // is enabled.
    menu.AddItem("Open\tEnter", 1, true, kImageOpen);
    menu.AddItem("Delete", 2, true, kImageDelete);
    bool open = false;
    KeyScript keys(host.hwnd(), {VK_ESCAPE}, [&] { open = MenuWindowShown() && IsMenuOpen(); });
    // Returns the id of the chosen entry, or 0 when the menu is dismissed, so the entries use ids
    // from 1 up.
    EXPECT_EQ(ShowContextMenu(Text(), menu, host.hwnd()), 0);
    EXPECT_TRUE(open);
    EXPECT_FALSE(IsMenuOpen());
    EXPECT_EQ(menu.title(), u"Options");
}

// Clicks with the real mouse on items of the menu being shown, one step per tick; a step that
// finds the menu closed records it.
class ClickScript {
public:
    // The items are positions in the menu, not ids, and there must be at least one. The menu is
    // held by reference and has to outlive the script.
    ClickScript(const CXMenu& menu, std::vector<int> items)
        : timer_(80, [this, &menu, items] {
              if (!MenuWindowShown()) {
                  closedEarly_ = true;
                  return true;
              }
              RECT r{};
              // Asked for at each tick, when the menu is known to be up. The rectangle is in
              // screen coordinates, as SetCursorPos needs.
              GetMenuItemRect(nullptr, menu.handle(), UINT(items[next_]), &r);
              Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
              return ++next_ == items.size();
          }) {}
    bool closedEarly() const { return closedEarly_; }

private:
    static void Click(int x, int y) {
        // The two button events carry no position of their own and take effect where the cursor
        // is, so it has to be moved first.
        SetCursorPos(x, y);
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        // Sent in one call, so no other input can come between press and release.
        SendInput(2, input, sizeof(INPUT));
    }
    size_t next_ = 0;
    bool closedEarly_ = false;
    ThreadTimer timer_;
};

TEST_F(MenuTest, ClickingAnEntryReturnsItsIdAndTheTitleIsNeverChosen) {
    menu.AddItem("First", 7);
    menu.AddSeparator();
    menu.AddItem("Second", 9);
    // The title takes position 0, "First" is 1, the separator 2 and "Second" 3. The first two
    // clicks must leave the menu open for the third.
    ClickScript clicks(menu, {0, 2, 3});  // the title, the separator, "Second"
    EXPECT_EQ(ShowContextMenu(u"Page", menu, host.hwnd()), 9);
    EXPECT_FALSE(clicks.closedEarly());
    EXPECT_EQ(menu.title(), u"Page");
}

TEST_F(MenuTest, AMenuOfDisabledEntriesOpensAndCanOnlyBeDismissed) {
    menu.AddItem("Cut", 3, false, kImageDelete);
    menu.AddItem("Paste", 4, false);
    bool stillOpen = false;
    {
        // "Cut", "Paste" and the title. With ticks of 80 the third click comes at about 240, well
        // before the timer at 600.
        ClickScript clicks(menu, {1, 2, 0});
        // Escape is posted only once every click has been tried on the open menu.
        ThreadTimer late(600, [&] {
            stillOpen = MenuWindowShown();
            PostMessageW(host.hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
            return true;
        });
        EXPECT_EQ(ShowContextMenu(Text(), menu, host.hwnd()), 0);
        EXPECT_FALSE(clicks.closedEarly());
    }
    EXPECT_TRUE(stillOpen);
}

TEST_F(MenuTest, OpeningEndsTheInPlaceEditAcceptingAndKeepsANewOneFromOpening) {
    // Stays -1 if the completion is never called, which tells that case from a cancelled edit.
    int committed = -1;
    CXEditRequest request;
    request.parent = host.hwnd();
    request.rect = RECT{10, 10, 200, 30};
    request.text = u"old";
    request.completion = [&](const CXEditRequest& r) { committed = r.committed; };
    ASSERT_TRUE(Kit().editor().Open(request));
    // Changes the text without any typing, so accepting the edit has to take what the window holds
    // at that moment.
    SetWindowTextW(Kit().editor().hwnd(), L"new name");

    menu.AddItem("Rename", 1);
    bool refused = false;
    KeyScript keys(host.hwnd(), {VK_ESCAPE}, [&] {
        CXEditRequest again = request;
        // Tried while the menu is up: opening must fail and must leave the editor closed.
        refused = !Kit().editor().Open(again) && !Kit().editor().IsOpen();
    });
    EXPECT_EQ(ShowContextMenu(Text(), menu, host.hwnd()), 0);
    // Opening the menu ended the edit as accepted, not cancelled, and the request now holds the
    // new text.
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(Kit().editor().request().text, u"new name");
    EXPECT_TRUE(refused);
}

// Drawing, probed in a memory device: each item as the system would ask for it.
class MenuDrawTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu.SetTitle(u"Window");
        // Entries are known by their index in the order added: 0 with an accelerator, 1 disabled
        // with an image, 2 the separator, 3 a caption ending in a bare tab.
        menu.AddItem("Add Text\tCtrl+T", 1, true, -1);
        menu.AddItem("Delete", 2, false, kImageDelete);
        menu.AddSeparator();
        menu.AddItem("Trailing\t", 3, true, -1);
        menu.Track(POINT{-1000, -1000}, nullptr);  // builds the menu; without an owner it shows nothing
    }
    void Draw(Canvas& canvas, ULONG_PTR data, const RECT& r, UINT state) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_MENU;
        item.itemState = state;
        item.hDC = canvas.dc();
        item.rcItem = r;
        item.itemData = data;
        ASSERT_TRUE(menu.OnDrawItem(item));
    }
    // Marks the title in the item data; with every bit set it can't be mistaken for an entry's
    // index.
    static constexpr ULONG_PTR kTitle = ULONG_PTR(-1);
};

TEST_F(MenuDrawTest, MeasuresTitleEntriesAndSeparators) {
    ClientDC dc(nullptr);
    // The expected widths hold only if the text is measured in the font the menu itself uses.
    Select font(dc.dc(), GetStockObject(DEFAULT_GUI_FONT));
    auto width = [&](const wchar_t* s) {
        SIZE size{};
        GetTextExtentPoint32W(dc.dc(), s, lstrlenW(s), &size);
        return UINT(size.cx);
    };
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_MENU;
    m.itemData = kTitle;
    ASSERT_TRUE(menu.OnMeasureItem(m));
    // The title adds 10 to its text, a plain entry 30, and one with an accelerator 40. The
    // accelerator's text is measured as one string with the caption, tab included.
    EXPECT_EQ(m.itemWidth, width(L"Window") + 10);
    EXPECT_EQ(m.itemHeight, 20u);
    m.itemData = 0;
    ASSERT_TRUE(menu.OnMeasureItem(m));
    EXPECT_EQ(m.itemWidth, width(L"Add Text\tCtrl+T") + 40);
    m.itemData = 1;
    ASSERT_TRUE(menu.OnMeasureItem(m));
    EXPECT_EQ(m.itemWidth, width(L"Delete") + 30);
    m.itemData = 2;
    ASSERT_TRUE(menu.OnMeasureItem(m));
    // A separator asks for no width, which leaves the menu's width to its other items.
    EXPECT_EQ(m.itemWidth, 0u);
    EXPECT_EQ(m.itemHeight, 4u);
}

TEST_F(MenuDrawTest, TitleBarAndPlainEntry) {
    Canvas c(200, 20, RGB(1, 2, 3));
    // The title is passed as grey and disabled but keeps its own colours.
    Draw(c, kTitle, RECT{0, 0, 200, 20}, ODS_GRAYED | ODS_DISABLED);
    EXPECT_EQ(c.At(1, 1), RGB(0x31, 0x6a, 0xc5));
    EXPECT_EQ(c.At(1, 19), RGB(1, 2, 3));  // the bottom row is left out
    EXPECT_GT(c.Count(RECT{4, 0, 80, 19}, RGB(0xeb, 0xeb, 0xff)), 10);

    Canvas e(200, 20, RGB(1, 2, 3));
    Draw(e, 0, RECT{0, 0, 200, 20}, 0);
    EXPECT_EQ(e.At(5, 10), RGB(0xb7, 0xc8, 0xe3));  // stripe
    EXPECT_EQ(e.At(22, 1), RGB(0xe2, 0xec, 0xfd));  // item background
    // Counts exact matches of the text colour. The shape of the letters depends on the font, so a
    // low floor is enough.
    EXPECT_GT(e.Count(RECT{25, 0, 100, 20}, RGB(0, 0, 0)), 10);
    // The accelerator, right-aligned 3 pixels in, in the grey.
    EXPECT_GT(e.Count(RECT{120, 0, 197, 20}, RGB(0x60, 0x60, 0x80)), 10);
    EXPECT_EQ(e.Count(RECT{197, 0, 200, 20}, RGB(0x60, 0x60, 0x80)), 0);
}

TEST_F(MenuDrawTest, HighlightedDisabledSeparatorAndEmptyAccelerator) {
    Canvas h(200, 20, RGB(1, 2, 3));
    Draw(h, 0, RECT{0, 0, 200, 20}, ODS_SELECTED);
    EXPECT_EQ(h.At(0, 0), RGB(0x31, 0x6a, 0xc5));
    EXPECT_EQ(h.At(199, 19), RGB(0x31, 0x6a, 0xc5));
    EXPECT_EQ(h.At(5, 10), RGB(0xc1, 0xd2, 0xed));  // no stripe while highlighted

    // A disabled entry is never highlighted; its text and its image go grey.
    Canvas d(200, 20, RGB(1, 2, 3));
    // Selected and grey at once: the grey state wins, so the corner shows the stripe and not the
    // highlight's frame.
    Draw(d, 1, RECT{0, 0, 200, 20}, ODS_SELECTED | ODS_GRAYED);
    EXPECT_EQ(d.At(0, 0), RGB(0xb7, 0xc8, 0xe3));
    EXPECT_EQ(d.At(22, 0), RGB(0xe2, 0xec, 0xfd));
    EXPECT_GT(d.Count(RECT{25, 0, 100, 20}, RGB(0x60, 0x60, 0x80)), 10);
    EXPECT_EQ(d.Count(RECT{25, 0, 100, 20}, RGB(0, 0, 0)), 0);
    int coloured = 0;
    for (int y = 2; y < 18; ++y) {
        for (int x = 2; x < 18; ++x) {
            const COLORREF p = d.At(x, y);
            // A pixel is grey when its three parts are equal. The stripe's are not, so it counts
            // as coloured: 200 coloured pixels would leave 56 grey ones, enough for the second
            // check.
            coloured += GetRValue(p) != GetGValue(p) || GetGValue(p) != GetBValue(p) ? 1 : 0;
        }
    }
    EXPECT_LT(coloured, 256);       // some of the stripe shows through
    EXPECT_GT(256 - coloured, 40);  // and the image is grey

    Canvas s(200, 4, RGB(1, 2, 3));
    Draw(s, 2, RECT{0, 0, 200, 4}, ODS_GRAYED);
    EXPECT_EQ(s.At(100, 0), RGB(0xe2, 0xec, 0xfd));
    EXPECT_EQ(s.At(100, 1), RGB(0xb7, 0xc8, 0xe3));
    EXPECT_EQ(s.At(100, 2), RGB(0xb7, 0xc8, 0xe3));
    EXPECT_EQ(s.At(100, 3), RGB(0xe2, 0xec, 0xfd));

    Canvas t(200, 20, RGB(1, 2, 3));
    // Nothing follows the tab in this entry: the caption must still appear, and no accelerator on
    // the right.
    Draw(t, 3, RECT{0, 0, 200, 20}, 0);
    EXPECT_GT(t.Count(RECT{25, 0, 100, 20}, RGB(0, 0, 0)), 10);
    EXPECT_EQ(t.Count(RECT{100, 0, 200, 20}, RGB(0x60, 0x60, 0x80)), 0);
}

}  // namespace
}  // namespace lc
