// The quick filter of the tree model.
#include <algorithm>
#include <vector>

#include "model/tree_find.h"
#include "model/tree_doc.h"

namespace lc {

namespace {

void SetFilterFlags(CXTreeNode* n, bool hidden, bool partial) {
    const uint16_t flags = uint16_t((n->flags & ~(NF_HIDDEN | NF_PARTIAL)) | (hidden ? NF_HIDDEN : 0) |
                                    (partial ? NF_PARTIAL : 0));
    if (flags != n->flags) n->flags = flags;
}

}  // namespace

// A node stays shown when it or a node below it matches; a shown node with a hidden node below it is
// partial, and so is a hidden one inside a shown top-level node's subtree. One walk in tree order
// sets both marks from what was found below each node.
void CXTreeDoc::ApplyFilter(TextView text) {
    filterActive_ = !text.empty();
    if (!filterActive_) {
        for (CXTreeNode* n : store_) SetFilterFlags(n, false, false);
    } else {
        filterText_.assign(text);
        CXSearchText search(LowerAZ(text));
        struct Below {
            bool match = false;   // the node or one below it matches
            bool hidden = false;  // some node below it is hidden
        };
        std::vector<Below> path;  // one entry per open level, the root's first
        path.push_back({});
        CXTreeNode* n = root_.firstChild;
        while (n) {
            path.push_back({search.Matches(n), false});
            if (n->firstChild) {
                n = n->firstChild;
                continue;
            }
            // Finish n and every parent whose last child n closes.
            while (true) {
                const Below below = path.back();
                path.pop_back();
                const bool hidden = !below.match;
                SetFilterFlags(n, hidden, below.hidden);
                Below& up = path.back();
                up.match = up.match || below.match;
                up.hidden = up.hidden || hidden || below.hidden;
                // A hidden top-level node hides its whole subtree, and nothing in it is partial.
                if (hidden && n->parent == &root_ && below.hidden)
                    for (CXTreeNode* d = n->firstChild; d; d = NextInSubtree(d, n))
                        SetFilterFlags(d, true, false);
                if (hidden && n->parent == &root_) SetFilterFlags(n, true, false);
                if (n->nextSibling) {
                    n = n->nextSibling;
                    break;
                }
                n = n->parent;
                if (n == &root_) {
                    n = nullptr;
                    break;
                }
            }
        }
    }
    OnFilterApplied();
}

void CXTreeDoc::FindNodes(TextView text, std::vector<CXTreeNode*>& list) const {
    CXSearchText search(LowerAZ(text));
    const size_t from = list.size();
    for (CXTreeNode* n : store_) {
        if (search.Matches(n)) list.push_back(n);
    }
    std::sort(list.begin() + std::ptrdiff_t(from), list.end(),
              [](const CXTreeNode* a, const CXTreeNode* b) { return a->stamp_ > b->stamp_; });
}

}  // namespace lc
