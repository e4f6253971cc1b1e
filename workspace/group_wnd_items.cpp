// The panel's item commands: the item menu, opening, adding, editing and deleting items, on the
// requests its tree posts (workspace/tree_notify.h).
#include "dialogs/edit_file_link.h"
#include "dialogs/edit_model.h"
#include "dialogs/edit_web_link.h"
#include "dialogs/find_model.h"
#include "dialogs/open_all.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "win/shell.h"
#include "workspace/group_wnd.h"

namespace lc {
namespace {

ShellOpenFn Opener() {
    return TheWorkspaceHooks().shellOpen ? TheWorkspaceHooks().shellOpen : &ShellOpen;
}

bool IsLinkItem(const CXTreeNode* node) {
    if (!node || !node->item) return false;
    const uint32_t tag = node->item->TypeTag();
    return tag != TAG_GRP && tag != TAG_TXT;
}

bool IsNote(const CXTreeNode* node) {
    return node && node->item && node->item->TypeTag() == TAG_TXT;
}

}  // namespace

HWND CXGroupWnd::DialogOwner() const {
    return hwnd() ? GetAncestor(hwnd(), GA_ROOT) : nullptr;
}

Text CXGroupWnd::BuildItemMenu(CXTreeNode* node, CXMenu& menu) {
    if (IsLinkItem(node)) {
        std::vector<CXTreeNode*> tops;
        tree_.model().GetSelectedTops(tops);
        menu.AddItem("Open\tDouble Click, Enter", kItemOpen, true, kImageOpen);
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
    return CutMenuTitle(node ? tree_.model().GetNodeText(node, TK_NAME) : name);
}

void CXGroupWnd::ShowItemMenu(CXTreeNode* node) {
    CXMenu menu;
    menu.LoadImages();
    const Text title = BuildItemMenu(node, menu);
    const int command = ShowContextMenu(title, menu, hwnd());
    // The menu ran the program's messages: a node deleted meanwhile is not followed.
    if (command == 0 || (node && !TreeHoldsNode(tree_.model(), node))) return;
    RunItemCommand(command, node);
}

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
    if (node && node->item) ::lc::OpenItem(*node->item, node->text, node->flags, Opener());
}

void CXGroupWnd::OpenSelected() {
    std::vector<CXTreeNode*> tops;
    tree_.model().GetSelectedTops(tops);
    TheOpenAll().Start(CollectLaunchTargets(tops), Opener());
}

CXTreeNode* CXGroupWnd::AddNamedItem(CXTreeNode* node, std::unique_ptr<CXObject> item) {
    CXTreeModel& model = tree_.model();
    const bool note = item->TypeTag() == TAG_TXT;
    CXTreeNode* parent = node ? node : model.Root();
    CXTreeNode* added = model.AppendNode(parent, u"new");
    model.BindItem(added, std::move(item));
    if (note) model.SetRowHeight(added, kNewNoteHeight);
    if (node && !node->Has(NF_EXPANDED)) model.Expand(node, true);
    NoteWorkspaceChanged();
    tree_.BeginEdit(added, true, EK_NAME);
    return added;
}

CXTreeNode* CXGroupWnd::AddGroup(CXTreeNode* node) {
    return AddNamedItem(node, std::make_unique<CXObjGroup>());
}

CXTreeNode* CXGroupWnd::AddText(CXTreeNode* node) {
    return AddNamedItem(node, std::make_unique<CXObjText>());
}

void CXGroupWnd::AddWebLink(CXTreeNode* node) {
    if (AddWebLinkWithDialog(DialogOwner(), tree_.model(), node)) NoteWorkspaceChanged();
}

void CXGroupWnd::AddFileLink(CXTreeNode* node, bool folder) {
    if (AddFileLinkWithDialog(DialogOwner(), tree_.model(), node, folder)) NoteWorkspaceChanged();
}

void CXGroupWnd::EditItemProperties(CXTreeNode* node) {
    if (!IsLinkItem(node)) return;
    if (EditItemPropertiesWithDialog(DialogOwner(), tree_.model(), node)) NoteWorkspaceChanged();
}

void CXGroupWnd::DeleteSelected() {
    tree_.CancelPendingEdit();
    TheToolTip().Hide();
    if (CXMessageBox::Show(u"Delete selected items?", kBoxYesNo, kIconWarning) != kResultYes) return;
    // Taken after the question: the box ran the program's messages, which may have deleted nodes.
    std::vector<CXTreeNode*> tops;
    tree_.model().GetSelectedTops(tops);
    for (CXTreeNode* node : tops) tree_.model().DeleteVisible(node);
}

void CXGroupWnd::OnItemDoubleClick(CXTreeNode* node, POINT point) {
    if (!node || !node->item) return;
    if (!IsNote(node)) {
        OpenItem(node);
        return;
    }
    const CXTreeHit hit = tree_.model().HitTest(Point{point.x, point.y});
    if (hit.node != node) return;
    tree_.BeginEdit(node, false, hit.part == HT_BODY ? EK_BODY : EK_NAME);
}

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
