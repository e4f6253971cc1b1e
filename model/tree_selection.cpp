// Selection operations and keyboard navigation of the tree model.
#include <algorithm>

#include "model/tree_model.h"

namespace lc {

namespace {

// Letters fold to upper case for the type-ahead search; digits stay.
char16_t UpperAZ(char16_t c) {
    // Only a to z change: 'a' (97) becomes 'A' (65), while an accented letter comes back as it is.
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

}  // namespace

// The walk reaches rows only, so a selected node that is no row at the moment keeps its flag.
void CXTreeModel::ClearSelection() {
    for (CXTreeNode* r = FirstRow(); r; r = NextRow(r)) r->SetFlag(NF_SELECTED, false);
    Redraw();
}

void CXTreeModel::SetCurrent(CXTreeNode* node, bool selected) {
    if (!node || node == &root_) return;
    // The old current node loses its flag before the new one gets it, so that passing the node
    // that is already current leaves it marked.
    if (currentNode_) currentNode_->SetFlag(NF_CURRENT, false);
    node->SetFlag(NF_CURRENT, true);
    node->SetFlag(NF_SELECTED, selected);
    currentNode_ = node;
    Redraw();
}

void CXTreeModel::SelectOnly(CXTreeNode* node, bool reveal) {
    // The root leaves the selection untouched, whereas a null node clears it and stops there, with
    // currentNode_ still as it was.
    if (node == &root_) return;
    ClearSelection();
    if (!node) return;
    SetCurrent(node, true);
    if (!reveal) return;
    BeginUpdate();
    // The ancestors are opened from the parent upwards, inside one update, and before
    // EnsureVisible, which needs the node to be a row. The node itself is not expanded.
    for (CXTreeNode* a = node->parent; a && a != &root_; a = a->parent) Expand(a, true);
    EndUpdate();
    EnsureVisible(node);
}

void CXTreeModel::SelectRange(CXTreeNode* a, CXTreeNode* b) {
    if (!IsRow(a) || !IsRow(b)) return;
    CXTreeNode* end = nullptr;
    for (CXTreeNode* r = FirstRow(); r; r = NextRow(r)) {
        // Whichever of the two rows comes first makes the other one the end, so their order does
        // not matter. With a at row 4 and b at row 1, the walk starts at row 1 and stops after row
        // 4; with a equal to b, one row is marked. Rows already selected elsewhere stay selected.
        if (!end && (r == a || r == b)) end = (r == a) ? b : a;
        if (!end) continue;
        r->SetFlag(NF_SELECTED, true);
        if (r == end) break;
    }
    Redraw();
}

void CXTreeModel::GetSelectedTops(std::vector<CXTreeNode*>& list) const {
    // Rows come in pre-order, so the rows below a selected row follow it with a deeper level.
    const CXTreeNode* top = nullptr;
    for (CXTreeNode* r = FirstRow(); r; r = NextRow(r)) {
        // For selected rows at levels 0 and 1 followed by a selected row at level 0, the first and
        // third are listed; the second is skipped because 1 is deeper than 0.
        if (top && r->level > top->level) continue;
        top = nullptr;
        if (r->IsSelected()) {
            list.push_back(r);
            top = r;
        }
    }
}

size_t CXTreeModel::CountSelected() const {
    size_t count = 0;
    // Counts every node, not just the rows, so selected nodes in a closed branch are included.
    for (const CXTreeNode* n : AllNodes()) count += n->IsSelected() ? 1 : 0;
    return count;
}

// Each row's state is worked out from the selection at the start of the drag, so the call can be
// repeated as the band grows and shrinks. Inside the band an unselected row becomes selected, and
// with ctrl an initially selected one is cleared; outside it a row returns to its initial state.
void CXTreeModel::ApplyBand(const Rect& band, const std::vector<CXTreeNode*>& initial, bool ctrl) {
    std::vector<CXTreeNode*> sorted(initial);
    std::sort(sorted.begin(), sorted.end());
    // Rows are stacked without gaps from the top of drawRect_: with top 10 and heights 20 and 30
    // they span 10 to 30 and 30 to 60. The band must use the same coordinates.
    int y = drawRect_.top;
    for (CXTreeNode* r = FirstRow(); r; r = NextRow(r)) {
        const Rect row{drawRect_.left, y, drawRect_.right - 1, y + RowHeight(r)};
        y = row.bottom;
        const bool initiallySelected = std::binary_search(sorted.begin(), sorted.end(), r);
        if (RectsMeet(row, band)) {
            if (!r->IsSelected() && !initiallySelected)
                r->SetFlag(NF_SELECTED, true);
            else if (r->IsSelected() && initiallySelected && ctrl)
                r->SetFlag(NF_SELECTED, false);
        } else {
            if (r->IsSelected() && !initiallySelected)
                r->SetFlag(NF_SELECTED, false);
            else if (!r->IsSelected() && initiallySelected)
                r->SetFlag(NF_SELECTED, true);
        }
    }
    Redraw();
}

// True means the key belongs to the tree, even when nothing moved, for instance Up on the first
// row.
bool CXTreeModel::OnNavigationKey(int key) {
    CXTreeNode* c = currentNode_;
    switch (key) {
        case KEY_UP:
            if (!c) {
                if (CXTreeNode* first = FirstRow()) SelectOnly(first, true);
            } else if (CXTreeNode* prev = PrevRow(c)) {
                SelectOnly(prev, true);
            }
            return true;
        case KEY_DOWN:
            if (CXTreeNode* next = c ? NextRow(c) : FirstRow()) SelectOnly(next, true);
            return true;
        case KEY_HOME:
            if (CXTreeNode* first = FirstRow()) SelectOnly(first, true);
            return true;
        case KEY_END:
            // Scrolling comes first, so that the last fully visible row is looked up in the final
            // view.
            if (bar_ && bar_->IsShown()) bar_->SetPos(bar_->MaxPos());
            Realign(false);
            if (CXTreeNode* last = LastFullyVisibleRow()) SelectOnly(last, false);
            return true;
        case KEY_PAGE_DOWN:
            // The current row becomes the top of the view before the last fully visible row is
            // taken. If it is already the top, or the bar is at its end, only the selection moves.
            if (c && FirstVisible() != c && bar_ && bar_->IsShown() && bar_->Pos() < bar_->MaxPos() &&
                IsRow(c))
                firstVisible_ = c;
            if (CXTreeNode* last = LastFullyVisibleRow()) SelectOnly(last, false);
            return true;
        case KEY_PAGE_UP:
            if (!c) {
                if (CXTreeNode* first = FirstRow()) SelectOnly(first, true);
            } else if (c == LastFullyVisibleRow()) {
                SelectOnly(FirstVisible(), false);
            } else {
                // Back from c until the rows passed fill the drawing height.
                CXTreeNode* r = c;
                // With a height of 100 and rows of 30, left goes 70, 40, 10, -20, so the selection
                // moves up four rows. Running out of rows gives the first row.
                for (int left = drawRect_.Height(); left > 0;) {
                    r = PrevRow(r);
                    if (!r) break;
                    left -= RowHeight(r);
                }
                SelectOnly(r ? r : FirstRow(), true);
            }
            return true;
        case KEY_LEFT:
            if (!c) return true;
            // An open node is closed first; the next press moves to the parent. A top-level node
            // stays selected, since the root cannot be.
            if (c->IsExpanded() && c->firstChild)
                Expand(c, false);
            else if (c->parent && c->parent != &root_)
                SelectOnly(c->parent, true);
            return true;
        case KEY_RIGHT:
            if (!c || !c->firstChild) return true;
            if (!c->IsExpanded()) {
                Expand(c, true);
            } else {
                // Hidden children are passed over; when all are hidden, the selection stays.
                CXTreeNode* child = c->firstChild;
                while (child && child->IsHidden()) child = child->nextSibling;
                if (child) SelectOnly(child, true);
            }
            return true;
        default: break;
    }
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        // The search starts below the current row and ends at the last one without wrapping round.
        // Only the text is folded, as the key is already a capital or a digit.
        for (CXTreeNode* r = c ? NextRow(c) : FirstRow(); r; r = NextRow(r)) {
            if (r->TextSize() > 0 && UpperAZ(r->TextAt(0)) == char16_t(key)) {
                SelectOnly(r, false);
                break;
            }
        }
        return true;
    }
    return false;
}

}  // namespace lc
