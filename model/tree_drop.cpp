// Where a drag hovering over the tree would drop, and the drop itself.
#include "model/tree_model.h"

namespace lc {

namespace {

// The walk starts at the node itself, so a dragged node is refused as a target for itself and for
// its whole subtree; null gives false.
bool DraggedOrBelowDragged(const CXTreeNode* n) {
    for (; n; n = n->parent) {
        if (n->Has(NF_DRAGGED)) return true;
    }
    return false;
}

// Dropping to the right of this much past the text start drops into the row.
constexpr int kIntoOffset = 20;

}  // namespace

bool CXTreeModel::DragOver(Point p) {
    if (root_.Has(NF_DRAGGED)) return false;
    const CXTreeHit hit = HitTest(p);
    CXTreeNode* q = hit.node;
    const bool droppable = !DraggedOrBelowDragged(q);
    // HitTest leaves the node null with HT_NONE, so this branch has to return before the code
    // below uses q. A point left of a row's icon can end up here too, not only one below the last
    // row.
    if (hit.part == HT_NONE) {
        if (dropNode_ != &root_) {
            if (!dropNode_ && !root_.firstChild) {
                SetDrop(&root_, DM_BEFORE);
            } else {
                CXTreeNode* last = root_.lastChild;
                while (last && last->IsHidden()) last = last->prevSibling;
                SetDrop(last, last ? DM_AFTER : 0);
            }
        }
        Redraw();
        return dropNode_ != nullptr;
    }
    if (hit.part == HT_EXPAND) {
        if (droppable && !q->IsExpanded()) Expand(q, true);
        return droppable;
    }
    const Rect text = Geometry(q, hit.top).text;
    int mode = DM_BEFORE;
    // The upper half drops before the row; the lower half is split by x. With the text starting at
    // 40, x = 60 drops after the row and x = 61 into it. For a note only the title line is halved,
    // so its body counts as lower half.
    if (p.y >= (text.top + text.bottom) / 2) mode = p.x > text.left + kIntoOffset ? DM_INTO : DM_AFTER;
    if (droppable) {
        SetDrop(q, mode);
        // The hovered row becomes current; the selection stays as it is.
        if (currentNode_) currentNode_->SetFlag(NF_CURRENT, false);
        q->SetFlag(NF_CURRENT, true);
        currentNode_ = q;
    }
    EnsureVisible(q);
    Redraw();
    AutoScroll(q, p.y);
    return droppable && dropNode_ != nullptr;
}

bool CXTreeModel::DropRecords(CXArchive& records) {
    if (!dropNode_) return false;
    CXTreeNode* parent = nullptr;
    // The position is the sibling to insert behind: between A and B, dropping before B passes A
    // and dropping after B passes B. DM_INTO keeps kLast.
    CXTreeNode* position = kLast;
    switch (dropMode_) {
        case DM_BEFORE:
            parent = dropNode_->parent;
            position = dropNode_->prevSibling;  // none: as the first child
            break;
        case DM_AFTER:
            parent = dropNode_->parent;
            position = dropNode_;
            break;
        case DM_INTO: parent = dropNode_; break;
        default: return false;
    }
    return InsertFromData(records, parent ? parent : &root_, position, 0);
}

// Scrolls by the height of the row that comes into view. With 20-pixel rows and a client bottom of
// 300, this happens for y below 10 or from 280 on.
void CXTreeModel::AutoScroll(CXTreeNode* node, int y) {
    if (!node) return;
    const int h = RowHeight(node);
    CXTreeNode* neighbour = nullptr;
    int delta = 0;
    if (y < h / 2) {
        neighbour = PrevRow(node);
        if (neighbour) delta = -RowHeight(neighbour);
    } else if (y >= client_.bottom - h) {
        neighbour = NextRow(node);
        if (neighbour) delta = RowHeight(neighbour);
    }
    if (!neighbour) return;
    MoveBar(delta);
    Realign(true);
    Redraw();
}

}  // namespace lc
