/*
 * Turns presses, clicks, keys and pointer moves on a tree into selection changes, scrolling and
 * answers about what to edit, without touching a window. A press first goes through PressSelect,
 * and if it is released without a drag, Click gets that answer in its context and finishes the
 * selection. CXMarquee takes the starting selection in Begin and corrects the row marks on each
 * Apply. CXNoteResize keeps its node and anchor from one Move to the next.
 */
#include "model/tree_input.h"

#include <algorithm>
#include <cstdlib>

namespace lc {

namespace {

constexpr int kMinPressDrag = 20;  // a press on a label must travel this far to become a drag
constexpr int kEditorBleed = 2;    // the editor starts 2 pixels left of the text

}  // namespace

int EditTextKind(int editKind) {
    switch (editKind) {
        case EK_BODY: return TK_BODY;
        case EK_PARAM: return TK_PARAM;
        default: return TK_NAME;
    }
}

CXPressRecord::Result CXPressRecord::Test(Point p, uint32_t now, const Metrics& m) const {
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // Exactly m.time elapsed already counts as a first press.
    if (x < 0 || now - time >= m.time) return FIRST;
    if (std::abs(p.x - x) <= m.width && std::abs(p.y - y) < m.height) return DOUBLE;
    return CANCEL_PENDING;
}

bool PressSelect(CXTreeModel& tree, CXTreeNode* node, bool shift, bool ctrl) {
    if (!node) return false;
    if (shift) {
        // Without a current node the pressed one becomes the start of the range, keeping its own
        // mark until SelectRange runs.
        if (!tree.CurrentNode()) tree.SetCurrent(node, node->IsSelected());
        tree.SelectRange(tree.CurrentNode(), node);
        return false;
    }
    // Ctrl is left for Click to toggle on release. A selected node is left alone so that a drag
    // can still take the whole selection; Click narrows it to one node.
    if (ctrl || node->IsSelected()) return false;
    tree.SelectOnly(node, true);
    return true;
}

bool IsDragMove(Point press, Point now, int dragWidth, int dragHeight, int part) {
    // With a platform distance of 4, a label press moved 20 pixels is still a click and 21 makes a
    // drag; right of the label 5 is enough.
    if (part != HT_RIGHT) {
        dragWidth = std::max(dragWidth, kMinPressDrag);
        dragHeight = std::max(dragHeight, kMinPressDrag);
    }
    return std::abs(now.x - press.x) > dragWidth || std::abs(now.y - press.y) > dragHeight;
}

ClickAction Click(CXTreeModel& tree, CXTreeNode* node, int part, const CXClickContext& c) {
    if (!node || c.shift) return CLICK_NONE;
    // Counted before ClearSelection below, which would lose the number the rename test needs.
    const size_t selectedBefore = tree.CountSelected();
    if (c.ctrl) {
        tree.SetCurrent(node, !node->IsSelected());
        return CLICK_NONE;
    }
    tree.ClearSelection();
    tree.SetCurrent(node, true);
    if (part == HT_PARAM) return CLICK_EDIT_PARAM;
    if (part == HT_BODY) return CLICK_EDIT_BODY;
    // The press left the selection unchanged and one node was selected, so this click hit the node
    // that was already selected alone. A click that selects the node, or narrows several to one,
    // arms no rename.
    if ((part == HT_LABEL || part == HT_RIGHT) && !c.changed && selectedBefore == 1 && c.editMode &&
        !tree.EditNode() && !c.editorOpen)
        return CLICK_ARM_RENAME;
    return CLICK_NONE;
}

bool EditForKey(const CXTreeNode* current, int key, bool ctrl, int& kind, bool& selectAll) {
    if (!current) return false;
    const bool param = current->Has(NF_PARAM);
    // Ctrl+F2 on a node without a parameter falls back to the name. When the answer is false, kind
    // and selectAll are left as they were.
    if (key == KEY_F2) {
        kind = ctrl && param ? EK_PARAM : EK_NAME;
        selectAll = kind == EK_PARAM;
        return true;
    }
    if (key == KEY_F3) {
        if (param) {
            kind = EK_PARAM, selectAll = true;
            return true;
        }
        if (current->Has(NF_NOTE)) {
            kind = EK_BODY, selectAll = false;
            return true;
        }
    }
    return false;
}

Rect EditorRect(const CXTreeNode& node, const CXRowGeometry& g, int editKind) {
    switch (editKind) {
        case EK_BODY: return Rect{g.body.left, g.body.top, g.body.right + 1, g.body.bottom};
        case EK_PARAM:
            return Rect{g.param.left - kEditorBleed, g.param.top, g.param.right - 1, g.param.bottom};
        default: {
            // The name editor may run past the label's end, but stops a pixel short of the
            // parameter column when there is one.
            const int right = node.Has(NF_PARAM) ? g.param.left - 1 : g.text.right - 1;
            return Rect{g.text.left - kEditorBleed, g.text.top, right, g.text.bottom};
        }
    }
}

Rect TipRect(const CXRowGeometry& g) {
    return Rect{g.text.left - kEditorBleed, g.text.top, g.text.right, g.text.bottom};
}

CXTreeNode* DrawnRowAt(CXTreeModel& tree, int y) {
    CXTreeNode* found = nullptr;
    tree.ForEachDrawnRow([&](CXTreeNode* n, int top) {
        // The walk cannot be stopped early, so the first match is kept and later rows are passed
        // over.
        if (!found && y >= top && y < top + tree.RowHeight(n)) found = n;
    });
    return found;
}

bool AutoScroll(CXTreeModel& tree, CXTreeScrollBar& bar, CXTreeNode* node, int y) {
    if (!node || !bar.IsShown()) return false;
    const int height = tree.RowHeight(node);
    int delta = 0;
    // Near the top means the upper half of a row's height; near the bottom means a whole row's
    // height.
    if (y < height / 2) {
        const CXTreeNode* before = tree.PrevRow(node);
        if (!before) return false;
        delta = -tree.RowHeight(before);
    } else if (y >= tree.ClientRect().bottom - height) {
        const CXTreeNode* after = tree.NextRow(node);
        if (!after) return false;
        delta = tree.RowHeight(after);
    } else {
        return false;
    }
    // SetPos does not clamp, so it is done here; the inner max keeps the upper bound from falling
    // below 0, which std::clamp requires.
    const int pos = std::clamp(bar.Pos() + delta, 0, std::max(bar.MaxPos(), 0));
    if (pos == bar.Pos()) return false;
    bar.SetPos(pos);
    // SetPos sends no notification, so the rows have to be realigned to the new position
    // explicitly.
    tree.ScrollRows(SR_REALIGN);
    return true;
}

void CXMarquee::Begin(const CXTreeModel& tree, bool shift, bool ctrl) {
    initial_.clear();
    ctrl_ = ctrl;
    // With no modifier the set stays empty, so Apply unselects every row outside the band.
    if (!shift && !ctrl) return;
    std::vector<CXTreeNode*> tops;
    tree.GetSelectedTops(tops);
    initial_.insert(tops.begin(), tops.end());
}

bool CXMarquee::Apply(CXTreeModel& tree, const Rect& band) {
    const Rect& area = tree.DrawRect();
    bool changed = false;
    // Rows are stacked from the top of the drawing area without the scroll position, matching a
    // band in content coordinates.
    int top = area.top;
    for (CXTreeNode* r = tree.FirstRow(); r; r = tree.NextRow(r)) {
        const int height = tree.RowHeight(r);
        const Rect row{area.left, top, area.right - 1, top + height};
        top += height;
        const bool listed = initial_.count(r) != 0;
        const bool selected = r->IsSelected();
        bool want = selected;
        if (RectsMeet(row, band)) {
            if (!selected && !listed) want = true;
            // With Ctrl a listed row loses its mark under the band and gets it back below once the
            // band leaves. Comparing with the starting set, not the last mark, keeps repeated
            // calls from toggling it again.
            if (selected && listed && ctrl_) want = false;
        } else {
            if (selected && !listed) want = false;
            if (!selected && listed) want = true;
        }
        if (want != selected) {
            r->SetFlag(NF_SELECTED, want);
            changed = true;
        }
    }
    return changed;
}

// The corners may come in any order: (5,9) and (5,2) give left 5, top 2, right 6, bottom 10.
Rect CXMarquee::Between(Point a, Point b) {
    // Both corner pixels belong to the band, so a straight vertical drag still touches rows.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

int CXNoteResize::Move(const CXTreeModel& tree, int y) {
    if (!node_) return 0;
    // Height 60 with the anchor at 100 and the pointer at 130 gives 90. The caller must store the
    // result in the node, because the next step adds to that height from the moved anchor.
    const int wanted = node_->height + (y - anchor_);
    const int lowest = tree.StandardRowHeight();
    const int highest = std::max(tree.DrawRect().Height(), lowest);
    // At either limit the anchor stays where it was; it moves only with a height inside the
    // limits.
    if (wanted < lowest) return lowest;
    if (wanted > highest) return highest;
    anchor_ = y;
    return wanted;
}

}  // namespace lc
