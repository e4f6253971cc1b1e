#include "model/tree_doc.h"

#include "model/item.h"
#include "model/tree_geometry.h"

namespace lc {
namespace {

CXTreeNode lastMarker;

}  // namespace

CXTreeNode* const CXTreeDoc::kLast = &lastMarker;

CXTreeDoc::CXTreeDoc(int fontHeight) : fontHeight_(fontHeight) {
    root_.level = kRootLevel;
    root_.flags = NF_EXPANDED;
}

CXTreeDoc::~CXTreeDoc() {
    CXTreeNode* n = root_.nextInList;
    while (n) {
        CXTreeNode* next = n->nextInList;
        if (watcher_) watcher_->OnNodeDeleting(n, true);
        delete n;
        n = next;
    }
}

void CXTreeDoc::EndUpdate() {
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    OnUpdateEnded();
}

// ---- nodes

CXTreeNode* CXTreeDoc::InsertNode(CXTreeNode* parent, TextView text, CXTreeNode* position) {
    if (!parent || parent->level == kMaxNodeLevel) return nullptr;
    auto* node = new CXTreeNode;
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

    OnNodeInserted(node);
    Changed(true);
    return node;
}

void CXTreeDoc::BindItem(CXTreeNode* node, CXObject* item) {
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

void CXTreeDoc::UnlinkFromParent(CXTreeNode* node) {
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

void CXTreeDoc::DeleteNode(CXTreeNode* node) {
    if (!node || node == &root_) return;
    UnlinkFromParent(node);
    std::vector<CXTreeNode*> subtree;
    for (CXTreeNode* n = node; n; n = NextInSubtree(n, node)) {
        subtree.push_back(n);
        n->prevInList->nextInList = n->nextInList;
        if (n->nextInList) n->nextInList->prevInList = n->prevInList;
    }
    OnSubtreeDeleting(node, subtree);
    if (watcher_) {
        for (CXTreeNode* n : subtree) watcher_->OnNodeDeleting(n, false);
    }
    // Children first, so that no node outlives the parent it points to.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) delete *it;
    nodeCount_ -= subtree.size();
    Changed(true);
}

void CXTreeDoc::DeleteVisible(CXTreeNode* node) {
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

void CXTreeDoc::Expand(CXTreeNode* node, bool on) {
    if (!node || node == &root_ || node->IsExpanded() == on || !node->firstChild) return;
    if (!on) OnCollapsing(node);
    node->SetFlag(NF_EXPANDED, on);
    Changed(true);
}

void CXTreeDoc::SetRowHeight(CXTreeNode* node, int height) {
    if (!node || node == &root_ || node->height == height) return;
    node->height = height;
    OnRowHeightChanged(node);
    Changed(true);
}

// ---- texts

Text CXTreeDoc::GetNodeText(const CXTreeNode* node, int kind) const {
    Text out;
    if (!node) return out;
    if (!node->item)
        out = node->text;
    else
        node->item->GetText(out, node->text, node->flags, kind);
    return out;
}

void CXTreeDoc::SetNodeText(CXTreeNode* node, int kind, TextView text) {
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

}  // namespace lc
