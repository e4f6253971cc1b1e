// Layout, scrolling by whole rows, row rectangles and hit testing of the tree model.
#include <algorithm>

#include "model/tree_model.h"

namespace lc {

namespace {

constexpr int kBarWidth = 16;

}  // namespace

int CXTreeModel::ScrollPos() const {
    return bar_ ? bar_->Pos() : keptScrollPos_;
}

CXTreeNode* CXTreeModel::FirstVisible() {
    if (!firstVisible_) {
        firstVisible_ = FirstRow();
        if (bar_ && bar_->Pos() != 0) bar_->SetPos(0);  // the first row sits at offset 0
    }
    return firstVisible_;
}

void CXTreeModel::SetClientRect(const Rect& client) {
    // Compared before client_ is overwritten, or the change would go unnoticed.
    const bool heightChanged = client.Height() != client_.Height();
    client_ = client;
    if (updateDepth_ > 0) {
        layoutPending_ = true;
        recountPending_ = true;
        return;
    }
    // The new top and bottom must be in place before the heights are summed, because the sum
    // depends on the drawing height.
    drawRect_.top = client_.top;
    drawRect_.bottom = client_.bottom;
    if (heightChanged) {
        // Notes taller than the drawing area are drawn at its height, so the sum follows the height.
        totalHeight_ = SumRowHeights();
        if (bar_) bar_->SetTotal(totalHeight_);
    }
    Layout(false);
}

void CXTreeModel::Layout(bool recount) {
    if (updateDepth_ > 0) {
        layoutPending_ = true;
        // A pending recount is kept when a later call in the same update asks for none.
        recountPending_ = recountPending_ || recount;
        return;
    }
    layoutPending_ = recountPending_ = false;
    const Rect& c = client_;
    drawRect_.top = c.top;
    drawRect_.bottom = c.bottom;
    if (recount) {
        // Every change of the nodes or of the filter recounts; a filtered tree takes that walk to
        // link its shown siblings, so that drawing and stepping through rows skip the hidden ones.
        if (FilterActive() && !shownLinks_) LinkShownSiblings();
        totalHeight_ = SumRowHeights();
        if (bar_) bar_->SetTotal(totalHeight_);
    }
    Rect draw = c;
    bool realigned = false;
    if (c.Height() < totalHeight_) {
        draw.right = c.right - kBarWidth;
        drawRect_ = draw;
        // A recount with the bar already shown needs only the SetTotal above. A call without a
        // recount may follow a new client size, so the bar is placed again.
        if (bar_ && (!recount || !bar_->IsShown())) {
            bar_->Show(Rect{c.right - kBarWidth, c.top, c.right, c.bottom}, totalHeight_, c.Height(),
                       StandardRowHeight());
            // The kept position can be clamped only after Show has given the bar its range.
            if (restoreScrollPos_) bar_->SetPos(std::clamp(keptScrollPos_, 0, std::max(bar_->MaxPos(), 0)));
            ScrollRows(SR_REALIGN);
            realigned = true;
        }
    } else {
        drawRect_ = draw;
        if (bar_) {
            bar_->Hide();
            bar_->SetPos(0);
        }
        keptScrollPos_ = 0;
        ScrollRows(SR_REALIGN);
        realigned = true;
    }
    // A top row that stopped being a row (collapsed or filtered away) is taken from the bar again.
    if (!realigned && firstVisible_ && !IsRow(firstVisible_)) ScrollRows(SR_REALIGN);
    // Without a bar the request to restore the position stays open for a later layout that has
    // one.
    if (bar_) restoreScrollPos_ = false;
    Redraw();
}

void CXTreeModel::MoveBar(int delta) {
    if (!bar_) return;
    // The inner max keeps the bounds in order when MaxPos is negative; std::clamp is undefined
    // with the upper bound below the lower.
    const int pos = std::clamp(bar_->Pos() + delta, 0, std::max(bar_->MaxPos(), 0));
    bar_->SetPos(pos);
}

void CXTreeModel::Realign(bool setBar) {
    const int p = ScrollPos();
    int offset = 0;
    CXTreeNode* found = nullptr;
    int foundOffset = 0;
    // Picks the first row starting at or after the position, so a position inside a row rounds up
    // to the next one. With rows of 20, 20 and 60, position 25 puts the third row on top and, with
    // setBar, moves the bar to 40. An empty tree leaves no first row.
    for (CXTreeNode* r = FirstRow(); r; r = NextRow(r)) {
        found = r, foundOffset = offset;
        if (offset >= p) break;
        offset += RowHeight(r);
    }
    // Past the top of the last row (a tall last note): that row stays on top.
    firstVisible_ = found;
    if (setBar && bar_ && bar_->Pos() != foundOffset) bar_->SetPos(foundOffset);
}

void CXTreeModel::AlignToBar() {
    Realign(false);
    Redraw();
}

void CXTreeModel::ScrollRows(int code) {
    if (code != SR_REALIGN) {
        CXTreeNode* top = FirstVisible();
        int delta = 0;
        switch (code) {
            case SR_LINE_UP:
                if (CXTreeNode* before = top ? PrevRow(top) : nullptr) delta = -RowHeight(before);
                break;
            case SR_LINE_DOWN:
                if (top) delta = RowHeight(top);
                break;
            case SR_PAGE_UP: delta = -drawRect_.Height(); break;
            case SR_PAGE_DOWN: delta = drawRect_.Height(); break;
            default: return;
        }
        // A line up from the first row ends here, as there is no row before it to measure.
        if (delta == 0) return;
        MoveBar(delta);
    }
    Realign(true);
    Redraw();
}

void CXTreeModel::EnsureVisible(CXTreeNode* node) {
    if (!node) return;
    const Rect r = RowRect(node, true);
    if (IsEmptyRect(r)) return;
    int delta = 0;
    // The bar moves just far enough to show the row's bottom, and Realign then rounds up to a row
    // start; rounding down would cut the bottom off again. Scrolling up lands exactly on the row's
    // top.
    if (r.bottom > drawRect_.bottom)
        delta = r.bottom - drawRect_.bottom;
    else if (r.top < drawRect_.top)
        delta = r.top - drawRect_.top;
    if (delta == 0) return;
    MoveBar(delta);
    Realign(true);
    Redraw();
}

void CXTreeModel::ResizeNote(CXTreeNode* node, int& anchor, int y) {
    if (!node) return;
    const int wanted = node->height + (y - anchor);
    int height = wanted;
    if (wanted < StandardRowHeight()) {
        height = StandardRowHeight();
    } else if (wanted > drawRect_.Height()) {
        height = drawRect_.Height();
    } else {
        // The anchor follows the pointer because SetRowHeight below takes this movement into the
        // height. Otherwise, from height 40 and anchor 100, a second call at y = 110 would make 60
        // out of 50.
        anchor = y;
    }
    SetRowHeight(node, height);
}

CXTreeNode* CXTreeModel::LastFullyVisibleRow() {
    CXTreeNode* top = FirstVisible();
    if (!top) return nullptr;
    int offset = 0;
    CXTreeNode* r = FirstRow();
    for (; r && r != top; r = NextRow(r)) offset += RowHeight(r);
    // AlignToBar can leave the bar between two rows, so this query also moves the bar to the start
    // of the top row.
    if (r && bar_ && bar_->Pos() != offset) bar_->SetPos(offset);
    const int height = drawRect_.Height();
    // The top row is the answer even when it does not fit. With 20-pixel rows and a height of 50,
    // the sums 20, 40 and 60 make it the second row.
    CXTreeNode* last = top;
    int bottom = 0;
    for (r = top; r; r = NextRow(r)) {
        bottom += RowHeight(r);
        if (bottom > height) break;
        last = r;
    }
    return last;
}

Rect CXTreeModel::RowRect(const CXTreeNode* node, bool client) const {
    if (!IsRow(node)) return Rect{};
    int y = drawRect_.top;
    for (CXTreeNode* r = FirstRow(); r; r = NextRow(r)) {
        if (r == node) {
            // The walk adds up heights from the first row, which gives content coordinates; only
            // the client form takes off the scroll position. A node that is not a row gets an
            // empty rectangle, which EnsureVisible relies on.
            if (client) y -= ScrollPos();
            return Rect{drawRect_.left, y, drawRect_.right - 1, y + RowHeight(r)};
        }
        y += RowHeight(r);
    }
    return Rect{};
}

CXRowGeometry CXTreeModel::Geometry(const CXTreeNode* node, int top) const {
    return ComputeRowGeometry(*node, top, RowHeight(node), drawRect_.left, drawRect_.right, *metrics_);
}

CXTreeHit CXTreeModel::HitTest(Point p) {
    CXTreeHit hit;
    ForEachDrawnRow([&](CXTreeNode* n, int top) {
        if (hit.node || p.y < top || p.y >= top + RowHeight(n)) return;
        const int part = HitPart(*n, Geometry(n, top), p, *metrics_);
        // The node is set only together with a part, so a hit with HT_NONE always has a null node,
        // and DragOver depends on that.
        if (part != HT_NONE) hit = CXTreeHit{n, part, top};
    });
    return hit;
}

}  // namespace lc
