// The program's commands as tables. A row names one command: its id, its text in a menu, the mouse
// gesture and the key shown beside it, the key that runs it where the table is taken, its image,
// when it is in the menu, when it is enabled (and checked) and what it does on its target. The
// menus of the pages, tabs, panels and items, the main window's keys, the tray menu and the
// toolbar's buttons are all built and answered from such tables, so that what a menu shows is what
// its key does. The workspace's menus are here, the toolbar's buttons and the find list's menu
// beside their windows (ToolbarCommands, FoundCommands), the main window's keys and the tray menu
// in app/main_commands.h.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "resources/workspace_ids.h"
#include "uikit/menu.h"

namespace lc {

class CXGroupWnd;
class CXPageCtrl;
class CXPageArrayCtrl;
class CXTreeNode;

// Every command id of the program, one list: the toolbar's buttons are their dialog controls, the
// rest are sent as WM_COMMAND (the page's and the panel's Undo and Redo are posted to the main
// window, where no page or panel window is inside its handler).
enum CommandId : int {
    // The toolbar's.
    kCommandEditMode = IDC_TB_EDIT_MODE,
    kCommandGrid = IDC_TB_GRID,
    kCommandSettings = IDC_TB_SETTINGS,
    kCommandFind = IDC_TB_FIND,
    kCommandHelp = IDC_TB_HELP,
    kCommandAbout = IDC_TB_ABOUT,
    // The main window.
    kCommandAddPage = 2027,
    kCommandAddPanel = 2028,
    kCommandShowFind = 2029,
    kCommandNextPanel = 2030,
    kCommandPreviousPanel,
    kCommandNextPage,
    kCommandPreviousPage,
    kCommandNextPane,
    kCommandPreviousPane,
    kCommandUndo = 2101,
    kCommandRedo = 2102,
    // The tray menu.
    kCommandToggleWindow = 2110,
    kCommandSyncNow,
    kCommandExit,
    kCommandStopSync,
    // The page's tab.
    kCommandRenamePage = 2120,
    kCommandEditPage,
    kCommandDeletePage,
    // The page.
    kCommandPageProperties = 2130,
    // The panel.
    kCommandRenamePanel = 2140,
    kCommandEditPanel,
    kCommandDeletePanel,
    kCommandMovePanel,
    kCommandSizePanel,
    // The items of a panel's tree.
    kCommandOpen = 2150,
    kCommandOpenAll,
    kCommandEditItem,
    kCommandEditParam,
    kCommandEditText,
    kCommandAddGroup,
    kCommandAddText,
    kCommandAddWebLink,
    kCommandAddFileLink,
    kCommandAddFolderLink,
    kCommandRenameItem,
    kCommandDeleteItems,
    // A row of the find window's list.
    kCommandOpenFound = 2170,
    kCommandLocateFound,
    kCommandDeleteFound,
};

// A key with its modifiers as a table binds it; vk 0 is no key.
enum : unsigned { kKeyCtrl = 1, kKeyShift = 2, kKeyAlt = 4 };
struct CXKey {
    unsigned vk = 0;
    unsigned mods = 0;
    bool operator==(const CXKey&) const = default;
};

// The key as menus and the manual write it: "Ctrl+Shift+Tab", "Alt+Enter", "Del", "F6".
std::string KeyName(CXKey key);
// The key pressed now: `vk` with the modifiers held.
CXKey KeyPressed(unsigned vk);

// One command on a target T (the window, and what the command is for).
template <class T>
struct CXCommand {
    int id;                     // 0: a separator
    const char* text;           // in the menu, or the button's tip
    const char* gesture;        // the mouse's way to the same, shown before the key ("Double Click")
    CXKey key;                  // the key that runs it
    int image;                  // in the shared image strip; -1: none
    bool (*shown)(const T&);    // in the menu at this moment; nullptr: always
    bool (*enabled)(const T&);  // nullptr: always
    bool (*checked)(const T&);  // a switch that is on; nullptr: never
    void (*run)(const T&);
};

template <class T>
using CXCommandTable = std::span<const CXCommand<T>>;

// The menu's text of a row: the text, then after a TAB the gesture and the key.
template <class T>
std::string MenuText(const CXCommand<T>& row) {
    std::string shown = row.gesture ? row.gesture : "";
    const std::string key = KeyName(row.key);
    if (!key.empty()) shown += (shown.empty() ? "" : ", ") + key;
    return shown.empty() ? std::string(row.text) : std::string(row.text) + "\t" + shown;
}

template <class T>
bool IsShown(const CXCommand<T>& row, const T& target) {
    return !row.shown || row.shown(target);
}

template <class T>
bool IsEnabled(const CXCommand<T>& row, const T& target) {
    return !row.enabled || row.enabled(target);
}

template <class T>
bool IsChecked(const CXCommand<T>& row, const T& target) {
    return row.checked && row.checked(target);
}

// The rows shown for the target, in their order, as menu entries and separators.
template <class T>
void AddCommands(CXCommandTable<T> table, const T& target, CXMenu& menu) {
    for (const CXCommand<T>& row : table) {
        if (!IsShown(row, target)) continue;
        if (row.id == 0) {
            menu.AddSeparator();
        } else {
            menu.AddItem(MenuText(row), row.id, IsEnabled(row, target), row.image);
        }
    }
}

// The row of an id; nullptr when the table has none.
template <class T>
const CXCommand<T>* FindCommand(CXCommandTable<T> table, int id) {
    for (const CXCommand<T>& row : table) {
        if (id != 0 && row.id == id) return &row;
    }
    return nullptr;
}

// What a chosen menu entry or a WM_COMMAND does; false when the table has no such id.
template <class T>
bool RunCommand(CXCommandTable<T> table, int id, const T& target) {
    const CXCommand<T>* row = FindCommand(table, id);
    if (!row) return false;
    row->run(target);
    return true;
}

// What a key does: the first enabled row bound to it runs, whether its menu would show it or not.
// False when no row took the key.
template <class T>
bool RunKey(CXCommandTable<T> table, CXKey key, const T& target) {
    if (key.vk == 0) return false;
    for (const CXCommand<T>& row : table) {
        if (row.id != 0 && row.key == key && IsEnabled(row, target)) {
            row.run(target);
            return true;
        }
    }
    return false;
}

// ---- the workspace's tables

// An item of a panel's tree (none: the panel's empty space).
struct CXItemTarget {
    CXGroupWnd& panel;
    CXTreeNode* node;
};
// The item menu; its keys are the panel tree's (Enter, Alt+Enter and Del come as the tree's
// requests; F2 and F3 the tree takes itself, choosing the edit by the item).
CXCommandTable<CXItemTarget> ItemCommands();

struct CXPanelTarget {
    CXGroupWnd& panel;
};
// The panel's caption menu.
CXCommandTable<CXPanelTarget> PanelCommands();

struct CXPageTarget {
    CXPageCtrl& page;
    POINT point;  // where the menu was asked for, in the page's client coordinates
};
// The menu of a page's empty space.
CXCommandTable<CXPageTarget> PageCommands();

struct CXTabTarget {
    CXPageArrayCtrl& pages;
    int index;  // the tab's page; -2: the "+" tab or the strip beside the tabs
};
// A tab's menu.
CXCommandTable<CXTabTarget> TabCommands();

// Undo and Redo in a page's or a panel's menu: posted to the main window.
void PostToMainWindow(HWND inside, int command);

}  // namespace lc
