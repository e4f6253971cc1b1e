/*
 * Screen reader queries are answered here from a flat list of the tree's rows, where a row's id is
 * its index plus one. Each query reaches Refresh first, which walks FirstRow and NextRow only if
 * the list was marked stale. The list holds bare node pointers, so it must be marked stale before
 * a query follows a deletion.
 */
#include "model/tree_access.h"

#include <algorithm>

namespace lc {

void CXTreeAccessRows::Refresh() const {
    if (!stale_) return;
    rows_.clear();
    for (CXTreeNode* n = tree_->FirstRow(); n; n = tree_->NextRow(n)) rows_.push_back(n);
    stale_ = false;
}

int CXTreeAccessRows::Count() const {
    Refresh();
    return int(rows_.size());
}

CXTreeNode* CXTreeAccessRows::NodeOf(int id) const {
    Refresh();
    return id >= 1 && id <= int(rows_.size()) ? rows_[size_t(id - 1)] : nullptr;
}

int CXTreeAccessRows::IdOf(const CXTreeNode* node) const {
    Refresh();
    const auto it = std::find(rows_.begin(), rows_.end(), node);
    // A null node gives 0, the same answer as a node that is not among the rows.
    return node && it != rows_.end() ? int(it - rows_.begin()) + 1 : 0;
}

bool CXTreeAccessRows::Describe(int id, CXAccessRow& out) const {
    const CXTreeNode* node = NodeOf(id);
    if (!node) return false;
    out = CXAccessRow();
    out.name = tree_->GetNodeText(node, TK_NAME);
    switch (node->ItemTag()) {
        case TAG_WEB:
        case TAG_FIL:
        case TAG_DIR: out.value = tree_->GetNodeText(node, TK_TARGET); break;
        case TAG_TXT: out.value = tree_->GetNodeText(node, TK_BODY); break;
    }
    // Node levels start at 0 for top-level nodes, while the reported level starts at 1.
    out.level = node->level + 1;
    out.hasChildren = tree_->FirstShownChild(node) != nullptr;
    out.expanded = out.hasChildren && node->IsExpanded();
    out.selected = node->IsSelected();
    out.current = node->Has(NF_CURRENT);
    out.rect = tree_->RowRect(node, true);
    const Rect& draw = tree_->DrawRect();
    // Both comparisons are strict: a row whose bottom equals the drawing area's top counts as off
    // screen.
    out.onScreen = out.rect.bottom > draw.top && out.rect.top < draw.bottom;
    return true;
}

std::vector<int> CXTreeAccessRows::Selected() const {
    Refresh();
    std::vector<int> ids;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->IsSelected()) ids.push_back(int(i) + 1);
    }
    return ids;
}

int CXTreeAccessRows::RowAt(Point client) const {
    Refresh();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (RectContains(tree_->RowRect(rows_[i], true), client)) return int(i) + 1;
    }
    return 0;
}

}  // namespace lc
