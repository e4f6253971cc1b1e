// Selected text of a laid-out web view document: points between characters of its text runs,
// found from a mouse position or moved by the keyboard, the text a selection copies, and the
// rectangles it covers on screen.
#pragma once

#include <compare>
#include <vector>

#include "webview/web_layout_model.h"

namespace lc {

// A place between two characters: before character `offset` of run `run`.
struct WebTextPoint {
    int run = 0;
    int offset = 0;
    auto operator<=>(const WebTextPoint&) const = default;
};

// The document's end: after the last character of its last run.
WebTextPoint WebTextEnd(const WebLayout& layout);
// The point nearest a document position: the line under it (or the nearest one), then the gap
// between characters nearest to `x`.
WebTextPoint WebHitText(const WebLayout& layout, CXWebMetrics& metrics, int x, int y);
// One character forward (`step` 1) or back (-1); a run's end and the next run's start count as one.
WebTextPoint WebStepChar(const WebLayout& layout, WebTextPoint p, int step);
// The point on the line below (1) or above (-1) nearest to where `p` stands.
WebTextPoint WebStepLine(const WebLayout& layout, CXWebMetrics& metrics, WebTextPoint p, int step);
// The start (`side` -1) or the end (1) of the line that `p` is on.
WebTextPoint WebLineEdge(const WebLayout& layout, WebTextPoint p, int side);
// The word around a point, as the two points that bound it (a double click selects it).
void WebWordAt(const WebLayout& layout, WebTextPoint p, WebTextPoint& start, WebTextPoint& end);
// Where a point stands: its x and the run's top and bottom, in document pixels.
WebRect WebTextCaret(const WebLayout& layout, CXWebMetrics& metrics, WebTextPoint p);
// The text between two points, in either order: the runs of a line as they are, the lines of one
// paragraph joined by a space where they broke at one, paragraphs by a line break ("\r\n").
Text WebSelectedText(const WebLayout& layout, WebTextPoint a, WebTextPoint b);
// The rectangles a selection between two points covers, one per run it touches.
std::vector<WebRect> WebSelectionRects(const WebLayout& layout, CXWebMetrics& metrics, WebTextPoint a,
                                       WebTextPoint b);

}  // namespace lc
