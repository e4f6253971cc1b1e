// The tables of commands against the program: every row shows in its menu or on its button as the
// row says, a key shown in a menu is the key that runs the same command, the tree's own edit keys
// start the edit the menu entry names, and the manual's tables of keys list what the tables bind.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "app/main_commands.h"
#include "dialogs/find_dlg.h"
#include "tests/win/workspace_fixture.h"
#include "uikit/kit.h"

namespace lc {
namespace {

using test::Workspace;

}  // namespace

// Keys in failure messages as the menus name them.
void PrintTo(const CXKey& key, std::ostream* out) {
    *out << (key.vk ? KeyName(key) : std::string("no key"));
}

namespace {

// The ids of a menu's entries, separators left out.
std::set<int> Ids(const CXMenu& menu) {
    std::set<int> ids;
    for (const CXMenuEntry& e : menu.entries()) {
        if (e.id != -1) ids.insert(e.id);
    }
    return ids;
}

template <class T>
std::set<int> Ids(CXCommandTable<T> table) {
    std::set<int> ids;
    for (const CXCommand<T>& row : table) {
        if (row.id != 0) ids.insert(row.id);
    }
    return ids;
}

// Every entry of the menu is its row: the text with the gesture and key, the image, the state.
template <class T>
void ExpectRows(const CXMenu& menu, CXCommandTable<T> table, const T& target, const char* where) {
    for (const CXMenuEntry& e : menu.entries()) {
        if (e.id == -1) continue;
        const CXCommand<T>* row = nullptr;
        for (const CXCommand<T>& r : table) {
            if (r.id == e.id && IsShown(r, target)) row = &r;
        }
        ASSERT_NE(row, nullptr) << where << ": " << e.text;
        EXPECT_EQ(e.text, MenuText(*row)) << where;
        EXPECT_EQ(e.image, row->image) << where << ": " << e.text;
        EXPECT_EQ(e.enabled, IsEnabled(*row, target)) << where << ": " << e.text;
    }
}

// With a second page, so that the tab menu can delete one.
struct Panel : test::OnePanel {
    Panel() { ws->AppendPage(u"Other", CXPageArrayCtrl::kDefaultColour); }
};

TEST(CommandTable, EveryRowShowsInItsMenuOrOnItsButtonAsTheRowSays) {
    Panel f;
    CXTreeNode* search = f.Add(u"Search", std::make_unique<CXObjWeb>(Text(u"https://s.example/?q=$param$")));
    CXTreeNode* file = f.Add(u"Notes.txt", std::make_unique<CXObjFile>(Text(u"C:\\Notes.txt")));
    CXTreeNode* note = f.Add(u"Memo", std::make_unique<CXObjText>(40, Text(u"milk")));

    // The item menu over the kinds of item: between them, every row.
    std::set<int> seen;
    f.m().SelectOnly(search, false);
    f.m().SetCurrent(file, true);
    for (CXTreeNode* node : {search, note, static_cast<CXTreeNode*>(nullptr)}) {
        CXMenu menu;
        f.panel->BuildItemMenu(node, menu);
        ExpectRows(menu, ItemCommands(), CXItemTarget{*f.panel, node}, "item menu");
        const std::set<int> ids = Ids(menu);
        seen.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(seen, Ids(ItemCommands()));

    CXMenu panelMenu;
    f.panel->BuildPanelMenu(panelMenu);
    ExpectRows(panelMenu, PanelCommands(), CXPanelTarget{*f.panel}, "panel menu");
    EXPECT_EQ(Ids(panelMenu), Ids(PanelCommands()));

    CXMenu pageMenu;
    f.page->BuildPageMenu(pageMenu);
    ExpectRows(pageMenu, PageCommands(), CXPageTarget{*f.page, POINT{}}, "page menu");
    EXPECT_EQ(Ids(pageMenu), Ids(PageCommands()));

    // "Sync now" while no sync runs, "Stop sync" while one does: between them, every row.
    f.ws->SetSyncCommand([] { return true; }, [] {});
    bool running = false;
    f.ws->SetStopSyncCommand([&] { return running; }, [] {});
    std::set<int> tabIds;
    for (const bool runs : {false, true}) {
        running = runs;
        CXMenu tabMenu;
        f.ws->BuildTabMenu(0, tabMenu);
        ExpectRows(tabMenu, TabCommands(), CXTabTarget{*f.ws, 0}, "tab menu");
        const std::set<int> ids = Ids(tabMenu);
        EXPECT_EQ(ids.count(kCommandSyncNow), runs ? 0u : 1u);
        EXPECT_EQ(ids.count(kCommandStopSync), runs ? 1u : 0u);
        tabIds.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(tabIds, Ids(TabCommands()));

    // The toolbar's buttons in the table's order after the find box, each with its row's tip.
    CDlgToolbar& bar = f.ws->toolbar();
    int left = ChildRect(bar.hwnd(), IDC_TB_FIND_BOX).right;
    for (const auto& row : ToolbarCommands()) {
        const RECT r = ChildRect(bar.hwnd(), row.id);
        EXPECT_GT(r.left, left) << row.text;
        left = r.left;
        if (*row.text) {
            EXPECT_EQ(bar.TipTextAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}), Widen(row.text));
        }
    }
}

// Where a row of a menu shows a key, the key works where the keys of that menu's window are taken.
TEST(CommandTable, AKeyShownInAMenuRunsTheSameCommand) {
    auto mainKeyOf = [](int id) {
        for (const auto& row : MainCommands()) {
            if (row.id == id) return row.key;
        }
        return CXKey{};
    };
    auto expectBound = [&](int id, CXKey key, const char* text) {
        if (key.vk == 0) return;
        EXPECT_EQ(mainKeyOf(id), key) << text << " shows " << KeyName(key);
    };
    for (const auto& row : PanelCommands()) expectBound(row.id, row.key, row.text);
    for (const auto& row : PageCommands()) expectBound(row.id, row.key, row.text);
    for (const auto& row : TabCommands()) expectBound(row.id, row.key, row.text);
    for (const auto& row : TrayCommands()) expectBound(row.id, row.key, row.text);

    // No key of the main window does two things.
    std::map<std::string, int> keys;
    for (const auto& row : MainCommands()) {
        if (row.key.vk) {
            EXPECT_EQ(++keys[KeyName(row.key)], 1) << KeyName(row.key);
        }
    }

    // An id names one command wherever it stands.
    std::map<int, std::set<std::string>> texts;
    auto note = [&texts](int id, const char* text) {
        if (id != 0 && id != kCommandToggleWindow) texts[id].insert(text);
    };
    for (const auto& row : ItemCommands()) note(row.id, row.text);
    for (const auto& row : PanelCommands()) note(row.id, row.text);
    for (const auto& row : PageCommands()) note(row.id, row.text);
    for (const auto& row : TabCommands()) note(row.id, row.text);
    for (const auto& row : TrayCommands()) note(row.id, row.text);
    for (const auto& row : MainCommands()) note(row.id, row.text);
    for (const auto& row : ToolbarCommands()) note(row.id, row.text);
    for (const auto& row : FoundCommands()) note(row.id, row.text);
    for (const auto& [id, names] : texts) EXPECT_EQ(names.size(), 1u) << "id " << id;
}

// The item menu's keys are the tree's: Enter, Alt+Enter and Del come to the panel as requests and
// run the rows; F2 and F3 the tree takes itself and must start the edit the entry names.
TEST(CommandTable, TheTreesEditKeysStartTheEditTheirMenuEntriesName) {
    Panel f;
    CXTreeNode* search = f.Add(u"Search", std::make_unique<CXObjWeb>(Text(u"https://s.example/?q=$param$")));
    CXTreeNode* note = f.Add(u"Memo", std::make_unique<CXObjText>(40, Text(u"milk")));
    const std::map<int, int> kindOf = {
        {kCommandEditParam, EK_PARAM}, {kCommandEditText, EK_BODY}, {kCommandRenameItem, EK_NAME}};
    int tried = 0;
    for (const auto& row : ItemCommands()) {
        if (row.key.vk != VK_F2 && row.key.vk != VK_F3) continue;
        ASSERT_TRUE(kindOf.count(row.id)) << row.text;
        CXTreeNode* node = row.id == kCommandEditText ? note : search;
        ASSERT_TRUE(IsShown(row, CXItemTarget{*f.panel, node})) << row.text;
        f.m().SelectOnly(node, false);
        // Through the program's loop, as a typed key comes.
        PostMessageW(f.panel->tree().hwnd(), WM_KEYDOWN, row.key.vk, 0);
        test::PumpUntil([] { return Kit().editor().IsOpen(); });
        EXPECT_TRUE(Kit().editor().IsOpen()) << row.text;
        EXPECT_EQ(f.m().EditNode(), node) << row.text;
        EXPECT_EQ(f.m().EditKind(), kindOf.at(row.id)) << row.text;
        Kit().editor().Close(0);
        test::Pump();
        ++tried;
    }
    EXPECT_EQ(tried, 3);
}

// ---- the manual

Text ManualText() {
    std::string root = LC_TEST_DATA;
    root = root.substr(0, root.rfind("/tests/")) + "/resources/pack/help.mht";
    std::ifstream in("Z:" + root, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Widen(bytes.str());
}

// The keys of the manual's table under a heading: each cell of class "k", split at ", ".
std::set<Text> ManualKeys(const Text& manual, const Text& heading) {
    std::set<Text> keys;
    const size_t start = manual.find(u"<h3>" + heading + u"</h3>");
    if (start == Text::npos) return keys;
    const size_t end = manual.find(u"</table>", start);
    const Text open = u"<td class=\"k\">";
    for (size_t at = manual.find(open, start); at < end; at = manual.find(open, at + 1)) {
        const size_t from = at + open.size(), to = manual.find(u"</td>", from);
        Text cell = manual.substr(from, to - from);
        for (size_t comma; (comma = cell.find(u", ")) != Text::npos; cell.erase(0, comma + 2))
            keys.insert(cell.substr(0, comma));
        keys.insert(cell);
    }
    return keys;
}

template <class T>
std::set<Text> TableKeys(CXCommandTable<T> table) {
    std::set<Text> keys;
    for (const CXCommand<T>& row : table) {
        if (row.key.vk) keys.insert(Widen(KeyName(row.key)));
    }
    return keys;
}

TEST(CommandTable, TheManualsTablesOfKeysListWhatTheTablesBind) {
    const Text manual = ManualText();
    ASSERT_FALSE(manual.empty());
    // The main window: every key of its table, and besides them only the menu keys, which open
    // the menu of whatever has the focus.
    std::set<Text> main = ManualKeys(manual, u"Anywhere in the main window");
    for (const char16_t* menuKey : {u"Shift+F10", u"Menu key", u"Alt+Hyphen"})
        EXPECT_EQ(main.erase(menuKey), 1u);
    EXPECT_EQ(main, TableKeys(MainCommands()));
    // The tree: every key of the item commands (the manual lists its moving keys too).
    const std::set<Text> tree = ManualKeys(manual, u"In a window's tree");
    for (const Text& key : TableKeys(ItemCommands())) EXPECT_TRUE(tree.count(key)) << Narrow(key);
    // The find window's list: every key of its row menu.
    const std::set<Text> found = ManualKeys(manual, u"In the Find window");
    for (const Text& key : TableKeys(FoundCommands())) EXPECT_TRUE(found.count(key)) << Narrow(key);
}

}  // namespace
}  // namespace lc
