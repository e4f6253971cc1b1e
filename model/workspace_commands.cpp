/*
 * Turns user commands into edits of the workspace document. A typical command checks that its
 * target still exists, asks through ui_, checks again, and only then opens a CXUndoStep and calls
 * the document or the panel's tree. The step is a local object that lives until the command
 * returns, so edits made together fall under it, and a cancelled dialog returns before one is
 * opened. The second check matters because a dialog can run messages that delete the target.
 * Opening links changes nothing in the document and takes no step.
 */
#include "model/workspace_commands.h"

#include <memory>

#include "model/item.h"

namespace lc {
namespace {

// Decides by exclusion: an item of any type but group or text counts as a link, so a new item type
// would count as one too. A null node or one without an item does not.
bool IsLink(const CXTreeNode* node) {
    if (!node || !node->HasItem()) return false;
    const uint32_t tag = node->ItemTag();
    return tag != TAG_GRP && tag != TAG_TXT;
}

}  // namespace

// ---- pages

int CXWorkspaceCommands::AddPage(Colour offered) {
    Text name;
    Colour colour = offered;
    if (!ui_.EditPage(kEditModeAdd, name, colour)) return -1;
    CXUndoStep step(doc_.undo());
    const int index = doc_.AppendPage(name, colour);
    doc_.SelectPage(index);
    return index;
}

bool CXWorkspaceCommands::EditPage(int index) {
    const CXDocPage* page = doc_.Page(index);
    if (!page) return false;
    // Copies, because the dialog edits them in place and the page must stay untouched on cancel;
    // the page pointer is not used again after the dialog.
    Text name = page->name;
    Colour colour = page->colour;
    if (!ui_.EditPage(kEditModeModify, name, colour)) return false;
    // The dialog ran the program's messages: the page may be gone by now.
    if (!doc_.Page(index)) return false;
    CXUndoStep step(doc_.undo());
    // Both setters return early on an equal value, so Ok without a change reports neither a name
    // nor a colour change.
    doc_.SetPageName(index, name);
    doc_.SetPageColour(index, colour);
    doc_.SelectPage(index);
    return true;
}

bool CXWorkspaceCommands::DeletePage(int index) {
    if (doc_.PageCount() <= 1 || !doc_.Page(index)) return false;
    if (!ui_.AskYesNo(u"Do you want to delete page '" + doc_.PageName(index) + u"'?")) return false;
    if (doc_.PageCount() <= 1 || !doc_.Page(index)) return false;
    CXUndoStep step(doc_.undo());
    doc_.RemovePage(index);
    // Shown even if another page was current: deleting page 3 shows page 2, whose index did not
    // shift, and deleting page 0 shows the page that has become 0.
    doc_.SelectPage(index == 0 ? 0 : index - 1);
    return true;
}

bool CXWorkspaceCommands::RenamePage(int index, const Text& name) {
    if (!doc_.Page(index) || doc_.PageName(index) == name) return false;
    CXUndoStep step(doc_.undo());
    doc_.SetPageName(index, name);
    return true;
}

bool CXWorkspaceCommands::SwapPages(int a, int b) {
    if (!doc_.Page(a) || !doc_.Page(b) || a == b) return false;
    CXUndoStep step(doc_.undo());
    doc_.SwapPages(a, b);
    return true;
}

// ---- panels

CXDocPanel* CXWorkspaceCommands::AddPanel(int page, Point at) {
    const CXDocPage* p = doc_.Page(page);
    if (!p) return nullptr;
    Text name;
    Colour colour = p->colour;
    if (!ui_.EditPanel(kEditModeAdd, name, colour)) return nullptr;
    // Looked up afresh, since the dialog may have outlived the page; the offsets below are read
    // through this pointer.
    p = doc_.Page(page);
    if (!p) return nullptr;
    CXUndoStep step(doc_.undo());
    // Turns the shown point into the unscrolled place that panels store: at.x 40 on a page
    // scrolled by 100 gives left 140 and right 440. The document may then snap the result to its
    // grid.
    const int x = at.x + p->horizontalOffset, y = at.y + p->verticalOffset;
    CXDocPanel* panel =
        doc_.AddPanel(page, name, Rect{x, y, x + kNewPanelWidth, y + kNewPanelHeight}, colour);
    return panel;
}

bool CXWorkspaceCommands::EditPanel(CXDocPanel& panel) {
    Text name = panel.name;
    Colour colour = panel.colour;
    // PageOf only compares addresses, so it can be asked about a panel that was destroyed during
    // the dialog; the setters below do read the panel and must come after it.
    if (!ui_.EditPanel(kEditModeModify, name, colour) || doc_.PageOf(&panel) < 0) return false;
    CXUndoStep step(doc_.undo());
    doc_.SetPanelName(panel, name);
    doc_.SetPanelColour(panel, colour);
    return true;
}

bool CXWorkspaceCommands::RenamePanel(CXDocPanel& panel, const Text& name) {
    if (panel.name == name || doc_.PageOf(&panel) < 0) return false;
    CXUndoStep step(doc_.undo());
    doc_.SetPanelName(panel, name);
    return true;
}

bool CXWorkspaceCommands::DeletePanel(CXDocPanel& panel, bool ask) {
    // Checked before the question reads the panel's name, and once more after the answer.
    if (doc_.PageOf(&panel) < 0) return false;
    if (ask && !ui_.AskYesNo(u"Delete window '" + panel.name + u"'?")) return false;
    if (doc_.PageOf(&panel) < 0) return false;
    CXUndoStep step(doc_.undo());
    return doc_.RemovePanel(&panel);
}

// ---- items

CXTreeNode* CXWorkspaceCommands::AddNamedItem(CXDocPanel& panel, CXTreeNode* node,
                                              std::unique_ptr<CXObject> item) {
    CXTreeModel& tree = panel.tree();
    // A node that is not in this panel's tree is treated as none, and the item goes under the
    // root.
    if (node && !TreeHoldsNode(tree, node)) node = nullptr;
    // Read before the item is moved into the tree below, which leaves this pointer null.
    const bool note = item->TypeTag() == TAG_TXT;
    CXUndoStep step(doc_.undo());
    CXTreeNode* added = tree.AppendNode(node ? node : tree.Root(), u"new");
    if (!added) return nullptr;
    tree.BindItem(added, std::move(item));
    if (note) tree.SetRowHeight(added, kNewNoteHeight);
    if (node && !node->Has(NF_EXPANDED)) tree.Expand(node, true);
    // The new item is the one the next key (F2, Delete, Enter) acts on, and in view.
    tree.SelectOnly(added, true);
    return added;
}

CXTreeNode* CXWorkspaceCommands::AddGroup(CXDocPanel& panel, CXTreeNode* node) {
    return AddNamedItem(panel, node, std::make_unique<CXObjGroup>());
}

CXTreeNode* CXWorkspaceCommands::AddText(CXDocPanel& panel, CXTreeNode* node) {
    return AddNamedItem(panel, node, std::make_unique<CXObjText>());
}

CXTreeNode* CXWorkspaceCommands::AddLink(CXDocPanel& panel, CXTreeNode* node, EditDialogKind kind,
                                         bool folder) {
    CXLinkProperties link;
    link.kind = kind;
    link.folder = folder;
    if (!ui_.EditLink(kEditModeAdd, link)) return nullptr;
    // The dialog ran the program's messages: a parent deleted meanwhile gives way to the root.
    if (doc_.PageOf(&panel) < 0) return nullptr;
    CXTreeModel& tree = panel.tree();
    if (!TreeHoldsNode(tree, node)) node = nullptr;
    CXUndoStep step(doc_.undo());
    // The qualifier is needed: inside this class a plain AddLink finds the member, which hides the
    // namespace's function. Kind and folder come from the caller, not from what the dialog left in
    // link.
    CXTreeNode* added = ::lc::AddLink(tree, node, kind, folder, link.name, link.target);
    if (!added) return nullptr;
    tree.SelectOnly(added, true);
    return added;
}

bool CXWorkspaceCommands::EditProperties(CXDocPanel& panel, CXTreeNode* node) {
    if (!IsLink(node)) return false;
    CXLinkProperties link;
    if (!GetLinkProperties(panel.tree(), node, link)) return false;
    if (!ui_.EditLink(kEditModeModify, link)) return false;
    // Stored only into a node the tree still has.
    if (doc_.PageOf(&panel) < 0 || !TreeHoldsNode(panel.tree(), node)) return false;
    CXUndoStep step(doc_.undo());
    SetLinkProperties(panel.tree(), node, link);
    return true;
}

bool CXWorkspaceCommands::DeleteSelected(CXDocPanel& panel) {
    if (!ui_.AskYesNo(u"Delete selected items?")) return false;
    // Taken after the question: the box ran the program's messages, which may have deleted nodes.
    if (doc_.PageOf(&panel) < 0) return false;
    CXUndoStep step(doc_.undo());
    std::vector<CXTreeNode*> tops;
    // The list is complete before the first deletion, so the loop does not walk a selection that
    // is changing under it.
    panel.tree().GetSelectedTops(tops);
    for (CXTreeNode* node : tops) panel.tree().DeleteVisible(node);
    // False when nothing was selected, even though the question was answered with Yes.
    return !tops.empty();
}

bool CXWorkspaceCommands::DeleteNode(CXDocPanel& panel, CXTreeNode* node) {
    if (doc_.PageOf(&panel) < 0 || !TreeHoldsNode(panel.tree(), node)) return false;
    if (!ui_.AskYesNo(u"Delete selected items?")) return false;
    if (doc_.PageOf(&panel) < 0 || !TreeHoldsNode(panel.tree(), node)) return false;
    CXUndoStep step(doc_.undo());
    panel.tree().DeleteNode(node);
    return true;
}

bool CXWorkspaceCommands::RenameItem(CXDocPanel& panel, CXTreeNode* node, int kind, TextView text) {
    if (doc_.PageOf(&panel) < 0 || !TreeHoldsNode(panel.tree(), node)) return false;
    // Unchanged text returns here, before a step is opened, so closing the editor without typing
    // leaves no step.
    if (panel.tree().GetNodeText(node, kind) == text) return false;
    CXUndoStep step(doc_.undo());
    panel.tree().SetNodeText(node, kind, text);
    return true;
}

bool CXWorkspaceCommands::ResizeNote(CXDocPanel& panel, CXTreeNode* node, int size) {
    // The order counts: the node's size is read only once the tree is known to hold the node.
    if (doc_.PageOf(&panel) < 0 || !TreeHoldsNode(panel.tree(), node) || node->NoteSize() == size) return false;
    CXUndoStep step(doc_.undo());
    panel.tree().SetNoteSize(node, size);
    return true;
}

bool CXWorkspaceCommands::PlacePanel(CXDocPanel& panel, const Rect& rect) {
    if (doc_.PageOf(&panel) < 0 || panel.rect == rect) return false;
    CXUndoStep step(doc_.undo());
    // Stored exactly as given: unlike AddPanel, SetPanelRect does not snap to the grid.
    doc_.SetPanelRect(panel, rect);
    return true;
}

bool CXWorkspaceCommands::Open(const CXTreeNode* node) {
    Text target;
    if (!node || !LaunchTarget(*node, target)) return false;
    ui_.Open(target);
    return true;
}

void CXWorkspaceCommands::OpenSelected(CXDocPanel& panel) {
    std::vector<CXTreeNode*> tops;
    panel.tree().GetSelectedTops(tops);
    // The targets are collected as text before the first one is opened, so opening them needs no
    // node of the tree.
    ui_.OpenAll(CollectLaunchTargets(tops));
}

}  // namespace lc
