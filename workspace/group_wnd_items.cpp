// The panel's item commands: the item menu, opening, adding, editing and deleting items, on the
// requests its tree posts (workspace/tree_notify.h).
#include "model/link_edit.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/menu_model.h"
#include "workspace/group_wnd.h"

namespace lc {

// The title is the node's name, or the panel's name when node is null, which stands for empty
// space in the tree.
Text CXGroupWnd::BuildItemMenu(CXTreeNode* node, CXMenu& menu) {
    AddCommands(ItemCommands(), CXItemTarget{*this, node}, menu);
    return CutMenuTitle(node ? tree_.model().GetNodeText(node, TK_NAME) : panel_->name);
}

// The menu is built from the same command table that later runs the choice, so the number returned
// by the menu finds its entry again. Zero means nothing was chosen. A null node skips the check
// that the tree still holds it and is passed on as empty space.
void CXGroupWnd::ShowItemMenu(CXTreeNode* node) {
    CXMenu menu;
    menu.LoadImages();
    const Text title = BuildItemMenu(node, menu);
    const int command = ShowContextMenu(title, menu, hwnd());
    // The menu ran the program's messages: a node deleted meanwhile is not followed.
    if (command == 0 || (node && !TreeHoldsNode(tree_.model(), node))) return;
    RunCommand(ItemCommands(), command, CXItemTarget{*this, node});
}

void CXGroupWnd::OpenItem(CXTreeNode* node) {
    Commands().Open(node);
}

void CXGroupWnd::OpenSelected() {
    Commands().OpenSelected(*panel_);
}

// Name editing starts only when the document really added a node; otherwise the caller gets null
// and nothing opens.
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

// A pending edit and the tooltip both belong to rows that may be about to go, so they are put away
// before the document is asked to delete.
void CXGroupWnd::DeleteSelected() {
    tree_.CancelPendingEdit();
    Kit().toolTip().Hide();
    Commands().DeleteSelected(*panel_);
}

// Items other than TAG_TXT are opened; a TAG_TXT item is edited in place instead. The hit test
// chooses the field: the body when the click fell on HT_BODY, the name for other parts of the same
// node. If the point no longer lies on that node, nothing is edited.
void CXGroupWnd::OnItemDoubleClick(CXTreeNode* node, POINT point) {
    if (!node || !node->HasItem()) return;
    if (node->ItemTag() != TAG_TXT) {
        OpenItem(node);
        return;
    }
    const CXTreeHit hit = tree_.model().HitTest(Point{point.x, point.y});
    if (hit.node != node) return;
    tree_.BeginEdit(node, false, hit.part == HT_BODY ? EK_BODY : EK_NAME);
}

// The tree packs the key code and an Alt flag into one int; they are split here for the table
// lookup. The command acts on the node that is current now, which may be none.
void CXGroupWnd::OnItemKey(int key) {
    const CXKey pressed{unsigned(key & ~kTreeKeyAlt), (key & kTreeKeyAlt) ? unsigned(kKeyAlt) : 0u};
    RunKey(ItemCommands(), pressed, CXItemTarget{*this, tree_.model().CurrentNode()});
}

}  // namespace lc
