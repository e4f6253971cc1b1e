// What the tree window paints for each drawn row, worked out without a device: fills, texts, the
// note's body box and grip, the parameter column, the connector lines and the expand glyph, the
// drop mark and the rubber band. The window only carries the plan out with its drawing calls.
#pragma once

#include <vector>

#include "model/tree_model.h"

namespace lc {

// The colours of one paint, which depend on whether the tree has the keyboard focus.
struct CXTreePalette {
    Colour selectionBack = 0;
    Colour selectionText = 0;
    Colour highlight = 0;  // the drop target row
    Colour lines = 0;
};
CXTreePalette TreePalette(bool focused);

constexpr Colour TreeColour(int r, int g, int b) {
    return Colour(r & 0xFF) | (Colour(g & 0xFF) << 8) | (Colour(b & 0xFF) << 16);
}

// Fixed colours of the tree's painting.
constexpr Colour kTreeBackground = TreeColour(255, 255, 255);
constexpr Colour kTreeText = TreeColour(0, 0, 0);
constexpr Colour kDraggedBack = TreeColour(192, 200, 192);
constexpr Colour kDraggedText = TreeColour(64, 64, 64);
constexpr Colour kInactiveDropBack = TreeColour(200, 200, 200);  // the selection while a drag hovers
constexpr Colour kPartialText = TreeColour(136, 136, 136);       // filtered-out nodes below it
constexpr Colour kBoxFill = TreeColour(245, 245, 255);           // note body box, parameter column
constexpr Colour kBodyOutline = TreeColour(160, 160, 160);       // the line colour raised by 32
constexpr Colour kBodyText = TreeColour(20, 20, 30);
constexpr Colour kGripFill = TreeColour(130, 160, 130);
constexpr Colour kParamOutline = TreeColour(164, 164, 164);
constexpr Colour kParamText = TreeColour(22, 22, 22);
constexpr Colour kMarqueeColour = TreeColour(124, 159, 193);

// A line from (x0, y0) towards (x1, y1), the end point left out (as a pen draws it).
struct CXLine {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const CXLine&) const = default;
};

struct CXRowPaint {
    enum Kind { PLAIN, NOTE, PARAM };

    const CXTreeNode* node = nullptr;
    CXRowGeometry geometry;
    Kind kind = PLAIN;

    bool filled = false;  // the label's background
    Rect fill;
    Colour fillColour = 0;
    Colour textColour = kTreeText;

    int icon = -1;  // image of the shared button strip at the icon cell, -1 for none

    // The label: the whole text (a note's title, several lines allowed), or the name part of a node
    // with a parameter; one vertically centred line otherwise.
    Rect label;
    Text labelText;

    // A note: the body box, its outline (only when more than 2 pixels tall), the body text area and
    // the resize grip (none while a drag hovers over the tree).
    Rect body;
    bool bodyOutlined = false;
    Rect bodyText;
    bool hasGrip = false;
    Rect grip;        // the painted strip
    Rect gripTarget;  // the strip grown by a pixel up and down: where a press grabs it

    // A node with a parameter: the column and the parameter drawn 2 pixels in (empty: nothing).
    Rect param;
    Rect paramText;
    Text paramValue;

    std::vector<CXLine> lines;
    int glyph = -1;  // expand glyph of the small strip: 0 collapsed, 1 expanded, -1 none
    Point glyphAt;
};

// The drop mark over the target row: the band and, for a drop into the node, the bar beside it.
struct CXDropMark {
    bool shown = false;
    Rect band;
    Rect bar;  // empty unless the drop goes into the node
};

// What every paint needs to know of the tree beyond its nodes.
struct CXTreePaintState {
    CXTreePalette palette;
    bool icons = true;  // the shared image list is set
};

// The plan for the drawn row `node` whose top is at `top`.
void PlanRow(const CXTreeModel& tree, const CXTreeNode* node, int top, const CXTreePaintState& state,
             CXRowPaint& out);

// Every drawn row from the top row down, each planned in turn; the grips of the drawn notes are
// recorded in the tree (emptied first). f(const CXRowPaint&) is called for each row.
template <class F>
void PlanDrawnRows(CXTreeModel& tree, const CXTreePaintState& state, F&& f) {
    tree.ClearNoteGrips();
    CXRowPaint paint;
    tree.ForEachDrawnRow([&](CXTreeNode* n, int top) {
        PlanRow(tree, n, top, state, paint);
        if (paint.hasGrip) tree.AddNoteGrip(n, paint.gripTarget);
        f(static_cast<const CXRowPaint&>(paint));
    });
}

// The drop mark for a drop node drawn with its top at `top`.
CXDropMark PlanDropMark(const CXTreeModel& tree, const CXTreeNode* node, int top, int mode);

// The rubber band in client coordinates: the content rectangle moved up by the scroll position.
Rect MarqueeClientRect(const Rect& content, int scrollPos);

}  // namespace lc
