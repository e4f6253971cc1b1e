// The main window by keyboard alone: F6 and Shift+F6 round its parts, the menu keys open the menu
// of what has the focus at its place, and a panel is moved and sized with the arrow keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/organizer_dlg.h"
#include "app/paths_model.h"
#include "model/page_file.h"
#include "tests/win/organizer_fixture.h"
#include "tests/win/support/win_test.h"
#include "uikit/menu.h"
#include "util/file.h"
#include "win/message_loop.h"
#include "win/wtext.h"

namespace lc {
namespace {

using test::ScriptedOrganizer;
using test::WriteDefaultConfig;

// A key as the user presses it on the focused window, with Shift (or Alt) held meanwhile.
void Press(WPARAM key, bool shift = false, UINT message = WM_KEYDOWN) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg{GetFocus(), message, key, 1, GetTickCount(), {}};
    DispatchThreadMessage(msg);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

HWND MenuWindow() {
    const HWND menu = FindWindowW(L"#32768", nullptr);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// Closes the next context menu once it shows, noting where it showed.
class MenuWatch {
public:
    MenuWatch()
        : timer_(30, [this] {
              const HWND menu = MenuWindow();
              if (!menu) return false;
              GetWindowRect(menu, &where_);
              shown_ = true;
              PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
              return true;
          }) {}
    bool shown() const { return shown_; }
    POINT topLeft() const { return POINT{where_.left, where_.top}; }

private:
    bool shown_ = false;
    RECT where_{};
    test::ThreadTimer timer_;
};

// Presses a key and waits for the context menu it opens; false when none showed.
bool MenuOnKey(POINT& at, WPARAM key, bool shift = false, UINT message = WM_KEYDOWN) {
    MenuWatch watch;
    Press(key, shift, message);
    const bool shown = test::PumpUntil([&] { return watch.shown(); });
    at = watch.topLeft();
    return shown;
}

bool Near(POINT a, POINT b) {
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
}

TEST(Keyboard, F6GoesRoundTheTabsTheToolbarThePanelsInReadingOrderAndTheStatusBar) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    std::vector<HWND> want, forward, backward;
    organizer.script = [&](ScriptedOrganizer& o) {
        CXPageArrayCtrl& pages = o.GetPages();
        CXPageCtrl* page = pages.CurrentPage();
        ASSERT_TRUE(page && page->PanelCount() == 4);
        // The default page's panels, left to right along the top, then the one below on the right.
        want = {pages.tabs().hwnd(), pages.toolbar().findBox().hwnd()};
        for (int i : {2, 3, 0, 1}) want.push_back(page->Panel(i)->tree().hwnd());
        want.push_back(o.GetStatusBar().hwnd());
        SetFocus(pages.hwnd());
        for (size_t i = 0; i < want.size() + 1; ++i) {
            Press(VK_F6);
            forward.push_back(GetFocus());
        }
        for (size_t i = 0; i < want.size(); ++i) {
            Press(VK_F6, true);
            backward.push_back(GetFocus());
        }
    };
    organizer.RunModal(nullptr);
    ASSERT_EQ(want.size(), 7u);
    std::vector<HWND> round = want;
    round.push_back(want.front());  // and round again
    EXPECT_EQ(forward, round);
    // Back from the tabs: the status bar, the panels from the last, the toolbar, the tabs.
    EXPECT_EQ(backward, (std::vector<HWND>{want[6], want[5], want[4], want[3], want[2], want[1], want[0]}));
}

TEST(Keyboard, TheMenuKeysOpenTheMenuOfTheItemAtItsRowOfTheTabAtTheTabAndOfThePanelAtItsCaption) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    bool itemShown = false, appsShown = false, tabShown = false, panelShown = false;
    POINT itemAt{}, itemWant{}, appsAt{}, tabAt{}, tabWant{}, panelAt{}, panelWant{};
    organizer.script = [&](ScriptedOrganizer& o) {
        CXGroupWnd* panel = o.GetPages().CurrentPage()->Panel(1);  // "Links"
        panel->Activate();
        CXTreeModel& m = panel->tree().model();
        CXTreeNode* second = m.NextRow(m.FirstRow());
        m.SelectOnly(second, true);
        const Rect row = m.RowRect(second, true);
        itemWant = POINT{m.Geometry(second, row.top).text.left, row.bottom};
        ClientToScreen(panel->tree().hwnd(), &itemWant);
        itemShown = MenuOnKey(itemAt, VK_F10, true, WM_SYSKEYDOWN);
        EXPECT_EQ(GetFocus(), panel->tree().hwnd()) << "the keyboard is back where the menu opened";
        appsShown = MenuOnKey(appsAt, VK_APPS);
        // Alt+Hyphen: the panel's own menu, at its caption.
        {
            const RECT caption = panel->CaptionRect();
            panelWant = POINT{caption.left, caption.bottom};
            ClientToScreen(panel->hwnd(), &panelWant);
            panelShown = MenuOnKey(panelAt, '-', false, WM_SYSCHAR);
        }
        CXTabHeader& tabs = o.GetPages().tabs();
        SetFocus(tabs.hwnd());
        const RECT tab = tabs.TabRect(tabs.selected());
        tabWant = POINT{tab.left, tab.bottom};
        ClientToScreen(tabs.hwnd(), &tabWant);
        tabShown = MenuOnKey(tabAt, VK_F10, true, WM_SYSKEYDOWN);
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(itemShown && appsShown && panelShown && tabShown);
    EXPECT_TRUE(Near(itemAt, itemWant)) << itemAt.x << "," << itemAt.y << " for " << itemWant.x << "," << itemWant.y;
    EXPECT_TRUE(Near(appsAt, itemWant)) << appsAt.x << "," << appsAt.y;
    EXPECT_TRUE(Near(panelAt, panelWant)) << panelAt.x << "," << panelAt.y << " for " << panelWant.x << ","
                                          << panelWant.y;
    EXPECT_TRUE(Near(tabAt, tabWant)) << tabAt.x << "," << tabAt.y << " for " << tabWant.x << "," << tabWant.y;
}

TEST(Keyboard, TabGoesAlongTheToolbarsButtonsAndOnToThePanels) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    std::vector<HWND> want, got;
    organizer.script = [&](ScriptedOrganizer& o) {
        CDlgToolbar& bar = o.GetPages().toolbar();
        for (const auto& row : ToolbarCommands()) want.push_back(bar.button(row.id).hwnd());
        want.push_back(o.GetPages().CurrentPage()->Panel(0)->tree().hwnd());
        SetFocus(bar.findBox().hwnd());
        for (size_t i = 0; i < want.size(); ++i) {
            Press(VK_TAB);
            got.push_back(GetFocus());
        }
        // Back again from the first button to the find box.
        SetFocus(want[0]);
        Press(VK_TAB, true);
        got.push_back(GetFocus());
        want.push_back(bar.findBox().hwnd());
    };
    organizer.RunModal(nullptr);
    EXPECT_EQ(got, want);
}

TEST(Keyboard, TheMenuKeysInTheFindListOpenTheRowMenuAtTheSelectedRow) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    bool shown = false;
    POINT at{}, want{};
    organizer.script = [&](ScriptedOrganizer& o) {
        CDlgFind& find = o.GetFindDialog();
        find.SetSearchText(u"BBC", CDlgFind::kSourceToolbar);  // the default page's "BBC News"
        CXListCtrlU& list = find.list();
        ASSERT_GE(list.RowCount(), 1);
        LVITEMW item{};
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        list.Send(LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        SetFocus(list.hwnd());
        RECT r{};
        r.left = LVIR_LABEL;
        list.Send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        want = POINT{r.left, r.bottom};
        ClientToScreen(list.hwnd(), &want);
        shown = MenuOnKey(at, VK_F10, true, WM_SYSKEYDOWN);
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Near(at, want)) << at.x << "," << at.y << " for " << want.x << "," << want.y;
}

// Keys waiting for the panel's keyboard loop, as the user types them once it runs.
void QueueKeys(HWND window, std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) {
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    }
}

TEST(Keyboard, APanelMovedAndSizedByKeyboardIsSavedAndEscapePutsItBack) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    Rect before, moved, sized, escaped, undone;
    bool oneStep = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        CXGroupWnd* panel = o.GetPages().CurrentPage()->Panel(2);  // at 15,15, 360 x 630
        CXDocPanel& doc = panel->panel();
        before = doc.rect;
        // Escape: back where it was, and nothing to take back.
        const size_t steps = o.GetDocument().undo().StepCount();
        QueueKeys(panel->hwnd(), {VK_RIGHT, VK_DOWN, VK_ESCAPE});
        panel->PlaceByKeyboard(false);
        escaped = doc.rect;
        const RECT shown = o.GetPages().CurrentPage()->PanelRect(panel);
        EXPECT_EQ(shown.left, before.left);
        EXPECT_EQ(o.GetDocument().undo().StepCount(), steps);
        // Two grid steps right, one down, kept with Enter.
        QueueKeys(panel->hwnd(), {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN});
        panel->PlaceByKeyboard(false);
        moved = doc.rect;
        QueueKeys(panel->hwnd(), {VK_LEFT, VK_UP, VK_RETURN});
        panel->PlaceByKeyboard(true);
        sized = doc.rect;
        // Each is one step: two undos put the panel back.
        oneStep = o.GetDocument().undo().StepCount() == steps + 2;
        o.GetDocument().undo().Undo();
        o.GetDocument().undo().Undo();
        undone = o.GetDocument().Page(0)->panels[2]->rect;
        o.GetDocument().undo().Redo();
        o.GetDocument().undo().Redo();
    };
    organizer.RunModal(nullptr);
    EXPECT_EQ(escaped, before);
    EXPECT_EQ(moved, (Rect{before.left + 30, before.top + 15, before.right + 30, before.bottom + 15}));
    EXPECT_EQ(sized, (Rect{moved.left, moved.top, moved.right - 15, moved.bottom - 15}));
    EXPECT_TRUE(oneStep);
    EXPECT_EQ(undone, before);
    // Saved when the window closed: x, y, width, height.
    Text page;
    ASSERT_TRUE(ReadTextFile(PageFilePath(0, folder.path()), page));
    EXPECT_NE(page.find(u"pos=45,30,345,615\r\n"), Text::npos) << Utf16ToUtf8(page);
}

}  // namespace
}  // namespace lc
