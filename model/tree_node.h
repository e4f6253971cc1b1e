// One node of a panel's tree: its links, its text, its row height and the item it owns.
#pragma once

#include <cstdint>
#include <memory>

#include "model/item.h"
#include "util/text.h"

namespace lc {

// Node flags; NF_NOTE (0x08, a text note: title line and body box) and NF_PARAM (0x40, the row has
// a parameter column) come with the items, which set them.
constexpr uint16_t NF_SELECTED = 0x01;
constexpr uint16_t NF_EXPANDED = 0x02;
constexpr uint16_t NF_CURRENT = 0x04;
constexpr uint16_t NF_HIDDEN = 0x10;   // hidden by the quick filter
constexpr uint16_t NF_DRAGGED = 0x20;  // part of the data being dragged out
constexpr uint16_t NF_PARTIAL = 0x80;  // some node below it is hidden by the filter

// The root's level; its children get 0. A node at kMaxNodeLevel takes no children, so that levels
// never wrap around into the root's.
constexpr uint16_t kRootLevel = 0xFFFF;
constexpr uint16_t kMaxNodeLevel = 0xFFFE;

class CXTreeNode {
public:
    CXTreeNode() = default;
    CXTreeNode(const CXTreeNode&) = delete;
    CXTreeNode& operator=(const CXTreeNode&) = delete;

    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
    void SetFlag(uint16_t flag, bool on) { flags = on ? uint16_t(flags | flag) : uint16_t(flags & ~flag); }
    bool IsExpanded() const { return Has(NF_EXPANDED); }
    bool IsHidden() const { return Has(NF_HIDDEN); }
    bool IsSelected() const { return Has(NF_SELECTED); }

    CXTreeNode* prevSibling = nullptr;
    CXTreeNode* nextSibling = nullptr;
    CXTreeNode* firstChild = nullptr;
    CXTreeNode* lastChild = nullptr;  // kept so that appending is O(1)
    CXTreeNode* parent = nullptr;
    // The all-nodes list, newest first; the first node's prevInList is the root.
    CXTreeNode* nextInList = nullptr;
    CXTreeNode* prevInList = nullptr;
    // The first later sibling that the quick filter shows; kept by a filtered tree so that its rows
    // are walked past the hidden ones in one step (see CXTreeModel::NextShownSibling).
    CXTreeNode* nextShown = nullptr;

    Text text;       // for a node with NF_PARAM: name, TAB, parameter
    int height = 0;  // wanted row height; the view limits it to its drawing height
    int icon = -1;
    std::unique_ptr<CXObject> item;
    uint16_t level = 0;
    uint16_t flags = 0;
};

// The node after n in pre-order within top's subtree, or none after the subtree's last node.
inline CXTreeNode* NextInSubtree(const CXTreeNode* n, const CXTreeNode* top) {
    if (n->firstChild) return n->firstChild;
    while (n != top && !n->nextSibling) n = n->parent;
    return n == top ? nullptr : n->nextSibling;
}

}  // namespace lc
