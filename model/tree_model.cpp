/*
 * Keeps the view state of a tree whose nodes belong to the document base class, and works out
 * which nodes are rows and how high they are drawn. Rows are not stored as a list: FirstRow,
 * NextRow and PrevRow find them from the expanded and hidden marks. The document part calls the
 * hooks here, which drop pointers to dying nodes, move the selection out of a collapsing group and
 * start a layout. Layouts asked for during an update are noted and done when it ends. Measure,
 * scroll bar and owner can be detached while the tree lives on.
 */
#include "model/tree_model.h"

#include <algorithm>
#include <climits>

#include "model/item.h"

namespace lc {

namespace {

// PrevRow needs this and the next helper because the nextShown links only lead forward; they step
// over hidden siblings one by one.
CXTreeNode* PrevUnhiddenSibling(const CXTreeNode* n) {
    CXTreeNode* s = n->prevSibling;
    while (s && s->IsHidden()) s = s->prevSibling;
    return s;
}

CXTreeNode* LastUnhiddenChild(const CXTreeNode* n) {
    CXTreeNode* c = n->lastChild;
    while (c && c->IsHidden()) c = c->prevSibling;
    return c;
}

}  // namespace

// metrics_ points at the model's own member, so it is valid as long as the model, which cannot be
// copied.
CXTreeModel::CXTreeModel(int fontHeight)
    : CXTreeDoc(fontHeight),
      unmeasured_(fontHeight),
      metrics_(&unmeasured_),
      bar_(nullptr),
      owner_(nullptr) {}

CXTreeModel::CXTreeModel(const CXTextMetrics& metrics, CXTreeScrollBar* bar, CXTreeOwner* owner)
    : CXTreeDoc(metrics.FontHeight()),
      unmeasured_(kDefaultFontHeight),
      metrics_(&metrics),
      bar_(bar),
      owner_(owner) {}

void CXTreeModel::SetMetrics(const CXTextMetrics* metrics) {
    // metrics_ is never null after this, so its users need no check.
    metrics_ = metrics ? metrics : &unmeasured_;
    SetFontHeight(metrics_->FontHeight());
}

void CXTreeModel::AttachView(const CXTextMetrics& metrics, CXTreeScrollBar* bar, CXTreeOwner* owner) {
    SetMetrics(&metrics);
    bar_ = bar;
    owner_ = owner;
    restoreScrollPos_ = true;
}

void CXTreeModel::DetachView() {
    // The position must be read before bar_ is cleared below; AttachView asks for it to be
    // restored.
    if (bar_) keptScrollPos_ = bar_->Pos();
    restoreScrollPos_ = false;
    owner_ = nullptr;
    bar_ = nullptr;
    SetMetrics(nullptr);
    dropNode_ = nullptr;
    dropMode_ = 0;
    editNode_ = nullptr;
    pendingNode_ = nullptr;
    noteGrips_.clear();
}

CXTreeModel::~CXTreeModel() {
    // The owner hears of every node while this part is whole; the document part frees them.
    if (owner_) {
        for (CXTreeNode* n : AllNodes()) owner_->OnNodeDeleting(n);
    }
}

// Inside an update a relayout only sets the two flags, so a hundred changes cost one layout in
// OnUpdateEnded.
void CXTreeModel::Changed(bool relayout) {
    if (!relayout) {
        Redraw();
    } else if (updateDepth_ > 0) {
        layoutPending_ = true;
        recountPending_ = true;
    } else {
        Layout(true);
    }
}

void CXTreeModel::OnUpdateEnded() {
    if (layoutPending_) Layout(recountPending_);
    // Needed even without a pending layout, since Redraw does nothing while an update is open.
    Redraw();
}

void CXTreeModel::Redraw() {
    // Loading many nodes redraws once at the end: under Wine every invalidation is a server call.
    if (owner_ && updateDepth_ == 0) owner_->Redraw();
}

// ---- what the document part tells

void CXTreeModel::OnNodeInserted(CXTreeNode* node) {
    shownLinks_ = false;
    // A node inserted ahead of all other top-level nodes becomes the top row.
    if (node->parent == &root_ && !node->prevSibling) firstVisible_ = node;
}

// Called for each node of the subtree under top while its links are still intact. No neighbour
// chosen here lies inside that subtree; when there is none, firstVisible_ becomes null.
void CXTreeModel::ForgetNode(CXTreeNode* n, CXTreeNode* top) {
    if (n == currentNode_) currentNode_ = nullptr;
    if (n == firstVisible_) {
        // Taken from the neighbours of the deleted subtree, which all survive it.
        if (top->prevSibling)
            firstVisible_ = top->prevSibling;
        else if (top->parent != &root_)
            firstVisible_ = top->parent;
        else
            firstVisible_ = top->nextSibling;
    }
    if (n == dropNode_) dropNode_ = nullptr, dropMode_ = 0;
    if (n == editNode_) editNode_ = nullptr;
    if (n == pendingNode_) pendingNode_ = nullptr;
}

void CXTreeModel::OnSubtreeDeleting(CXTreeNode* top, const std::vector<CXTreeNode*>& subtree) {
    shownLinks_ = false;
    // Any deletion ends an edit or pending rename, even one on a node outside the subtree. The
    // marks are cleared before the owner is told.
    if (editNode_ || pendingNode_) {
        CancelPendingEdit();
        if (owner_) owner_->OnEditCancelled();
    }
    auto gripGone = [&](const std::pair<CXTreeNode*, Rect>& g) {
        return std::find(subtree.begin(), subtree.end(), g.first) != subtree.end();
    };
    // Grips hold node pointers, so those of the subtree must go before its nodes are freed.
    if (!noteGrips_.empty())
        noteGrips_.erase(std::remove_if(noteGrips_.begin(), noteGrips_.end(), gripGone), noteGrips_.end());
    for (CXTreeNode* n : subtree) {
        ForgetNode(n, top);
        if (owner_) owner_->OnNodeDeleting(n);
    }
}

void CXTreeModel::OnCollapsing(CXTreeNode* node) {
    // A selection in the rows that go moves to the collapsed node.
    if (!currentNode_ || !IsRow(node)) return;
    // Runs while the node is still expanded, otherwise NextRow would skip its children. The first
    // row at the node's level or above ends the group.
    for (CXTreeNode* r = NextRow(node); r && r->level > node->level; r = NextRow(r)) {
        if (r->Has(NF_SELECTED) || r->Has(NF_CURRENT)) {
            SelectOnly(node, false);
            break;
        }
    }
}

void CXTreeModel::OnRowHeightChanged(CXTreeNode* node) {
    if (owner_) owner_->OnRowHeightChanged(node);
}

void CXTreeModel::OnFilterApplied() {
    shownLinks_ = false;  // the layout below links the shown siblings again
    // The old top row may now be hidden, so it is dropped and found anew.
    firstVisible_ = nullptr;
    Layout(true);
}

// ---- rows

CXTreeNode* CXTreeModel::FirstRow() const {
    return FirstShownChild(&root_);
}

CXTreeNode* CXTreeModel::NextRow(const CXTreeNode* node) const {
    if (!node || node == &root_) return nullptr;
    if (node->IsExpanded() && !node->IsHidden()) {
        if (CXTreeNode* child = FirstShownChild(node)) return child;
    }
    // With no child row to enter, climbs until the node or an ancestor has a shown sibling: after
    // the last child of A comes A's next sibling.
    for (const CXTreeNode* n = node; n && n != &root_; n = n->parent) {
        if (CXTreeNode* s = NextShownSibling(n)) return s;
    }
    return nullptr;
}

// Walks each child list backwards, carrying the nearest shown sibling. For A, hidden B and C, both
// A and B link to C, and C links to null, so a walk can also continue from a hidden node.
void CXTreeModel::LinkShownSiblings() {
    auto link = [](CXTreeNode* parent) {
        CXTreeNode* shown = nullptr;
        for (CXTreeNode* c = parent->lastChild; c; c = c->prevSibling) {
            c->nextShown = shown;
            if (!c->IsHidden()) shown = c;
        }
    };
    link(&root_);
    for (CXTreeNode* n : AllNodes()) {
        if (n->firstChild) link(n);
    }
    shownLinks_ = true;
}

CXTreeNode* CXTreeModel::PrevRow(const CXTreeNode* node) const {
    if (!node || node == &root_) return nullptr;
    CXTreeNode* p = PrevUnhiddenSibling(node);
    if (!p) return node->parent == &root_ ? nullptr : node->parent;
    // The row above is the deepest last one under the previous sibling: if that is expanded and
    // its last child is a closed group, the answer is that group.
    while (p->IsExpanded()) {
        CXTreeNode* last = LastUnhiddenChild(p);
        if (!last) break;
        p = last;
    }
    return p;
}

bool CXTreeModel::IsRow(const CXTreeNode* node) const {
    if (!node || node == &root_ || node->IsHidden()) return false;
    for (const CXTreeNode* a = node->parent; a != &root_; a = a->parent) {
        // A null parent means the chain never reaches the root, so a detached node is no row.
        if (!a || !a->IsExpanded() || a->IsHidden()) return false;
    }
    return true;
}

int CXTreeModel::RowHeight(const CXTreeNode* node) const {
    const int standard = StandardRowHeight();
    const int limit = drawRect_.Height();
    int h = std::max(node->height, standard);
    // The limit applies only when a standard row fits. With a standard height of 20, a 300 pixel
    // note is drawn 200 high in a 200 pixel area, but keeps 300 while the area is still empty.
    if (limit >= standard && h > limit) h = limit;
    return h;
}

int CXTreeModel::SumRowHeights() const {
    long long total = 0;
    for (CXTreeNode* r = FirstRow(); r; r = NextRow(r)) total += RowHeight(r);
    // Summed in 64 bits and capped at half of INT_MAX, so a huge tree cannot overflow the int.
    return int(std::min<long long>(total, INT_MAX / 2));
}

void CXTreeModel::CancelPendingEdit() {
    pendingNode_ = nullptr;
    editNode_ = nullptr;
}

CXTreeNode* CXTreeModel::NoteGripAt(Point p) const {
    // Where grips overlap, the one added first wins.
    for (const auto& [node, grip] : noteGrips_) {
        if (RectContains(grip, p)) return node;
    }
    return nullptr;
}

}  // namespace lc
