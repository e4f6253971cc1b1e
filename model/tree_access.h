// The rows of a panel's tree as a screen reader takes them: every row (the expanded, unfiltered
// part of the tree) numbered from 1 in row order, the numbers being the rows' child ids, and each
// row's name, value (what opening it launches, or a note's text), level, marks and place. The tree
// window keeps one and marks it stale whenever the tree changes; the list is made again on the next
// question.
#pragma once

#include <vector>

#include "model/rect.h"
#include "model/tree_model.h"

namespace lc {

struct CXAccessRow {
    Text name;
    Text value;
    int level = 1;  // top-level rows 1
    bool hasChildren = false;
    bool expanded = false;
    bool selected = false;
    bool current = false;
    bool onScreen = false;  // inside the drawing area (the rest is scrolled away)
    Rect rect;              // client coordinates
};

class CXTreeAccessRows {
public:
    explicit CXTreeAccessRows(const CXTreeModel& tree) : tree_(&tree) {}

    void SetTree(const CXTreeModel& tree) {
        tree_ = &tree;
        stale_ = true;
    }
    void MarkStale() { stale_ = true; }
    int Count() const;
    // The row of a child id, or none.
    CXTreeNode* NodeOf(int id) const;
    // The child id of a node's row, 0 when the node is no row.
    int IdOf(const CXTreeNode* node) const;
    bool Describe(int id, CXAccessRow& out) const;
    // The child ids of the selected rows, in row order.
    std::vector<int> Selected() const;
    // The row at a client point, 0 on none.
    int RowAt(Point client) const;

private:
    void Refresh() const;

    const CXTreeModel* tree_;
    mutable std::vector<CXTreeNode*> rows_;
    mutable bool stale_ = true;
};

}  // namespace lc
