#include "model/tree_model.h"

#include <algorithm>

#include "model/item.h"

namespace lc {

namespace {

CXTreeNode lastMarker;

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

CXTreeNode* const CXTreeModel::kLast = &lastMarker;

CXTreeModel::CXTreeModel(int fontHeight)
    : unmeasured_(fontHeight), metrics_(&unmeasured_), bar_(nullptr), owner_(nullptr) {
    root_.level = kRootLevel;
    root_.flags = NF_EXPANDED;
}

CXTreeModel::CXTreeModel(const CXTextMetrics& metrics, CXTreeScrollBar* bar, CXTreeOwner* owner)
    : unmeasured_(kDefaultFontHeight), metrics_(&metrics), bar_(bar), owner_(owner) {
    root_.level = kRootLevel;
    root_.flags = NF_EXPANDED;
}

void CXTreeModel::AttachView(const CXTextMetrics& metrics, CXTreeScrollBar* bar, CXTreeOwner* owner) {
    metrics_ = &metrics;
    bar_ = bar;
    owner_ = owner;
    restoreScrollPos_ = true;
}

void CXTreeModel::DetachView() {
    if (bar_) keptScrollPos_ = bar_->Pos();
    restoreScrollPos_ = false;
    owner_ = nullptr;
    bar_ = nullptr;
    metrics_ = &unmeasured_;
    dropNode_ = nullptr;
    dropMode_ = 0;
    editNode_ = nullptr;
    pendingNode_ = nullptr;
    noteGrips_.clear();
}

CXTreeModel::~CXTreeModel() {
    CXTreeNode* n = root_.nextInList;
    while (n) {
        CXTreeNode* next = n->nextInList;
        if (owner_) owner_->OnNodeDeleting(n);
        if (watcher_) watcher_->OnNodeDeleting(n, true);
        delete n;
        n = next;
    }
}

int CXTreeModel::FontHeight() const {
    return metrics_->FontHeight();
}
int CXTreeModel::StandardRowHeight() const {
    return metrics_->FontHeight() + kRowPadding;
}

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

void CXTreeModel::EndUpdate() {
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    if (layoutPending_) Layout(recountPending_);
    Redraw();
}

void CXTreeModel::Redraw() {
    // Loading many nodes redraws once at the end: under Wine every invalidation is a server call.
    if (owner_ && updateDepth_ == 0) owner_->Redraw();
}

// ---- nodes

CXTreeNode* CXTreeModel::InsertNode(CXTreeNode* parent, TextView text, CXTreeNode* position) {
    if (!parent || parent->level == kMaxNodeLevel) return nullptr;
    auto* node = new CXTreeNode;
    shownLinks_ = false;
    node->text.assign(text);
    node->height = StandardRowHeight();
    node->level = uint16_t(parent->level + 1);
    node->parent = parent;

    CXTreeNode* after = position;
    if (position == kLast || (position && position->parent != parent)) after = parent->lastChild;
    node->prevSibling = after;
    node->nextSibling = after ? after->nextSibling : parent->firstChild;
    if (node->prevSibling)
        node->prevSibling->nextSibling = node;
    else
        parent->firstChild = node;
    if (node->nextSibling)
        node->nextSibling->prevSibling = node;
    else
        parent->lastChild = node;

    node->prevInList = &root_;
    node->nextInList = root_.nextInList;
    if (root_.nextInList) root_.nextInList->prevInList = node;
    root_.nextInList = node;
    ++nodeCount_;

    if (parent == &root_ && !node->prevSibling) firstVisible_ = node;
    Changed(true);
    return node;
}

void CXTreeModel::BindItem(CXTreeNode* node, CXObject* item) {
    if (!node || node == &root_) {
        delete item;
        return;
    }
    if (node->item.get() != item) node->item.reset(item);
    node->icon = item ? item->IconIndex() : -1;
    const bool wasNote = node->Has(NF_NOTE);
    // The flags that describe the item come from the item alone.
    uint16_t flags = uint16_t(node->flags & ~(NF_NOTE | NF_PARAM));
    int height = wasNote ? StandardRowHeight() : node->height;
    if (item) item->OnBind(flags, height, StandardRowHeight());
    node->flags = flags;
    Redraw();
    SetRowHeight(node, height);
}

void CXTreeModel::UnlinkFromParent(CXTreeNode* node) {
    CXTreeNode* parent = node->parent;
    if (node->prevSibling)
        node->prevSibling->nextSibling = node->nextSibling;
    else
        parent->firstChild = node->nextSibling;
    if (node->nextSibling)
        node->nextSibling->prevSibling = node->prevSibling;
    else
        parent->lastChild = node->prevSibling;
}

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

void CXTreeModel::DeleteNode(CXTreeNode* node) {
    if (!node || node == &root_) return;
    shownLinks_ = false;
    UnlinkFromParent(node);
    std::vector<CXTreeNode*> subtree;
    for (CXTreeNode* n = node; n; n = NextInSubtree(n, node)) {
        subtree.push_back(n);
        n->prevInList->nextInList = n->nextInList;
        if (n->nextInList) n->nextInList->prevInList = n->prevInList;
    }
    if (editNode_ || pendingNode_) {
        CancelPendingEdit();
        if (owner_) owner_->OnEditCancelled();
    }
    auto gripGone = [&](const std::pair<CXTreeNode*, Rect>& g) {
        return std::find(subtree.begin(), subtree.end(), g.first) != subtree.end();
    };
    if (!noteGrips_.empty())
        noteGrips_.erase(std::remove_if(noteGrips_.begin(), noteGrips_.end(), gripGone), noteGrips_.end());
    for (CXTreeNode* n : subtree) {
        ForgetNode(n, node);
        if (owner_) owner_->OnNodeDeleting(n);
        if (watcher_) watcher_->OnNodeDeleting(n, false);
    }
    // Children first, so that no node outlives the parent it points to.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) delete *it;
    nodeCount_ -= subtree.size();
    Changed(true);
}

void CXTreeModel::DeleteVisible(CXTreeNode* node) {
    if (!node || node == &root_ || node->IsHidden()) return;
    if (!node->Has(NF_PARTIAL)) {
        DeleteNode(node);
        return;
    }
    BeginUpdate();
    std::vector<CXTreeNode*> searched{node};
    while (!searched.empty()) {
        CXTreeNode* at = searched.back();
        searched.pop_back();
        for (CXTreeNode* c = at->firstChild; c;) {
            CXTreeNode* next = c->nextSibling;
            if (!c->IsHidden() && !c->Has(NF_PARTIAL))
                DeleteNode(c);
            else if (c->firstChild)
                searched.push_back(c);
            c = next;
        }
    }
    EndUpdate();
}

void CXTreeModel::Expand(CXTreeNode* node, bool on) {
    if (!node || node == &root_ || node->IsExpanded() == on || !node->firstChild) return;
    if (!on && currentNode_ && IsRow(node)) {
        for (CXTreeNode* r = NextRow(node); r && r->level > node->level; r = NextRow(r)) {
            if (r->Has(NF_SELECTED) || r->Has(NF_CURRENT)) {
                SelectOnly(node, false);
                break;
            }
        }
    }
    node->SetFlag(NF_EXPANDED, on);
    Changed(true);
}

void CXTreeModel::SetRowHeight(CXTreeNode* node, int height) {
    if (!node || node == &root_ || node->height == height) return;
    node->height = height;
    if (owner_) owner_->OnRowHeightChanged(node);
    Changed(true);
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
    for (const CXTreeNode* n = node; n && n != &root_; n = n->parent) {
        if (CXTreeNode* s = NextShownSibling(n)) return s;
    }
    return nullptr;
}

void CXTreeModel::LinkShownSiblings() {
    auto link = [](CXTreeNode* parent) {
        CXTreeNode* shown = nullptr;
        for (CXTreeNode* c = parent->lastChild; c; c = c->prevSibling) {
            c->nextShown = shown;
            if (!c->IsHidden()) shown = c;
        }
    };
    link(&root_);
    for (CXTreeNode* n = root_.nextInList; n; n = n->nextInList) {
        if (n->firstChild) link(n);
    }
    shownLinks_ = true;
}

CXTreeNode* CXTreeModel::PrevRow(const CXTreeNode* node) const {
    if (!node || node == &root_) return nullptr;
    CXTreeNode* p = PrevUnhiddenSibling(node);
    if (!p) return node->parent == &root_ ? nullptr : node->parent;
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
        if (!a || !a->IsExpanded() || a->IsHidden()) return false;
    }
    return true;
}

int CXTreeModel::RowHeight(const CXTreeNode* node) const {
    const int standard = StandardRowHeight();
    const int limit = drawRect_.Height();
    int h = std::max(node->height, standard);
    if (limit >= standard && h > limit) h = limit;
    return h;
}

int CXTreeModel::SumRowHeights() const {
    int total = 0;
    for (CXTreeNode* r = FirstRow(); r; r = NextRow(r)) total += RowHeight(r);
    return total;
}

// ---- texts

Text CXTreeModel::GetNodeText(const CXTreeNode* node, int kind) const {
    Text out;
    if (!node) return out;
    if (!node->item)
        out = node->text;
    else
        node->item->GetText(out, node->text, node->flags, kind);
    return out;
}

void CXTreeModel::SetNodeText(CXTreeNode* node, int kind, TextView text) {
    if (!node || node == &root_) return;
    if (!node->item) {
        node->text = CleanName(text);
    } else if (kind == TK_NAME || kind == TK_PARAM) {
        node->item->SetText(CleanName(text), node->text, node->flags, kind);
    } else {
        node->item->SetText(text, node->text, node->flags, kind);
    }
    Redraw();
}

void CXTreeModel::CancelPendingEdit() {
    pendingNode_ = nullptr;
    editNode_ = nullptr;
}

CXTreeNode* CXTreeModel::NoteGripAt(Point p) const {
    for (const auto& [node, grip] : noteGrips_) {
        if (RectContains(grip, p)) return node;
    }
    return nullptr;
}

}  // namespace lc
