// The find dialog under real messages: the toolbar's box and the dialog's edit mirroring each
// other, A-to-Z-only folding, one row per item, Open and Locate from the keyboard, the mouse and
// the row menu, rows whose item or panel is gone, the list following changes of the workspace, a
// keyword launch from the dialog's edit, and the dialog's place.
// The test server first: its socket header must come before the system header.
#include "tests/win/support/http_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/config_model.h"
#include "dialogs/find_dlg.h"
#include "kit_host.h"
#include "model/item.h"
#include "model/tree_model.h"
#include "resources/dialogs_ids.h"
#include "tests/win/dialog_script.h"
#include "uikit/menu.h"
#include "win/message_loop.h"

namespace lc {
namespace {

using test::PumpUntil;
using test::TypeInto;

// Fixed sizes, so that the trees need no real font: three characters are 18 pixels wide in any
// environment.
class Metrics : public CXTextMetrics {
public:
    int FontHeight() const override { return 13; }
    int TextWidth(TextView text) const override { return int(text.size()) * 6; }
};

// Pages of panels over real trees; every freed node is reported to the find dialog, as the panels
// do. The toolbar's box is a text.
class Workspace : public CXFindHost {
public:
    struct Panel : CXTreeOwner {
        Panel(Text name, CDlgFind* const& dialog) : name(std::move(name)), dialog(dialog) {
            tree.SetClientRect(Rect{0, 0, 200, 400});
        }
        // Keeps the dialog informed of nodes about to be freed. The pointer is null before the
        // dialog is attached and after the fixture detaches it, and then nothing is reported.
        void OnNodeDeleting(CXTreeNode* node) override {
            if (dialog) dialog->OnNodeDeleting(node);
        }
        CXTreeNode* Add(const char16_t* text, std::unique_ptr<CXObject> item, CXTreeNode* parent = nullptr) {
            CXTreeNode* n = tree.AppendNode(parent ? parent : tree.Root(), text);
            tree.BindItem(n, std::move(item));
            return n;
        }
        Text name;
        // A reference to the workspace's pointer, not a copy of it: panels are added before the
        // dialog is attached and must still see it later. It also means that the workspace must
        // stay where it is while panels exist.
        CDlgFind* const& dialog;  // the workspace's find dialog while there is one
        // Must stay above the tree, which is constructed with it; members are initialised in the
        // order of their declaration and destroyed in reverse.
        Metrics metrics;
        CXTreeModel tree{metrics, nullptr, this};
    };
    struct Page {
        Text text;
        // Held by pointer, so a panel keeps its address when the vectors grow. References returned
        // by AddPanel and the tree pointers handed to the dialog depend on that.
        std::vector<std::unique_ptr<Panel>> panels;
    };

    // Creates the pages up to the given index as needed: index 1 in an empty workspace makes "Page
    // 1" and "Page 2", and the panel goes into the second.
    Panel& AddPanel(int page, const char16_t* name) {
        while (int(pages.size()) <= page) pages.push_back({u"Page " + FromInt(int(pages.size()) + 1), {}});
        pages[size_t(page)].panels.push_back(std::make_unique<Panel>(name, findDialog));
        return *pages[size_t(page)].panels.back();
    }

    int PageCount() const override { return int(pages.size()); }
    Text PageText(int page) const override { return pages[size_t(page)].text; }
    int PanelCount(int page) const override { return int(pages[size_t(page)].panels.size()); }
    CXFindPanel PanelAt(int page, int index) const override {
        Panel& p = *pages[size_t(page)].panels[size_t(index)];
        return {nullptr, p.name, &p.tree};
    }
    void OpenNode(const CXFindPanel& panel, CXTreeNode* node) override {
        opened.push_back(panel.tree->GetNodeText(node, TK_NAME));
    }
    void OpenTarget(const Text& target) override { launched.push_back(target); }
    void SelectPage(int page) override { selectedPage = page; }
    bool DeleteNode(const CXFindPanel& panel, CXTreeNode* node) override {
        deleted.push_back(panel.tree->GetNodeText(node, TK_NAME));
        panel.tree->DeleteNode(node);
        return true;
    }
    void RevealNode(const CXFindPanel& panel, CXTreeNode* node) override {
        revealed = node;
        panel.tree->SelectOnly(node, true);
    }
    Text ToolbarText() const override { return toolbar; }
    void SetToolbarText(const Text& text) override { toolbar = text; }
    void RefreshToolbarButtons() override { ++refreshes; }

    std::vector<Page> pages;
    CDlgFind* findDialog = nullptr;
    Text toolbar;
    int refreshes = 0;
    std::vector<Text> opened, deleted, launched;
    // -1 means that no page has been selected yet, which is how a test sees that a Locate did
    // nothing.
    int selectedPage = -1;
    CXTreeNode* revealed = nullptr;
};

std::unique_ptr<CXObject> Web(const char16_t* target) {
    return std::make_unique<CXObjWeb>(Text(target));
}
std::unique_ptr<CXObject> Folder(const char16_t* target) {
    return std::make_unique<CXObjFolder>(Text(target));
}

class FindDialog : public ::testing::Test {
protected:
    void SetUp() override {
        Workspace::Panel& links = ws.AddPanel(0, u"Links");
        links.Add(u"abc news", Web(u"https://news.example/"));
        links.Add(u"Docs", Folder(u"C:\\Docs\\"));
        group = links.Add(u"Tools", std::make_unique<CXObjGroup>());
        links.Add(u"xAbCx", Web(u"https://x.example/"), group);
        Workspace::Panel& more = ws.AddPanel(1, u"More");
        more.Add(u"Shop", Web(u"https://ABC.example/"));
        more.Add(u"\u00c9t\u00e9", Folder(u"C:\\summer\\"));
        more.Add(u"\u00e9t\u00e9", Folder(u"C:\\summer2\\"));
        more.Add(u"ab c", Web(u"https://spaced.example/"));
        ASSERT_TRUE(dialog.Create(owner));
        dialog.SetHost(&ws);
        // Attached last, when the panels are filled; from here on each freed node is reported to
        // the dialog.
        ws.findDialog = &dialog;
    }
    // The dialog goes before the workspace.
    ~FindDialog() override { ws.findDialog = nullptr; }

    std::vector<Text> Column(int column) {
        std::vector<Text> out;
        for (int i = 0; i < dialog.list().RowCount(); ++i)
            out.push_back(dialog.list().CellText(i, column));
        return out;
    }
    Text ResultLine() { return test::TextOf(GetDlgItem(dialog.hwnd(), IDC_FD_RESULT)); }
    int RowOf(const char16_t* name) {
        for (int i = 0; i < dialog.list().RowCount(); ++i)
            if (dialog.list().CellText(i, 0) == name) return i;
        return -1;
    }
    void SelectRow(int row) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        dialog.list().Send(LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    }
    RECT RowRect(int row) {
        RECT r{};
        r.left = LVIR_LABEL;
        dialog.list().Send(LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // A key pressed in the list, through the program's own loop.
    void KeyInList(WPARAM key, bool ctrl) {
        SetFocus(dialog.list().hwnd());
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageW(dialog.list().hwnd(), WM_KEYDOWN, key, 1);
        PumpUntil([] { return false; }, 100);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    HWND owner = test::Host().hwnd();
    Workspace ws;
    CXTreeNode* group = nullptr;
    CDlgFind dialog;
};

TEST_F(FindDialog, TheToolbarsBoxShowsTheDialogAndListsEveryMixOfCase) {
    ASSERT_FALSE(dialog.IsShown());
    ASSERT_FALSE(IsWindowVisible(dialog.hwnd()));
    ws.toolbar = u"ABC";
    dialog.SetSearchText(u"ABC", CDlgFind::kSourceToolbar);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
    EXPECT_GE(ws.refreshes, 1) << "the Find button follows";
    EXPECT_EQ(dialog.EditText(), u"ABC");
    EXPECT_EQ(GetFocus(), dialog.editWindow());
    // Sorted by name, A to Z folded.
    EXPECT_EQ(Column(0), (std::vector<Text>{u"abc news", u"Shop", u"xAbCx"}));
    EXPECT_EQ(Column(1), (std::vector<Text>{u"Links", u"More", u"Links"}));
    EXPECT_EQ(Column(2), (std::vector<Text>{u"Page 1", u"Page 2", u"Page 1"}));
    EXPECT_EQ(Column(3),
              (std::vector<Text>{u"https://news.example/", u"https://ABC.example/", u"https://x.example/"}));
    EXPECT_EQ(dialog.list().RowImage(0), kIconWeb);
    EXPECT_EQ(ResultLine(), u"3 item(s) found");
}

TEST_F(FindDialog, TypingInTheDialogMirrorsIntoTheToolbarAndFoldsOnlyAToZ) {
    dialog.ShowFind(true);
    TypeInto(dialog.editWindow(), u"DOCS");
    ASSERT_TRUE(PumpUntil([&] { return ws.toolbar == u"DOCS"; }));
    EXPECT_EQ(dialog.lastSearch(), u"DOCS");
    EXPECT_EQ(Column(0), (std::vector<Text>{u"Docs"})) << "name and target both match: one row";
    EXPECT_EQ(ResultLine(), u"1 item(s) found");

    TypeInto(dialog.editWindow(), u"\u00c9");
    ASSERT_TRUE(PumpUntil([&] { return ws.toolbar == u"\u00c9"; }));
    // Only letters A to Z are folded, so the capital letter finds its own item and not the one
    // written with the small letter.
    EXPECT_EQ(Column(0), (std::vector<Text>{u"\u00c9t\u00e9"}));

    // An empty search lists nothing and clears the result line; it does not match everything.
    TypeInto(dialog.editWindow(), u"");
    ASSERT_TRUE(PumpUntil([&] { return ws.toolbar.empty(); }));
    EXPECT_EQ(dialog.list().RowCount(), 0);
    EXPECT_EQ(ResultLine(), u"");
    EXPECT_EQ(dialog.results().Count(), 0u);
}

TEST_F(FindDialog, EscapeHidesKeepingTheTextAndShowingAgainSearchesAgain) {
    dialog.SetSearchText(u"news", CDlgFind::kSourceToolbar);
    ASSERT_EQ(dialog.list().RowCount(), 1);
    // Showing the dialog has already refreshed the buttons, so the check below compares with the
    // count at this point.
    const int refreshes = ws.refreshes;
    PostMessageW(dialog.editWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(dialog.hwnd()); }));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_GT(ws.refreshes, refreshes);
    EXPECT_EQ(dialog.EditText(), u"news");

    // Ctrl+F while hidden shows it; the same text lists what was added meanwhile.
    ws.pages[1].panels[0]->Add(u"More news", Web(u"https://more.example/"));
    // No text is passed, so the dialog keeps the one it has. Being hidden, it searches again and
    // finds the item just added.
    dialog.SetSearchText(nullptr, CDlgFind::kSourceShow);
    EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
    EXPECT_EQ(Column(0), (std::vector<Text>{u"abc news", u"More news"}));

    // Ctrl+F while it is up changes nothing.
    ws.pages[1].panels[0]->Add(u"Late news", Web(u"https://late.example/"));
    dialog.SetSearchText(nullptr, CDlgFind::kSourceShow);
    // Still two rows: "Late news" would match, but a dialog that is already up does not search
    // again.
    EXPECT_EQ(dialog.list().RowCount(), 2);

    // Enter outside the list does not close it.
    PostMessageW(dialog.editWindow(), WM_KEYDOWN, VK_RETURN, 1);
    // Pumps for the full time, to give a wrong close the chance to happen before the window is
    // checked.
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
}

TEST_F(FindDialog, OpenByDoubleClickAndEnterLocateByCtrlEnter) {
    dialog.SetSearchText(u"x", CDlgFind::kSourceToolbar);
    // Every web item matches as well, because "example" in the targets contains an x, so the row
    // is looked up by name.
    const int row = RowOf(u"xAbCx");
    ASSERT_GE(row, 0);
    const RECT r = RowRect(row);
    test::DoubleClickAt(dialog.list().hwnd(), r.left + 10, (r.top + r.bottom) / 2);
    ASSERT_TRUE(PumpUntil([&] { return !ws.opened.empty(); }));
    EXPECT_EQ(ws.opened, (std::vector<Text>{u"xAbCx"}));
    EXPECT_EQ(dialog.list().SelectedRow(), row);

    // The double click left the row selected, and Enter acts on that selection; the count goes
    // from one to two.
    KeyInList(VK_RETURN, false);
    EXPECT_EQ(ws.opened.size(), 2u);

    // The item lies in a collapsed group, so finding the group expanded afterwards shows that
    // Locate opened the way to it.
    ASSERT_FALSE(group->IsExpanded());
    KeyInList(VK_RETURN, true);
    EXPECT_EQ(ws.selectedPage, 0);
    ASSERT_TRUE(ws.revealed);
    EXPECT_EQ(ws.revealed->text(), u"xAbCx");
    EXPECT_TRUE(group->IsExpanded()) << "revealed";
    EXPECT_TRUE(ws.revealed->IsSelected());
    EXPECT_FALSE(IsWindowVisible(dialog.hwnd())) << "a located item hides the dialog";
    // Unchanged, so Ctrl+Enter only locates and does not open the item as well.
    EXPECT_EQ(ws.opened.size(), 2u);
}

TEST_F(FindDialog, RowsOfDeletedItemsAndPanelsAreIgnored) {
    dialog.SetSearchText(u"e", CDlgFind::kSourceToolbar);
    const int rows = dialog.list().RowCount();
    ASSERT_GE(rows, 3);

    // The item of a row is deleted after the search.
    const int shop = RowOf(u"Shop");
    ASSERT_GE(shop, 0);
    SelectRow(shop);
    Workspace::Panel& more = *ws.pages[1].panels[0];
    // Shop was the first item added to this panel. Its row stays in the list and stays selected,
    // but the item behind it is gone.
    more.tree.DeleteNode(more.tree.Root()->firstChild);  // Shop
    KeyInList(VK_RETURN, false);
    KeyInList(VK_RETURN, true);
    EXPECT_TRUE(ws.opened.empty());
    EXPECT_EQ(ws.selectedPage, -1);
    EXPECT_TRUE(IsWindowVisible(dialog.hwnd())) << "a failed Locate leaves the dialog open";

    // The whole panel of a row goes, with its tree.
    const int news = RowOf(u"abc news");
    SelectRow(news);
    // Frees the panel together with its tree and all nodes in it, while rows that came from them
    // are still listed.
    ws.pages[0].panels.clear();
    KeyInList(VK_RETURN, false);
    KeyInList(VK_RETURN, true);
    EXPECT_TRUE(ws.opened.empty());
    EXPECT_EQ(ws.revealed, nullptr);
    EXPECT_EQ(dialog.list().RowCount(), rows) << "rows stay until the next search";

    // A row of a panel that is still there works as before.
    SelectRow(RowOf(u"ab c"));
    KeyInList(VK_RETURN, false);
    EXPECT_EQ(ws.opened, (std::vector<Text>{u"ab c"}));
}

TEST_F(FindDialog, TheRowMenuIsTitledWithTheCutNameAndOpensOnlyOverASelectedRow) {
    const Text longName = u"A very long name of an internet shortcut, sixty chars long!!";
    ASSERT_EQ(longName.size(), 60u);
    ws.pages[0].panels[0]->Add(longName.c_str(), Web(u"https://long.example/"));
    dialog.SetSearchText(u"long", CDlgFind::kSourceToolbar);
    ASSERT_EQ(dialog.list().RowCount(), 1);
    SelectRow(0);
    CXMenu menu;
    Text title;
    // Builds the menu without showing it, so title and entries can be checked before the mouse is
    // involved.
    dialog.BuildRowMenu(menu, title);
    // 46 characters of the name and the four of " ..." make a title of 50.
    EXPECT_EQ(title, longName.substr(0, 46) + u" ...");
    ASSERT_EQ(menu.entries().size(), 3u);
    EXPECT_EQ(menu.entries()[0].text, "Open\tDouble Click, Enter");
    EXPECT_EQ(menu.entries()[0].image, kImageOpen);
    EXPECT_EQ(menu.entries()[1].text, "Locate Item\tCtrl+Enter");
    EXPECT_EQ(menu.entries()[1].image, kImageFindShown);
    EXPECT_EQ(menu.entries()[2].text, "Delete\tDel");

    // A right click on the selected row shows the menu; its first entry opens the item.
    bool menuShown = false;
    int keysSent = 0;
    // An open menu runs its own loop and holds up the test, so a timer answers it from inside that
    // loop. It does nothing until a visible window of the system's menu class turns up.
    test::ThreadTimer answer(60, [&] {
        const HWND popup = FindWindowW(L"#32768", nullptr);
        if (!popup || !IsWindowVisible(popup)) return false;
        menuShown = true;
        // The menu loop reads the keys from the queue of its owner. Down moves on until "Open"
        // (below the title) is the highlighted entry: the pointer resting over the menu may have
        // moved the highlight meanwhile, so the menu itself is asked where it is.
        const HMENU shown = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        // Entries are asked for by position: the title is at 0, so "Open" is at 1.
        const bool onOpen = shown && (GetMenuState(shown, 1, MF_BYPOSITION) & MF_HILITE) != 0;
        const WPARAM key = onOpen ? VK_RETURN : VK_DOWN;
        PostMessageW(dialog.hwnd(), WM_KEYDOWN, key, 1);
        // The two top bits say that the key was down and is now being released, as in a real
        // key-up message.
        PostMessageW(dialog.hwnd(), WM_KEYUP, key, 0xC0000001);
        // The timer is finished once Enter has been posted, or after twelve tries, so that a menu
        // that never highlights the entry does not get keys without end.
        return onOpen || ++keysSent == 12;
    });
    const RECT r = RowRect(0);
    auto rightClick = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(dialog.list().hwnd(), &p);
        // Real button events land where the pointer is, so it is moved there first, in screen
        // coordinates.
        SetCursorPos(p.x, p.y);
        test::MouseButton(MOUSEEVENTF_RIGHTDOWN);
        test::MouseButton(MOUSEEVENTF_RIGHTUP);
    };
    // Below the rows there is no menu.
    rightClick(r.left + 10, r.bottom + 40);
    // Long enough for several ticks of the 60 ms timer, which would have noticed a menu.
    PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(menuShown);
    rightClick(r.left + 10, (r.top + r.bottom) / 2);
    ASSERT_TRUE(PumpUntil([&] { return !ws.opened.empty(); })) << "menu shown: " << menuShown;
    EXPECT_EQ(ws.opened, (std::vector<Text>{longName}));
}

TEST_F(FindDialog, PlacedCentredOnTheMainWindowOrWhereItWas) {
    WindowConfig config;
    dialog.PlaceFromSettings(config);
    EXPECT_FALSE(dialog.IsShown());
    RECT main{}, placed{};
    GetWindowRect(owner, &main);
    GetWindowRect(dialog.hwnd(), &placed);
    EXPECT_EQ(Width(placed), 550);
    EXPECT_EQ(Height(placed), 250);
    // Half of the spare width goes to the left side. For example, a main window 800 wide at 100
    // puts the dialog at 100 + 250 / 2 = 225.
    EXPECT_EQ(placed.left, main.left + (Width(main) - 550) / 2);
    EXPECT_EQ(placed.top, main.top + (Height(main) - 250) / 2);

    config.findOn = 1;
    config.findPos = {30, 40, 1030, 440};
    // Marks the stored place as one that was read from the settings, so it is used instead of
    // centring.
    config.findPosRead = true;
    dialog.PlaceFromSettings(config);
    EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
    WindowConfig stored;
    // Storing right after placing must give back the same rectangle and the shown state, so a save
    // and load does not move the dialog.
    dialog.StoreSettings(stored);
    EXPECT_EQ(stored.findOn, 1);
    EXPECT_EQ(stored.findPos, (Rect{30, 40, 1030, 440}));

    // The list fills the width below the edit; the name column takes what the others leave.
    RECT client{}, list{}, edit{};
    GetClientRect(dialog.hwnd(), &client);
    GetWindowRect(dialog.list().hwnd(), &list);
    GetWindowRect(dialog.editWindow(), &edit);
    // Both rectangles are in screen coordinates and are converted to the dialog's client area, so
    // they can be compared with it.
    MapWindowPoints(nullptr, dialog.hwnd(), reinterpret_cast<POINT*>(&list), 2);
    MapWindowPoints(nullptr, dialog.hwnd(), reinterpret_cast<POINT*>(&edit), 2);
    EXPECT_EQ(list.left, 0);
    EXPECT_EQ(list.right, client.right);
    EXPECT_EQ(list.top, edit.bottom + 5);
    EXPECT_EQ(list.bottom, client.bottom);
    RECT listClient{};
    GetClientRect(dialog.list().hwnd(), &listClient);
    // The other columns and a margin take 425 pixels. A list 980 wide, for example, leaves 555 for
    // the name.
    EXPECT_EQ(int(dialog.list().Send(LVM_GETCOLUMNWIDTH, 0)), listClient.right - 25 - 400);
    // Never narrower than 300 pixels.
    SetWindowPos(dialog.hwnd(), nullptr, 0, 0, 500, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // At this width the remainder would be below 100, so the lower limit applies instead.
    EXPECT_EQ(int(dialog.list().Send(LVM_GETCOLUMNWIDTH, 0)), 300);

    dialog.ShowFind(false);
    dialog.StoreSettings(stored);
    EXPECT_EQ(stored.findOn, 0);
}

TEST_F(FindDialog, LaterSearchesKeepTheSortColumnAndDirection) {
    dialog.SetSearchText(u"s", CDlgFind::kSourceToolbar);
    dialog.list().Sort(1, false);  // by window, descending, as two header clicks leave it
    dialog.SetSearchText(u"e", CDlgFind::kSourceToolbar);
    const std::vector<Text> windows = Column(1);
    ASSERT_GE(windows.size(), 2u);
    // Descending order by window name puts More before Links, which is the reverse of what a fresh
    // ascending sort would give.
    EXPECT_EQ(windows.front(), u"More");
    EXPECT_EQ(windows.back(), u"Links");
    EXPECT_EQ(dialog.list().sortColumn(), 1);
    EXPECT_FALSE(dialog.list().ascending());
}

TEST_F(FindDialog, DuplicatesListEachSetUnderItsTargetAndDeleteLeavesTheRest) {
    ws.pages[0].panels[0]->Add(u"abc again", Web(u"https://abc.example"));
    ws.pages[0].panels[0]->Add(u"Docs again", Folder(u"c:\\docs"));
    dialog.ShowFind(true);
    dialog.SetSearchText(u"abc", CDlgFind::kSourceToolbar);
    SendMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FD_DUPLICATES, BN_CLICKED),
                 LPARAM(GetDlgItem(dialog.hwnd(), IDC_FD_DUPLICATES)));
    EXPECT_EQ(dialog.mode(), CDlgFind::kModeDuplicates);
    // A line for each target as first stored, its copies under it with their panel and page.
    EXPECT_EQ(Column(0), (std::vector<Text>{u"C:\\Docs\\", u"Docs", u"Docs again", u"https://abc.example", u"abc again",
                                            u"Shop"}));
    EXPECT_EQ(Column(1), (std::vector<Text>{u"", u"Links", u"Links", u"", u"Links", u"More"}));
    EXPECT_EQ(Column(2), (std::vector<Text>{u"", u"Page 1", u"Page 1", u"", u"Page 1", u"Page 2"}));
    EXPECT_EQ(Column(3)[0], u"2 copies");
    EXPECT_EQ(ResultLine(), u"4 link(s) in 2 set(s) of duplicates");
    // Sorted the other way, or by another column, each set stays together under its line.
    dialog.list().Sort(0, false);
    EXPECT_EQ(Column(0), (std::vector<Text>{u"https://abc.example", u"Shop", u"abc again", u"C:\\Docs\\", u"Docs again",
                                            u"Docs"}));
    dialog.list().Sort(2, false);
    EXPECT_EQ(Column(2), (std::vector<Text>{u"", u"Page 1", u"Page 1", u"", u"Page 2", u"Page 1"}));
    dialog.list().Sort(0, true);
    // A set's line opens nothing.
    dialog.list().SelectOnly(0);
    EXPECT_FALSE(dialog.OpenSelected());

    // Deleted from the list, the item goes and its twin is no longer a duplicate.
    dialog.list().SelectOnly(RowOf(u"Shop"));
    KeyInList(VK_DELETE, false);
    ASSERT_TRUE(PumpUntil([&] { return !ws.deleted.empty(); }));
    EXPECT_EQ(ws.deleted, std::vector<Text>{u"Shop"});
    EXPECT_EQ(Column(0), (std::vector<Text>{u"C:\\Docs\\", u"Docs", u"Docs again"}));

    // Locate on a duplicate reveals it; typing a search lists the search again.
    SelectRow(RowOf(u"Docs again"));
    EXPECT_TRUE(dialog.LocateSelected());
    EXPECT_EQ(ws.selectedPage, 0);
    dialog.ShowFind(true);
    dialog.SetSearchText(u"abc", CDlgFind::kSourceToolbar);
    EXPECT_EQ(dialog.mode(), CDlgFind::kModeSearch);
    EXPECT_EQ(RowOf(u"abc again"), 0);
}

TEST_F(FindDialog, EnterInTheEditLaunchesAKeywordWhoseRowLeadsTheList) {
    ws.pages[1].panels[0]->Add(u"[g] Search", Web(u"https://s.example/?q=$param$"));
    dialog.ShowFind(true);
    const auto enterInEdit = [&](const char16_t* text) {
        TypeInto(dialog.editWindow(), text);
        ASSERT_TRUE(PumpUntil([&] { return dialog.lastSearch() == text; }));
        PostMessageW(dialog.editWindow(), WM_KEYDOWN, VK_RETURN, 1);
        PumpUntil([] { return false; }, 100);
    };
    enterInEdit(u"G cats");
    EXPECT_EQ(ws.launched, std::vector<Text>{u"https://s.example/?q=cats"});
    // The row of what Enter opens comes first, whatever the sort, saying so.
    ASSERT_GE(dialog.list().RowCount(), 1);
    EXPECT_EQ(Column(0).front(), u"Enter opens: [g] Search with \"cats\"");
    EXPECT_EQ(Column(3).front(), u"https://s.example/?q=cats");
    EXPECT_EQ(ResultLine(), u"0 item(s) found") << "it is no match of the search";
    dialog.list().Sort(0, false);
    EXPECT_EQ(Column(0).front(), u"Enter opens: [g] Search with \"cats\"");
    // Opened from the list, the row launches the same.
    SelectRow(0);
    KeyInList(VK_RETURN, false);
    EXPECT_EQ(ws.launched.size(), 2u);
    EXPECT_TRUE(ws.opened.empty());

    // Without words, or without a shortcut of the keyword, Enter does nothing and no row leads.
    for (const char16_t* text : {u"g", u"abc news"}) {
        enterInEdit(text);
        EXPECT_EQ(ws.launched.size(), 2u) << Narrow(text);
        EXPECT_TRUE(IsWindowVisible(dialog.hwnd()));
        for (const Text& name : Column(0)) EXPECT_NE(name.rfind(u"Enter opens", 0), 0u) << Narrow(name);
    }
    EXPECT_EQ(Column(0), std::vector<Text>{u"abc news"});
}

TEST_F(FindDialog, TheListFollowsChangesOfTheWorkspaceKeepingTheSelection) {
    dialog.SetSearchText(u"e", CDlgFind::kSourceToolbar);
    const int rows = dialog.list().RowCount();
    SelectRow(RowOf(u"Shop"));
    ws.pages[0].panels[0]->Add(u"Epic", Web(u"https://epic.example/"));
    Workspace::Panel& more = *ws.pages[1].panels[0];
    more.tree.DeleteNode(more.tree.Root()->firstChild->nextSibling);  // Été
    // Told while the change is under way, the dialog lists again once it is through, once.
    dialog.OnWorkspaceChanged();
    dialog.OnWorkspaceChanged();
    EXPECT_EQ(dialog.list().RowCount(), rows);
    ASSERT_TRUE(PumpUntil([&] { return RowOf(u"Epic") >= 0; }));
    EXPECT_EQ(dialog.list().RowCount(), rows);  // one in, one out
    EXPECT_LT(RowOf(u"\u00c9t\u00e9"), 0);
    ASSERT_GE(dialog.list().SelectedRow(), 0);
    EXPECT_EQ(Column(0)[size_t(dialog.list().SelectedRow())], u"Shop");
    EXPECT_EQ(ResultLine(), FromInt(rows) + u" item(s) found");
}

// Messages taken one at a time, so that the condition is looked at between any two of them.
bool PumpEachUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start >= timeoutMs) return done();
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchThreadMessage(msg);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// A key typed while the search for the one before is under way is handled before that search is
// through, and only the last text's results are listed.
TEST_F(FindDialog, TypingAtALargeWorkspaceKeepsTheWindowAnsweringAndListsTheLastText) {
    for (int p = 0; p < 20; ++p) {
        Workspace::Panel& panel = ws.AddPanel(2 + p / 5, (u"Big " + FromInt(p)).c_str());
        panel.tree.BeginUpdate();
        for (int i = 0; i < 2000; ++i) {
            const Text name = (i % 3 ? u"Entry " : u"Example ") + FromInt(p * 2000 + i);
            const Text target = u"https://site" + FromInt(i % 7) + u".example/" + FromInt(i);
            panel.Add(name.c_str(), Web(target.c_str()));
        }
        panel.tree.EndUpdate();
    }
    // 40,000 items in slices of a millisecond: the first letter's search takes many slices.
    dialog.SetSearchSlice(1, 64);
    dialog.ShowFind(true);
    const int listed = dialog.searchesListed();
    TypeInto(dialog.editWindow(), u"e");
    ASSERT_TRUE(PumpEachUntil([&] { return dialog.lastSearch() == u"e"; }));
    EXPECT_TRUE(dialog.SearchRunning());
    PostMessageW(dialog.editWindow(), WM_CHAR, 'x', 1);
    ASSERT_TRUE(PumpEachUntil([&] { return dialog.lastSearch() == u"ex"; }));
    EXPECT_EQ(dialog.searchesListed(), listed) << "the second key came before the first search was through";
    ASSERT_TRUE(PumpEachUntil([&] { return !dialog.SearchRunning(); }));
    EXPECT_EQ(dialog.searchesListed(), listed + 1) << "only the last text is listed";

    size_t expected = 0;
    std::vector<CXTreeNode*> found;
    for (auto& page : ws.pages)
        for (auto& panel : page.panels) {
            found.clear();
            panel->tree.FindNodes(u"ex", found);
            expected += found.size();
        }
    ASSERT_GT(expected, 10000u);
    EXPECT_EQ(dialog.list().RowCount(), int(expected));
    EXPECT_EQ(dialog.list().Send(LVM_GETITEMCOUNT), LRESULT(expected));
    EXPECT_EQ(ResultLine(), FromInt(expected) + u" item(s) found");
    // Sorted by name, whichever rows are asked for first.
    std::vector<Text> names;
    for (auto& page : ws.pages)
        for (auto& panel : page.panels) {
            found.clear();
            panel->tree.FindNodes(u"ex", found);
            for (CXTreeNode* n : found) names.push_back(panel->tree.GetNodeText(n, TK_NAME));
        }
    std::sort(names.begin(), names.end(), [](const Text& a, const Text& b) { return CompareNoCaseAZ(a, b) < 0; });
    for (int row : {0, 1, 2, 127, 128, 129, 5000, int(expected) - 1})
        EXPECT_EQ(CompareNoCaseAZ(dialog.list().CellText(row, 0), names[size_t(row)]), 0) << row;
}

class LinkCheck : public FindDialog {
protected:
    void SetUp() override {
        // Sockets must be started before a test creates its servers, so this comes first; TearDown
        // ends it again.
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa_), 0);
        FindDialog::SetUp();
        // Drops the usual items, so that only the links a test adds itself are counted. The
        // fixture's group pointer is no longer valid after this and must not be used in these
        // tests.
        ws.pages.clear();
    }
    void TearDown() override { WSACleanup(); }
    // The same button starts a check and stops a running one, so the effect depends on the state
    // at the time of the click.
    void ClickCheck() {
        SendMessageW(dialog.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FD_CHECK, BN_CLICKED),
                     LPARAM(GetDlgItem(dialog.hwnd(), IDC_FD_CHECK)));
    }
    Text CheckButtonText() { return test::TextOf(GetDlgItem(dialog.hwnd(), IDC_FD_CHECK)); }
    WSADATA wsa_{};
};

// Every address is asked on worker threads: the window goes on handling its messages meanwhile,
// and the failures come in as rows with what went wrong.
TEST_F(LinkCheck, ListsTheLinksThatFailWhileTheWindowKeepsAnswering) {
    using test::T;
    test::TestServer ok(test::Answer("200 OK", ""), false), missing(test::Answer("404 Not Found", ""), false),
        held("", true);
    Workspace::Panel& links = ws.AddPanel(0, u"Links");
    links.Add(u"fine", Web(T(ok.Url("/")).c_str()));
    links.Add(u"gone", Web(T(missing.Url("/gone")).c_str()));
    links.Add(u"refused", Web(T(test::RefusedUrl()).c_str()));
    CXTreeNode* group = links.Add(u"Slow ones", std::make_unique<CXObjGroup>());
    links.Add(u"silent", Web(T(held.Url("/")).c_str()), group);
    links.Add(u"folder", Folder(u"C:\\Docs\\"));
    dialog.ShowFind(true);

    dialog.StartLinkCheck(nullptr, {1500, 10});
    EXPECT_TRUE(dialog.LinkCheckRunning());
    EXPECT_EQ(CheckButtonText(), u"Stop");
    int answered = 0;
    test::ThreadTimer probe(20, [&] {
        if (dialog.LinkCheckRunning() && SendMessageW(dialog.hwnd(), WM_NULL, 0, 0) == 0) ++answered;
        return false;
    });
    ASSERT_TRUE(PumpUntil([&] { return !dialog.LinkCheckRunning(); }, 20000));
    EXPECT_GT(answered, 0);
    std::vector<Text> names = Column(0);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<Text>{u"gone", u"refused", u"silent"}));
    // The reason has a column of its own; the address is left whole.
    const std::vector<Text> addresses = Column(3), reasons = Column(CDlgFind::kReasonColumn);
    EXPECT_EQ(reasons[size_t(RowOf(u"gone"))], u"404 Not Found");
    EXPECT_EQ(reasons[size_t(RowOf(u"refused"))], u"connection refused");
    EXPECT_EQ(reasons[size_t(RowOf(u"silent"))], u"timed out");
    EXPECT_EQ(addresses[size_t(RowOf(u"gone"))], T(missing.Url("/gone")));
    EXPECT_GE(ListView_GetColumnWidth(dialog.list().hwnd(), CDlgFind::kReasonColumn), CDlgFind::kReasonWidth);
    EXPECT_EQ(ResultLine(), u"Checked 4 of 4 links, 3 failed");
    EXPECT_EQ(CheckButtonText(), u"Check links");

    SelectRow(RowOf(u"silent"));
    KeyInList(VK_DELETE, false);
    ASSERT_TRUE(PumpUntil([&] { return dialog.list().RowCount() == 2; }));
    EXPECT_EQ(ws.deleted, std::vector<Text>{u"silent"});
    // A search has no reasons to show.
    dialog.SetSearchText(u"gone", CDlgFind::kSourceToolbar);
    EXPECT_EQ(ListView_GetColumnWidth(dialog.list().hwnd(), CDlgFind::kReasonColumn), 0);
}

TEST_F(LinkCheck, StopEndsTheCheckAtOnce) {
    using test::T;
    // The server never answers, so the check is still running when the second click comes.
    test::TestServer held("", true);
    ws.AddPanel(0, u"Links").Add(u"silent", Web(T(held.Url("/")).c_str()));
    dialog.ShowFind(true);
    ClickCheck();
    ASSERT_TRUE(dialog.LinkCheckRunning());
    ClickCheck();
    // Checked without pumping: the click itself has to end the check, without waiting for the
    // request that is under way.
    EXPECT_FALSE(dialog.LinkCheckRunning());
    EXPECT_EQ(CheckButtonText(), u"Check links");
    // The unanswered link counts neither as checked nor as failed, so no row is listed for it.
    EXPECT_EQ(ResultLine(), u"Checked 0 of 1 links, stopped");
    EXPECT_EQ(dialog.list().RowCount(), 0);
}

}  // namespace
}  // namespace lc
