/*
 * Splits one tree row into rectangles and finds the part a point lies on. ComputeRowGeometry works
 * from the node's level, its flags, the measured name and the given row bounds. HitPart tests
 * those rectangles instead of deriving them again, so it needs the geometry of the same node at
 * the same top.
 */
#include "model/tree_geometry.h"

namespace lc {

namespace {

constexpr int kParamStep = 50;      // the parameter column starts on a 50-pixel step after the name
constexpr int kParamMinWidth = 20;  // narrower than this, the column takes the right half instead

}  // namespace

CXRowGeometry ComputeRowGeometry(const CXTreeNode& node, int top, int rowHeight, int left, int right,
                                 const CXTextMetrics& metrics) {
    CXRowGeometry g;
    const int h0 = metrics.FontHeight();
    const int x = left + kIndentFirst + kIndentStep * int(node.level);
    g.x = x;
    g.row = Rect{left, top, right, top + rowHeight};
    g.expandBox = Rect{x - 19, top + 2, x - 3, top + 18};
    g.boxCentre = Point{x - 11, top + 10};
    g.iconCell = Rect{x, top, x + kIconSize, top + kIconSize};
    g.text = Rect{node.icon != -1 ? x + kIconTextGap : x, top, right, top + rowHeight};
    if (node.Has(NF_NOTE)) {
        g.text.bottom = top + h0 + kRowPadding;
        g.body = Rect{left, g.text.bottom, right, top + rowHeight};
    }
    if (node.Has(NF_PARAM)) {
        const int nameWidth = metrics.TextWidth(NamePart(node.text(), node.flags));
        // Always goes past the name to the next step: with the text at 40, a name 120 wide gives
        // 40 + 100 + 50 = 190, and one exactly 100 wide gives the same.
        int start = g.text.left + (nameWidth / kParamStep) * kParamStep + kParamStep;
        if (start + kParamMinWidth >= right) start = (g.text.left + right) / 2;
        g.param = Rect{start, g.text.top, right, g.text.bottom};
    }
    return g;
}

int HitPart(const CXTreeNode& node, const CXRowGeometry& g, Point p, const CXTextMetrics& metrics) {
    if (p.y < g.row.top || p.y >= g.row.bottom) return HT_NONE;
    // The expand box lies left of g.x and a note's body starts at the row's left edge, so both are
    // tested before the check that rejects points left of g.x.
    if (node.firstChild && RectContains(g.expandBox, p)) return HT_EXPAND;
    if (node.Has(NF_NOTE) && RectContains(g.body, p)) return HT_BODY;
    if (node.Has(NF_PARAM) && RectContains(g.param, p)) return HT_PARAM;
    if (p.x < g.x || p.x >= g.row.right) return HT_NONE;
    const int textEnd = g.text.left + metrics.TextWidth(node.text());
    return p.x < textEnd ? HT_LABEL : HT_RIGHT;
}

}  // namespace lc
