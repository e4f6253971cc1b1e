// Where the parts of one tree row lie, and how text is measured for it.
#pragma once

#include "model/rect.h"
#include "model/tree_node.h"
#include "util/text.h"

namespace lc {

// Font measurements of a tree: the window measures with its font, tests use fixed numbers.
class CXTextMetrics {
public:
    virtual ~CXTextMetrics() = default;
    virtual int FontHeight() const = 0;              // h0: the height of one text line
    virtual int TextWidth(TextView text) const = 0;  // one line, in pixels
};

// Hit parts of a row.
enum : int {
    HT_NONE = 0,
    HT_EXPAND = 1,  // the expand box of a node with children
    HT_LABEL = 2,   // on the text
    HT_RIGHT = 3,   // in the row, right of the text
    HT_BODY = 4,    // the body box of a text note
    HT_PARAM = 5,   // the parameter column
};

struct CXRowGeometry {
    int x = 0;        // where the node's level puts its icon
    Rect row;         // the whole row over the drawing area
    Rect expandBox;   // area that toggles the node
    Point boxCentre;  // centre of the expand box, where the connector lines meet
    Rect iconCell;    // 16 x 16
    Rect text;        // the label; for a note only its title line
    Rect body;        // a note's body box, empty otherwise
    Rect param;       // the parameter column, empty without NF_PARAM
};

constexpr int kIndentFirst = 22;  // X of a top-level node
constexpr int kIndentStep = 16;
constexpr int kIconSize = 16;
constexpr int kIconTextGap = 18;
constexpr int kRowPadding = 4;  // a row is h0 + 4 high

// Row parts for a node whose row spans `top` to `top + rowHeight` over left .. right.
CXRowGeometry ComputeRowGeometry(const CXTreeNode& node, int top, int rowHeight, int left, int right,
                                 const CXTextMetrics& metrics);

// Which part of the row the point is on; HT_NONE when it is not in the row or left of X.
int HitPart(const CXTreeNode& node, const CXRowGeometry& geometry, Point p, const CXTextMetrics& metrics);

}  // namespace lc
