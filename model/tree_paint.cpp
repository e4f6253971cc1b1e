/*
 * Turns a tree node into a plan of rectangles, colours, texts and lines for its row, without
 * calling a device. PlanRow resets the reused plan, takes the geometry from the tree, chooses the
 * fill and text colours, adds the note or parameter parts and leaves the connectors to PlanLines,
 * which reads the geometry stored in the plan. The drop mark and the rubber band are worked out
 * separately.
 */
#include "model/tree_paint.h"

#include <algorithm>

namespace lc {

namespace {

constexpr int kLabelBleed = 2;  // fills reach 2 pixels left of the label
constexpr int kBodyInset = 2;   // the body text keeps 2 pixels from the box, 4 on the left
constexpr int kGripHeight = 3;
constexpr int kNoteLineEnd = 7;  // a note's connector stops 7 pixels below the box centre
constexpr int kHorizontalLine = 8;
constexpr int kDropBandAbove = 2;  // the band spans the mark's line from 2 above to 1 below
constexpr int kDropBandBelow = 1;
constexpr int kDropIndent = 12;
constexpr int kDropBarWidth = 3;
constexpr int kGlyphLeft = 7, kGlyphUp = 8;
constexpr int kHighlightRaise = 64;

Colour Raise(Colour c, int d) {
    // The clamp keeps a channel from spilling into its neighbour: 200 raised by 64 gives 255, not
    // 264.
    auto ch = [&](int shift) { return std::clamp(int((c >> shift) & 0xFF) + d, 0, 255); };
    return TreeColour(ch(0), ch(8), ch(16));
}

// The node or one of its ancestors, the root included, is being dragged out.
bool InDraggedData(const CXTreeNode* n) {
    // Only the top of a dragged subtree needs the flag, as the rows below find it on the way up.
    for (; n; n = n->parent)
        if (n->Has(NF_DRAGGED)) return true;
    return false;
}

Rect Bleed(const Rect& r) {
    return Rect{r.left - kLabelBleed, r.top, r.right, r.bottom};
}

void PlanLines(const CXTreeModel& tree, const CXTreeNode* n, int top, int bottom, CXRowPaint& out) {
    const Point c = out.geometry.boxCentre;
    const int textBottom = out.geometry.text.bottom;
    const bool note = n->Has(NF_NOTE);
    const bool children = tree.FirstShownChild(n) != nullptr;
    // The first row has nothing above it, so its line starts at the box centre; when it would also
    // end there, the line has no length and is dropped.
    const int y0 = n == tree.FirstRow() ? c.y : top;
    int y1 = c.y;
    if (!children && note)
        y1 = c.y + kNoteLineEnd;
    else if (tree.NextShownSibling(n))
        y1 = textBottom;
    if (y1 > y0) out.lines.push_back(CXLine{c.x, y0, c.x, y1});
    out.lines.push_back(CXLine{c.x, c.y, c.x + kHorizontalLine, c.y});
    if (children) {
        out.glyph = n->IsExpanded() ? 1 : 0;
        out.glyphAt = Point{c.x - kGlyphLeft, c.y - kGlyphUp};
    }
    // The lines of the ancestors that still have siblings to come pass this row.
    int x = c.x;
    // x moves left for each ancestor, with or without a line, so that a line lands in its own
    // ancestor's column.
    for (const CXTreeNode* a = n->parent; a && a != tree.Root(); a = a->parent) {
        x -= kIndentStep;
        if (tree.NextShownSibling(a)) out.lines.push_back(CXLine{x, top, x, note ? textBottom : bottom});
    }
}

}  // namespace

CXTreePalette TreePalette(bool focused) {
    CXTreePalette p;
    p.selectionBack = focused ? TreeColour(56, 106, 186) : TreeColour(200, 200, 200);
    p.selectionText = focused ? TreeColour(255, 255, 255) : TreeColour(0, 0, 0);
    // Derived from the fill just set: focused (56, 106, 186) becomes (120, 170, 250), while the
    // unfocused grey is clamped to white.
    p.highlight = Raise(p.selectionBack, kHighlightRaise);
    p.lines = TreeColour(128, 128, 128);
    return p;
}

void PlanRow(const CXTreeModel& tree, const CXTreeNode* n, int top, const CXTreePaintState& state,
             CXRowPaint& out) {
    const int height = tree.RowHeight(n);
    const int bottom = top + height;
    std::vector<CXLine> lines = std::move(out.lines);  // keeps its room from row to row
    // The moved vector still holds the previous row's lines.
    lines.clear();
    out = CXRowPaint{};
    out.lines = std::move(lines);
    out.node = n;
    out.geometry = tree.Geometry(n, top);
    const CXRowGeometry& g = out.geometry;
    const CXTreePalette& pal = state.palette;
    const CXTreeNode* drop = tree.DropNode();

    // The first match wins: dragged data over the drop target, the drop target over the selection.
    if (InDraggedData(n)) {
        out.filled = true, out.fillColour = kDraggedBack, out.textColour = kDraggedText;
    } else if (n == drop) {
        out.filled = true, out.fillColour = pal.highlight, out.textColour = pal.selectionText;
    } else if (n->IsSelected()) {
        out.filled = true;
        out.fillColour = drop ? kInactiveDropBack : pal.selectionBack;
        out.textColour = pal.selectionText;
    }
    if (out.filled) out.fill = Bleed(g.text);
    if (state.icons && n->icon != -1) out.icon = n->icon;

    out.label = g.text;
    out.labelText = n->text();
    if (n->Has(NF_NOTE)) {
        out.kind = CXRowPaint::NOTE;
        out.body = g.body;
        out.bodyOutlined = g.body.Height() > kBodyInset;
        out.bodyText = Rect{g.body.left + 2 * kBodyInset, g.body.top + kBodyInset, g.body.right - kBodyInset,
                            g.body.bottom - kBodyInset};
        if (!drop) {
            out.hasGrip = true;
            // With bottom at 60 the strip covers 57 to 60 and the press target 56 to 61.
            out.grip = Rect{out.bodyOutlined ? g.row.left + 1 : g.text.left - kLabelBleed,
                            bottom - kGripHeight, g.row.right, bottom};
            out.gripTarget = Rect{out.grip.left, out.grip.top - 1, out.grip.right, out.grip.bottom + 1};
        }
    } else {
        // This replaces the text colour chosen above, even that of a dragged or target row, while
        // the fill stays.
        if (tree.FilterActive() && n->Has(NF_PARTIAL))
            out.textColour = n->IsSelected() ? Raise(pal.selectionBack, kHighlightRaise) : kPartialText;
        if (n->Has(NF_PARAM)) {
            out.kind = CXRowPaint::PARAM;
            // Moved out first, so that the label is not assigned from a part of itself.
            const Text text = std::move(out.labelText);
            out.labelText.assign(NamePart(text, n->flags));
            out.param = g.param;
            if (text.find(u'\t') != Text::npos) {
                out.paramValue.assign(ParamPart(text, n->flags));
                out.paramText = Rect{g.param.left + 2, g.param.top, g.param.right, g.param.bottom};
            }
        }
    }
    PlanLines(tree, n, top, bottom, out);
}

CXDropMark PlanDropMark(const CXTreeModel& tree, const CXTreeNode* node, int top, int mode) {
    CXDropMark mark;
    if (!node || mode < DM_BEFORE || mode > DM_INTO) return mark;
    const CXRowGeometry g = tree.Geometry(node, top);
    const int line = mode == DM_BEFORE ? top : g.text.bottom;
    const int left = mode == DM_INTO ? g.x : g.x - kDropIndent;
    mark.band = Rect{left, line - kDropBandAbove, g.row.right, line + kDropBandBelow};
    const int limit = tree.DrawRect().top;
    // Near the upper edge the band is shifted whole, not cut: with top and limit both 0, a
    // DM_BEFORE band from -2 to 1 becomes 0 to 3.
    if (mark.band.top < limit) {
        mark.band.bottom += limit - mark.band.top;
        mark.band.top = limit;
    }
    // Set after the shift, because the bar ends where the band ends.
    if (mode == DM_INTO) mark.bar = Rect{g.x, top, g.x + kDropBarWidth, mark.band.bottom};
    mark.shown = true;
    return mark;
}

Rect MarqueeClientRect(const Rect& content, int scrollPos) {
    return Rect{content.left, content.top - scrollPos, content.right, content.bottom - scrollPos};
}

}  // namespace lc
