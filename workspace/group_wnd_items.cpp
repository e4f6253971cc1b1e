// The panel's item commands: the item menu, opening, adding, editing and deleting items, on the
// requests its tree posts (workspace/tree_notify.h).
#include "model/link_edit.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/menu_model.h"
#include "workspace/group_wnd.h"

namespace lc {
namespace {

// A null node or one without an item gives false, so BuildItemMenu can pass its node unchecked.
// Whatever is neither TAG_GRP nor TAG_TXT counts as a link, so a new tag would get the link
// commands of the menu without a change here.
bool IsLinkItem(const CXTreeNode* node) {
    if (!node || !node->HasItem()) return false;
    const uint32_t tag = node->ItemTag();
    return tag != TAG_GRP && tag != TAG_TXT;
}

bool IsNote(const CXTreeNode* node) {
    return node && node->ItemTag() == TAG_TXT;
}

}  // namespace

// A null node means that the menu belongs to the panel as a whole: only the five add commands are
// listed and the title is the panel's name. With a node, the commands for its sort come first and
// rename and delete last; a group gets no section of its own.
Text CXGroupWnd::BuildItemMenu(CXTreeNode* node, CXMenu& menu) {
    if (IsLinkItem(node)) {
        std::vector<CXTreeNode*> tops;
        tree_.model().GetSelectedTops(tops);
        menu.AddItem("Open\tDouble Click, Enter", kItemOpen, true, kImageOpen);
        // With a single selected top there is nothing that "Open" would not cover, so the extra
        // entry needs at least two.
        if (tops.size() > 1) menu.AddItem("Open All", kItemOpenAll, true, kImageOpenAll);
        menu.AddItem("Edit Properties\tAlt+Enter", kItemProperties, true, kImageEdit);
        if (node->Has(NF_PARAM)) menu.AddItem("Edit Param\tF3", kItemEditParam, true, kImageRename);
        menu.AddSeparator();
    } else if (IsNote(node)) {
        menu.AddItem("Edit Text\tF3", kItemEditText, true, kImageRename);
        menu.AddSeparator();
    }
    menu.AddItem("Add Group", kItemAddGroup, true, kImageFolder);
    menu.AddItem("Add Text", kItemAddText, true, kImageText);
    menu.AddItem("Add Internet Shortcut", kItemAddWebLink, true, kImageWebShortcut);
    menu.AddItem("Add File Shortcut", kItemAddFileLink, true, kImageFileShortcut);
    menu.AddItem("Add Folder Shortcut", kItemAddFolderLink, true, kImageFolderShortcut);
    if (node) {
        menu.AddSeparator();
        menu.AddItem("Rename\tF2", kItemRename, true, kImageRename);
        menu.AddItem("Delete Selected Item(s)\tDel", kItemDelete, true, kImageDelete);
    }
    return CutMenuTitle(node ? tree_.model().GetNodeText(node, TK_NAME) : panel_->name);
}

// BuildItemMenu decides what can be chosen and RunItemCommand carries it out; the node is checked
// in between, because it is used again after the menu closes.
void CXGroupWnd::ShowItemMenu(CXTreeNode* node) {
    CXMenu menu;
    menu.LoadImages();
    const Text title = BuildItemMenu(node, menu);
    const int command = ShowContextMenu(title, menu, hwnd());
    // The menu ran the program's messages: a node deleted meanwhile is not followed.
    if (command == 0 || (node && !TreeHoldsNode(tree_.model(), node))) return;
    RunItemCommand(command, node);
}

// The node may be null for the add commands. The edit and rename commands hand it on as it is and
// rely on BuildItemMenu listing them only for a node. "Open All" and delete ignore it and work on
// the selection.
void CXGroupWnd::RunItemCommand(int command, CXTreeNode* node) {
    switch (command) {
        case kItemOpen: OpenItem(node); break;
        case kItemOpenAll: OpenSelected(); break;
        case kItemProperties: EditItemProperties(node); break;
        case kItemEditParam: tree_.BeginEdit(node, true, EK_PARAM); break;
        case kItemEditText: tree_.BeginEdit(node, false, EK_BODY); break;
        case kItemAddGroup: AddGroup(node); break;
        case kItemAddText: AddText(node); break;
        case kItemAddWebLink: AddWebLink(node); break;
        case kItemAddFileLink: AddFileLink(node, false); break;
        case kItemAddFolderLink: AddFileLink(node, true); break;
        case kItemRename: tree_.BeginEdit(node, true, EK_NAME); break;
        case kItemDelete: DeleteSelected(); break;
    }
}

void CXGroupWnd::OpenItem(CXTreeNode* node) {
    Commands().Open(node);
}

void CXGroupWnd::OpenSelected() {
    Commands().OpenSelected(*panel_);
}

// The new group goes straight into name editing. A null result means that nothing was added, and
// then no editor opens.
CXTreeNode* CXGroupWnd::AddGroup(CXTreeNode* node) {
    CXTreeNode* added = Commands().AddGroup(*panel_, node);
    if (added) tree_.BeginEdit(added, true, EK_NAME);
    return added;
}

CXTreeNode* CXGroupWnd::AddText(CXTreeNode* node) {
    CXTreeNode* added = Commands().AddText(*panel_, node);
    if (added) tree_.BeginEdit(added, true, EK_NAME);
    return added;
}

void CXGroupWnd::AddWebLink(CXTreeNode* node) {
    Commands().AddLink(*panel_, node, EditDialogKind::kWebLink, false);
}

void CXGroupWnd::AddFileLink(CXTreeNode* node, bool folder) {
    Commands().AddLink(*panel_, node, EditDialogKind::kFileLink, folder);
}

void CXGroupWnd::EditItemProperties(CXTreeNode* node) {
    Commands().EditProperties(*panel_, node);
}

// A pending edit and the tooltip are put away before the command runs, because both may concern a
// node that is about to go.
void CXGroupWnd::DeleteSelected() {
    tree_.CancelPendingEdit();
    Kit().toolTip().Hide();
    Commands().DeleteSelected(*panel_);
}

// Notes are edited in place; other nodes with an item go to OpenItem. The point is only needed to
// tell a note's body from the rest of it.
void CXGroupWnd::OnItemDoubleClick(CXTreeNode* node, POINT point) {
    if (!node || !node->HasItem()) return;
    if (!IsNote(node)) {
        OpenItem(node);
        return;
    }
    const CXTreeHit hit = tree_.model().HitTest(Point{point.x, point.y});
    // The tree is tested again at the point, and if another node is found there now, no editor
    // opens.
    if (hit.node != node) return;
    tree_.BeginEdit(node, false, hit.part == HT_BODY ? EK_BODY : EK_NAME);
}

// Enter and Delete are compared without modifiers: Alt+Enter arrives as VK_RETURN with kTreeKeyAlt
// set, so it does not match the first test. Enter acts on the current node, Delete on the whole
// selection.
void CXGroupWnd::OnItemKey(int key) {
    CXTreeNode* current = tree_.model().CurrentNode();
    if (key == VK_RETURN) {
        OpenItem(current);
    } else if (key == (VK_RETURN | kTreeKeyAlt)) {
        EditItemProperties(current);
    } else if (key == VK_DELETE) {
        DeleteSelected();
    }
}

}  // namespace lc
