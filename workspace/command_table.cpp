/*
 * Keeps the commands of four context menus (item, panel, page and tab) as constant tables, and
 * converts key combinations to text and to the form the tables use. Each row joins an id, label,
 * key and image with small predicates and an action, all of which take the target the menu was
 * opened on, so the tables hold no state of their own. The predicates read the live tree, document
 * or sync state whenever they are called. Rows with id 0 have no text or action and only divide
 * groups, with a predicate where the group around them can vanish. Undo and redo are not run here
 * but posted as WM_COMMAND to the top-level window.
 */
#include "workspace/command_table.h"

#include "uikit/look.h"
#include "workspace/group_wnd.h"
#include "workspace/page_array.h"
#include "workspace/page_ctrl.h"

namespace lc {
namespace {

bool Held(int vk) {
    // GetKeyState sets the high bit of a SHORT while the key is down, which makes the value
    // negative; the low bit is only the toggle state and must not count.
    return GetKeyState(vk) < 0;
}

// ---- the item menu

bool IsLinkItem(const CXTreeNode* node) {
    // Runs before the tag is read, so a missing node or one without an item is simply not a link.
    if (!node || !node->HasItem()) return false;
    const uint32_t tag = node->ItemTag();
    // Everything that is neither a group nor a text note counts as a link, so a new tag becomes
    // one unless it is excluded here.
    return tag != TAG_GRP && tag != TAG_TXT;
}

bool OnLink(const CXItemTarget& t) {
    return IsLinkItem(t.node);
}

// The node under the menu must itself be a link, and the selection must hold more than one top
// entry: with one selected, size() is 1 and "Open All" stays hidden. The other selected entries
// are not tested for being links.
bool OnOneOfLinks(const CXItemTarget& t) {
    if (!IsLinkItem(t.node)) return false;
    std::vector<CXTreeNode*> tops;
    t.panel.tree().model().GetSelectedTops(tops);
    return tops.size() > 1;
}

// Narrower than OnLink. Since a link never has TAG_TXT, this and OnNote cannot both hold, so the
// two rows that share F3 are never both shown for one node.
bool OnSearchLink(const CXItemTarget& t) {
    return IsLinkItem(t.node) && t.node->Has(NF_PARAM);
}

bool OnNote(const CXItemTarget& t) {
    return t.node && t.node->ItemTag() == TAG_TXT;
}

// The node is null when the target is no item. The Add rows carry no such test, so their actions
// can receive a null node.
bool OnNode(const CXItemTarget& t) {
    return t.node != nullptr;
}

// The in-place edit behind three rows, with `kind` choosing the part edited: a parameter or a name
// starts fully selected, ready to be typed over, while a note's body does not.
void Edit(const CXItemTarget& t, bool selectAll, int kind) {
    t.panel.tree().BeginEdit(t.node, selectAll, kind);
}

// clang-format off
const CXCommand<CXItemTarget> kItemCommands[] = {
//   id                     text                       gesture         key                    image                 shown         enabled checked run
    {kCommandOpen,          "Open",                    "Double Click", {VK_RETURN},           kImageOpen,           OnLink,       nullptr, nullptr, [](const CXItemTarget& t) { t.panel.OpenItem(t.node); }},
    {kCommandOpenAll,       "Open All",                nullptr,        {},                    kImageOpenAll,        OnOneOfLinks, nullptr, nullptr, [](const CXItemTarget& t) { t.panel.OpenSelected(); }},
    {kCommandEditItem,      "Edit Properties",         nullptr,        {VK_RETURN, kKeyAlt},  kImageEdit,           OnLink,       nullptr, nullptr, [](const CXItemTarget& t) { t.panel.EditItemProperties(t.node); }},
    {kCommandEditParam,     "Edit Param",              nullptr,        {VK_F3},               kImageRename,         OnSearchLink, nullptr, nullptr, [](const CXItemTarget& t) { Edit(t, true, EK_PARAM); }},
    {0,                     nullptr,                   nullptr,        {},                    -1,                   OnLink,       nullptr, nullptr, nullptr},
    {kCommandEditText,      "Edit Text",               nullptr,        {VK_F3},               kImageRename,         OnNote,       nullptr, nullptr, [](const CXItemTarget& t) { Edit(t, false, EK_BODY); }},
    {0,                     nullptr,                   nullptr,        {},                    -1,                   OnNote,       nullptr, nullptr, nullptr},
    {kCommandAddGroup,      "Add Group",               nullptr,        {},                    kImageFolder,         nullptr,      nullptr, nullptr, [](const CXItemTarget& t) { t.panel.AddGroup(t.node); }},
    {kCommandAddText,       "Add Text",                nullptr,        {},                    kImageText,           nullptr,      nullptr, nullptr, [](const CXItemTarget& t) { t.panel.AddText(t.node); }},
    {kCommandAddWebLink,    "Add Internet Shortcut",   nullptr,        {},                    kImageWebShortcut,    nullptr,      nullptr, nullptr, [](const CXItemTarget& t) { t.panel.AddWebLink(t.node); }},
    {kCommandAddFileLink,   "Add File Shortcut",       nullptr,        {},                    kImageFileShortcut,   nullptr,      nullptr, nullptr, [](const CXItemTarget& t) { t.panel.AddFileLink(t.node, false); }},
    {kCommandAddFolderLink, "Add Folder Shortcut",     nullptr,        {},                    kImageFolderShortcut, nullptr,      nullptr, nullptr, [](const CXItemTarget& t) { t.panel.AddFileLink(t.node, true); }},
    {0,                     nullptr,                   nullptr,        {},                    -1,                   OnNode,       nullptr, nullptr, nullptr},
    {kCommandRenameItem,    "Rename",                  nullptr,        {VK_F2},               kImageRename,         OnNode,       nullptr, nullptr, [](const CXItemTarget& t) { Edit(t, true, EK_NAME); }},
    {kCommandDeleteItems,   "Delete Selected Item(s)", nullptr,        {VK_DELETE},           kImageDelete,         OnNode,       nullptr, nullptr, [](const CXItemTarget& t) { t.panel.DeleteSelected(); }},
};
// clang-format on

// ---- the panel's menu

bool PanelEditMode(const CXPanelTarget& t) {
    // Used in the enabled column, not the shown one: Move and Size stay in the menu outside edit
    // mode but cannot be chosen.
    return t.panel.editMode();
}

bool PanelCanUndo(const CXPanelTarget& t) {
    // Asks the undo history of the whole document, not one kept by the panel, so the step undone
    // may concern something else.
    return t.panel.panel().document().undo().CanUndo();
}

bool PanelCanRedo(const CXPanelTarget& t) {
    return t.panel.panel().document().undo().CanRedo();
}

// clang-format off
const CXCommand<CXPanelTarget> kPanelCommands[] = {
//   id                   text               gesture         key               image          shown    enabled        checked  run
    {kCommandRenamePanel, "Rename",          "Double Click", {},               kImageRename,  nullptr, nullptr,       nullptr, [](const CXPanelTarget& t) { t.panel.BeginRename(); }},
    {kCommandEditPanel,   "Edit Properties", nullptr,        {},               kImageEdit,    nullptr, nullptr,       nullptr, [](const CXPanelTarget& t) { t.panel.EditProperties(); }},
    {kCommandDeletePanel, "Delete Window",   nullptr,        {},               kImageDelete,  nullptr, nullptr,       nullptr, [](const CXPanelTarget& t) { t.panel.RequestDelete(true); }},
    // Moving and sizing from the keyboard, where the mouse drags the caption and the frame.
    {0,                   nullptr,           nullptr,        {},               -1,            nullptr, nullptr,       nullptr, nullptr},
    {kCommandMovePanel,   "Move",            nullptr,        {},               -1,            nullptr, PanelEditMode, nullptr, [](const CXPanelTarget& t) { t.panel.PlaceByKeyboard(false); }},
    {kCommandSizePanel,   "Size",            nullptr,        {},               -1,            nullptr, PanelEditMode, nullptr, [](const CXPanelTarget& t) { t.panel.PlaceByKeyboard(true); }},
    {0,                   nullptr,           nullptr,        {},               -1,            nullptr, nullptr,       nullptr, nullptr},
    {kCommandUndo,        "Undo",            nullptr,        {'Z', kKeyCtrl},  -1,            nullptr, PanelCanUndo,  nullptr, [](const CXPanelTarget& t) { PostToMainWindow(t.panel.hwnd(), kCommandUndo); }},
    {kCommandRedo,        "Redo",            nullptr,        {'Y', kKeyCtrl},  -1,            nullptr, PanelCanRedo,  nullptr, [](const CXPanelTarget& t) { PostToMainWindow(t.panel.hwnd(), kCommandRedo); }},
};
// clang-format on

// ---- the page's menu

bool PageEditMode(const CXPageTarget& t) {
    return t.page.EditMode();
}

bool PageHasOwner(const CXPageTarget& t) {
    // Hides the undo and redo rows together with the divider above them, so a page without an
    // owner has no stray line at the end of its menu.
    return t.page.owner() != nullptr;
}

bool PageCanUndo(const CXPageTarget& t) {
    // The owner is the only way to the document here and may be null, so it is tested first; the
    // predicate does not rely on PageHasOwner having been asked before.
    return t.page.owner() && t.page.owner()->Commands().document().undo().CanUndo();
}

bool PageCanRedo(const CXPageTarget& t) {
    return t.page.owner() && t.page.owner()->Commands().document().undo().CanRedo();
}

// clang-format off
const CXCommand<CXPageTarget> kPageCommands[] = {
//   id                      text               gesture  key               image         shown         enabled       checked  run
    {kCommandAddPanel,       "Add Window",      nullptr, {'W', kKeyCtrl},  kImageWindow, nullptr,      PageEditMode, nullptr, [](const CXPageTarget& t) { t.page.AddPanelWithDialog(t.point); }},
    {kCommandPageProperties, "Page Properties", nullptr, {},               kImageEdit,   nullptr,      nullptr,      nullptr, [](const CXPageTarget& t) { t.page.EditProperties(); }},
    {0,                      nullptr,           nullptr, {},               -1,           PageHasOwner, nullptr,      nullptr, nullptr},
    {kCommandUndo,           "Undo",            nullptr, {'Z', kKeyCtrl},  -1,           PageHasOwner, PageCanUndo,  nullptr, [](const CXPageTarget& t) { PostToMainWindow(t.page.hwnd(), kCommandUndo); }},
    {kCommandRedo,           "Redo",            nullptr, {'Y', kKeyCtrl},  -1,           PageHasOwner, PageCanRedo,  nullptr, [](const CXPageTarget& t) { PostToMainWindow(t.page.hwnd(), kCommandRedo); }},
};
// clang-format on

// ---- a tab's menu

bool OnPage(const CXTabTarget& t) {
    // The sign is tested first so that a negative index, meaning no tab, never reaches the
    // document's look-up; an index without a page fails as well.
    return t.index >= 0 && t.pages.document().Page(t.index);
}

bool OnPageOfMany(const CXTabTarget& t) {
    // With a single page the count is 1 and "Delete Page" is disabled, so this command cannot be
    // used to remove the last page.
    return OnPage(t) && t.pages.document().PageCount() > 1;
}

bool SyncSet(const CXTabTarget& t) {
    // Guards the divider above the sync rows and must stay the union of SyncIdle and SyncRuns.
    // Available and idle shows "Sync now"; running shows "Stop sync", even if sync is no longer
    // available; neither hides all three rows.
    return t.pages.SyncAvailable() || t.pages.SyncRunning();
}

bool SyncIdle(const CXTabTarget& t) {
    return t.pages.SyncAvailable() && !t.pages.SyncRunning();
}

bool SyncRuns(const CXTabTarget& t) {
    return t.pages.SyncRunning();
}

// clang-format off
const CXCommand<CXTabTarget> kTabCommands[] = {
//   id                  text           gesture         key               image          shown    enabled       checked  run
    {kCommandRenamePage, "Rename Page", "Double Click", {},               kImageRename,  nullptr, OnPage,       nullptr, [](const CXTabTarget& t) { t.pages.SelectPage(t.index); t.pages.RenamePageInPlace(t.index); }},
    {kCommandEditPage,   "Edit Properties", nullptr,    {},               kImageEdit,    nullptr, OnPage,       nullptr, [](const CXTabTarget& t) { t.pages.EditPage(t.index); }},
    {kCommandAddPage,    "Add Page",    nullptr,        {'T', kKeyCtrl},  kImageAddPage, nullptr, nullptr,      nullptr, [](const CXTabTarget& t) { t.pages.AddPageWithDialog(); }},
    {kCommandDeletePage, "Delete Page", nullptr,        {},               kImageDelete,  nullptr, OnPageOfMany, nullptr, [](const CXTabTarget& t) { t.pages.AskDeletePage(t.index); }},
    {0,                  nullptr,       nullptr,        {},               -1,            SyncSet, nullptr,      nullptr, nullptr},
    {kCommandSyncNow,    "Sync now",    nullptr,        {},               -1,            SyncIdle, nullptr,     nullptr, [](const CXTabTarget& t) { t.pages.SyncNow(); }},
    {kCommandStopSync,   "Stop sync",   nullptr,        {},               -1,            SyncRuns, nullptr,     nullptr, [](const CXTabTarget& t) { t.pages.StopSync(); }},
};
// clang-format on

}  // namespace

// Modifiers come in the fixed order Ctrl, Shift, Alt, so {VK_RETURN, kKeyAlt} reads "Alt+Enter"
// and {'Z', kKeyCtrl} reads "Ctrl+Z".
std::string KeyName(CXKey key) {
    // A row without a key gets an empty name rather than "?", even if modifiers are set.
    if (key.vk == 0) return std::string();
    std::string name;
    if (key.mods & kKeyCtrl) name += "Ctrl+";
    if (key.mods & kKeyShift) name += "Shift+";
    if (key.mods & kKeyAlt) name += "Alt+";
    switch (key.vk) {
        case VK_RETURN: return name + "Enter";
        case VK_DELETE: return name + "Del";
        case VK_TAB: return name + "Tab";
        case VK_ESCAPE: return name + "Esc";
        case VK_SPACE: return name + "Space";
    }
    // The function key codes are consecutive, so VK_F3 - VK_F1 + 1 gives 3 and the name "F3".
    if (key.vk >= VK_F1 && key.vk <= VK_F24) return name + "F" + std::to_string(key.vk - VK_F1 + 1);
    // Virtual-key codes of the top-row digits and the letters equal their ASCII characters, so the
    // code is the text. Numeric keypad digits have other codes and fall through to "?".
    if ((key.vk >= '0' && key.vk <= '9') || (key.vk >= 'A' && key.vk <= 'Z')) return name + char(key.vk);
    return name + "?";
}

// Call it while handling the key message: GetKeyState follows the messages this thread has taken
// from its queue, so the modifiers match that key press and not a later moment. Ctrl+Z gives {'Z',
// kKeyCtrl}, the same pair as in the undo rows.
CXKey KeyPressed(unsigned vk) {
    unsigned mods = 0;
    if (Held(VK_CONTROL)) mods |= kKeyCtrl;
    if (Held(VK_SHIFT)) mods |= kKeyShift;
    if (Held(VK_MENU)) mods |= kKeyAlt;
    return CXKey{vk, mods};
}

CXCommandTable<CXItemTarget> ItemCommands() {
    // The array has static storage, so whatever the returned table refers to lasts as long as the
    // program; the same holds for the three functions below.
    return kItemCommands;
}

CXCommandTable<CXPanelTarget> PanelCommands() {
    return kPanelCommands;
}

CXCommandTable<CXPageTarget> PageCommands() {
    return kPageCommands;
}

CXCommandTable<CXTabTarget> TabCommands() {
    return kTabCommands;
}

void PostToMainWindow(HWND inside, int command) {
    // Posting returns at once, so the command runs only after the menu action has finished.
    // GA_ROOT follows parents, not owners, up to the top-level window. A zero high word and a zero
    // lParam mark the command as coming from a menu, and with no control handle ReflectTarget
    // finds nothing to reflect to.
    PostMessageW(GetAncestor(inside, GA_ROOT), WM_COMMAND, command, 0);
}

}  // namespace lc
