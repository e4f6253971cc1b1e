// The quick filter of the tree model.
#include "model/tree_find.h"
#include "model/tree_model.h"

namespace lc {

void CXTreeModel::ApplyFilter(TextView text) {
    const Text needle = LowerAZ(text);
    filterActive_ = !text.empty();
    if (filterActive_) filterText_.assign(text);
    for (CXTreeNode* n = root_.nextInList; n; n = n->nextInList) {
        n->SetFlag(NF_PARTIAL, false);
        n->SetFlag(NF_HIDDEN, filterActive_);
    }
    if (filterActive_) {
        CXSearchText search(needle);
        for (CXTreeNode* n = root_.nextInList; n; n = n->nextInList) {
            if (!search.Matches(n)) continue;
            n->SetFlag(NF_HIDDEN, false);
            for (CXTreeNode* a = n->parent; a != &root_ && a->IsHidden(); a = a->parent)
                a->SetFlag(NF_HIDDEN, false);
        }
        // Every node above a hidden one is partial; the walk up stops where an earlier one stopped.
        for (CXTreeNode* n = root_.nextInList; n; n = n->nextInList) {
            if (!n->IsHidden()) continue;
            for (CXTreeNode* a = n->parent; a != &root_ && !a->Has(NF_PARTIAL); a = a->parent)
                a->SetFlag(NF_PARTIAL, true);
        }
        // Only the subtrees of shown top-level nodes carry the mark.
        for (CXTreeNode* t = root_.firstChild; t; t = t->nextSibling) {
            if (!t->IsHidden()) continue;
            for (CXTreeNode* n = t; n; n = NextInSubtree(n, t)) n->SetFlag(NF_PARTIAL, false);
        }
    }
    firstVisible_ = nullptr;
    Layout(true);
}

void CXTreeModel::FindNodes(TextView text, std::vector<CXTreeNode*>& list) const {
    CXSearchText search(LowerAZ(text));
    for (CXTreeNode* n = root_.nextInList; n; n = n->nextInList) {
        if (search.Matches(n)) list.push_back(n);
    }
}

}  // namespace lc
