/*
 * Turns mouse positions and key steps into points between characters of a laid-out page, and pairs
 * of points into copied text and rectangles. A point is a run index plus an offset into that run's
 * text, and the helpers at the top resolve it to a draw item, an x and the line it stands on. Hit
 * testing and line steps both choose a line first, then share one search for the nearest gap in
 * it. Nothing is kept between calls and the layout is only read, so a point has meaning only for
 * the layout it was made from.
 */
#include "webview/web_selection_model.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace lc {
namespace {

// Follows the item index stored in the run. Nothing is checked here, so the run must exist;
// callers deal with a layout without runs before they get this far.
const WebDrawItem& ItemOf(const WebLayout& layout, int run) {
    return layout.items[layout.runs[size_t(run)].item];
}

int RunLength(const WebLayout& layout, int run) {
    return int(ItemOf(layout, run).text.size());
}

int XOf(const WebLayout& layout, CXWebMetrics& metrics, WebTextPoint p) {
    const WebDrawItem& item = ItemOf(layout, p.run);
    if (p.offset <= 0) return item.rect.left;
    // The run's end is its right edge: a justified line widens its spaces.
    if (p.offset >= int(item.text.size())) return item.rect.right;
    const WebFont& font = layout.fonts[size_t(item.font)];
    return item.rect.left + metrics.TextWidth(font, TextView(item.text).substr(0, size_t(p.offset)));
}

// The runs of the line that `run` is on: [first, last].
void LineOf(const WebLayout& layout, int run, int& first, int& last) {
    // The scan relies on the runs of one line standing next to each other in `runs`; it stops at
    // the first neighbour with another line number.
    const int line = layout.runs[size_t(run)].line;
    first = last = run;
    while (first > 0 && layout.runs[size_t(first - 1)].line == line) --first;
    while (last + 1 < int(layout.runs.size()) && layout.runs[size_t(last + 1)].line == line) ++last;
}

// The point of the line [first, last] nearest to `x`.
WebTextPoint HitLine(const WebLayout& layout, CXWebMetrics& metrics, int first, int last, int x) {
    // The last run starting at or left of `x` wins, and an `x` left of them all keeps the first
    // run. An `x` in a gap between two runs therefore goes to the run before the gap.
    int run = first;
    for (int r = first; r <= last; ++r) {
        if (x >= ItemOf(layout, r).rect.left) run = r;
    }
    const WebDrawItem& item = ItemOf(layout, run);
    const int length = int(item.text.size());
    WebTextPoint best{run, 0};
    int distance = INT_MAX;
    // Every gap is measured, both ends included. With characters 10 pixels wide from x 100, an `x`
    // of 114 is 14, 4 and 6 away from the first three gaps and gives offset 1. The strict
    // comparison keeps the earlier gap on a tie, so 115 gives 1 as well.
    for (int offset = 0; offset <= length; ++offset) {
        const int d = std::abs(XOf(layout, metrics, {run, offset}) - x);
        if (d < distance) distance = d, best.offset = offset;
    }
    return best;
}

}  // namespace

WebTextPoint WebTextEnd(const WebLayout& layout) {
    if (layout.runs.empty()) return {};
    const int last = int(layout.runs.size()) - 1;
    return {last, RunLength(layout, last)};
}

WebTextPoint WebHitText(const WebLayout& layout, CXWebMetrics& metrics, int x, int y) {
    if (layout.runs.empty()) return {};
    // The line whose box holds y, else the one nearest to it; lines go down the page in order,
    // but the cells of a table row start their lines at the same height, so every line is looked at.
    int bestFirst = 0, bestLast = 0;
    long bestDistance = LONG_MAX;
    // `first` is always the first run of a line here, because each pass jumps to the run after the
    // line's last one; `a` just receives the same value back.
    for (int first = 0; first < int(layout.runs.size());) {
        int a, last;
        LineOf(layout, first, a, last);
        int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
        for (int r = first; r <= last; ++r) {
            const WebRect& rect = ItemOf(layout, r).rect;
            top = std::min(top, rect.top);
            bottom = std::max(bottom, rect.bottom);
            left = std::min(left, rect.left);
            right = std::max(right, rect.right);
        }
        // Bottom and right edges are exclusive: a `y` equal to `bottom` is already 1 pixel
        // outside, and a point inside the box gets 0 both ways.
        const long dy = y < top ? top - y : y >= bottom ? y - bottom + 1 : 0;
        const long dx = x < left ? left - x : x >= right ? x - right + 1 : 0;
        const long distance = dy * 65536 + dx;  // height first: a point beside a line belongs to it
        if (distance < bestDistance) {
            bestDistance = distance;
            bestFirst = first;
            bestLast = last;
        }
        first = last + 1;
    }
    return HitLine(layout, metrics, bestFirst, bestLast, x);
}

WebTextPoint WebStepChar(const WebLayout& layout, WebTextPoint p, int step) {
    if (layout.runs.empty()) return {};
    if (step > 0) {
        if (p.offset < RunLength(layout, p.run)) {
            const char16_t c = ItemOf(layout, p.run).text[size_t(p.offset)];
            // A high surrogate followed by another unit in the run is stepped over together with
            // it, so the point does not stop inside a character stored as two units.
            p.offset += (c >= 0xD800 && c < 0xDC00 && p.offset + 1 < RunLength(layout, p.run)) ? 2 : 1;
            // The end of a run and the start of the next are one place, unless the line ends there.
            if (p.offset == RunLength(layout, p.run) && p.run + 1 < int(layout.runs.size()) &&
                layout.runs[size_t(p.run + 1)].line == layout.runs[size_t(p.run)].line)
                p = {p.run + 1, 0};
        } else if (p.run + 1 < int(layout.runs.size())) {
            p = {p.run + 1, 0};
        }
        return p;
    }
    if (p.offset > 0) {
        --p.offset;
        const char16_t c = ItemOf(layout, p.run).text[size_t(p.offset)];
        if (c >= 0xDC00 && c < 0xE000 && p.offset > 0) --p.offset;
    } else if (p.run > 0) {
        // On one line the previous run's end is the place `p` already stands at, so a further step
        // is taken from there. With runs "ab" and "cd" on a line, {1, 0} goes to {0, 2} and on to
        // {0, 1}; if "cd" begins a new line, the step ends at {0, 2}. The start of the document is
        // returned unchanged.
        const bool sameLine = layout.runs[size_t(p.run - 1)].line == layout.runs[size_t(p.run)].line;
        p = {p.run - 1, RunLength(layout, p.run - 1)};
        if (sameLine) return WebStepChar(layout, p, -1);
    }
    return p;
}

WebTextPoint WebStepLine(const WebLayout& layout, CXWebMetrics& metrics, WebTextPoint p, int step) {
    if (layout.runs.empty()) return {};
    int first, last;
    LineOf(layout, p.run, first, last);
    // Taken before `first` and `last` move to the other line. It is worked out afresh from `p` on
    // each call, so after passing a short line the next step starts from the x reached there.
    const int x = XOf(layout, metrics, p);
    if (step > 0) {
        // Stepping below the last line goes to the document's end, and above the first line to its
        // start, whatever the x.
        if (last + 1 >= int(layout.runs.size())) return WebTextEnd(layout);
        LineOf(layout, last + 1, first, last);
    } else {
        if (first == 0) return {};
        LineOf(layout, first - 1, first, last);
    }
    return HitLine(layout, metrics, first, last, x);
}

WebTextPoint WebLineEdge(const WebLayout& layout, WebTextPoint p, int side) {
    if (layout.runs.empty()) return {};
    int first, last;
    LineOf(layout, p.run, first, last);
    return side < 0 ? WebTextPoint{first, 0} : WebTextPoint{last, RunLength(layout, last)};
}

void WebWordAt(const WebLayout& layout, WebTextPoint p, WebTextPoint& start, WebTextPoint& end) {
    start = end = p;
    if (layout.runs.empty()) return;
    // A word may go on over runs (a bold middle, a fallback font) but not over a space or a line's end.
    auto charAt = [&](WebTextPoint q) { return ItemOf(layout, q.run).text[size_t(q.offset)]; };
    // Only the space and the no-break space end a word, so punctuation is selected along with the
    // letters it touches.
    auto isWord = [](char16_t c) { return c != u' ' && c != u'\u00a0'; };
    // The start looks at the character before it and the end at the character after it. A point
    // between two spaces thus leaves both where they are, and one just after a word still takes in
    // that word.
    while (true) {
        if (start.offset > 0) {
            if (!isWord(charAt({start.run, start.offset - 1}))) break;
            --start.offset;
        } else if (start.run > 0 && layout.runs[size_t(start.run - 1)].line == layout.runs[size_t(start.run)].line &&
                   RunLength(layout, start.run - 1) > 0) {
            start = {start.run - 1, RunLength(layout, start.run - 1)};
        } else {
            break;
        }
    }
    while (true) {
        if (end.offset < RunLength(layout, end.run)) {
            if (!isWord(charAt(end))) break;
            ++end.offset;
        } else if (end.run + 1 < int(layout.runs.size()) &&
                   layout.runs[size_t(end.run + 1)].line == layout.runs[size_t(end.run)].line) {
            end = {end.run + 1, 0};
        } else {
            break;
        }
    }
    // A run's end and the next run's start are one place: keep the end in the run it closes.
    if (end.offset == 0 && end.run > p.run) end = {end.run - 1, RunLength(layout, end.run - 1)};
}

WebRect WebTextCaret(const WebLayout& layout, CXWebMetrics& metrics, WebTextPoint p) {
    if (layout.runs.empty()) return {};
    const WebRect& r = ItemOf(layout, p.run).rect;
    const int x = XOf(layout, metrics, p);
    // One pixel wide, as the right edge is exclusive.
    return {x, r.top, x + 1, r.bottom};
}

Text WebSelectedText(const WebLayout& layout, WebTextPoint a, WebTextPoint b) {
    // Points compare by run and then by offset, so after the swap `a` is the earlier one in
    // document order and the loop can run forward.
    if (b < a) std::swap(a, b);
    Text out;
    if (layout.runs.empty()) return out;
    for (int r = a.run; r <= b.run && r < int(layout.runs.size()); ++r) {
        const Text& text = ItemOf(layout, r).text;
        const size_t from = r == a.run ? size_t(std::clamp(a.offset, 0, int(text.size()))) : 0;
        const size_t to = r == b.run ? size_t(std::clamp(b.offset, 0, int(text.size()))) : text.size();
        // The separator goes before a run's text and depends on the run just before it, so the
        // first selected run never gets one. "one" and "two" on two lines of a block that broke at
        // a space give "one two"; in different blocks they are split by a line break instead.
        if (r > a.run) {
            const WebTextRun& before = layout.runs[size_t(r - 1)];
            const WebTextRun& run = layout.runs[size_t(r)];
            if (run.block != before.block) out += u"\r\n";
            else if (run.line != before.line && before.spaceAfter) out += u' ';
        }
        if (to > from) out += text.substr(from, to - from);
    }
    return out;
}

std::vector<WebRect> WebSelectionRects(const WebLayout& layout, CXWebMetrics& metrics, WebTextPoint a,
                                       WebTextPoint b) {
    if (b < a) std::swap(a, b);
    std::vector<WebRect> out;
    // Only the first and last runs are cut at the points; those between are covered from edge to
    // edge. The bound on `r` also gives an empty result for a layout without runs.
    for (int r = a.run; r <= b.run && r < int(layout.runs.size()); ++r) {
        const WebRect& item = ItemOf(layout, r).rect;
        const int left = r == a.run ? XOf(layout, metrics, a) : item.left;
        const int right = r == b.run ? XOf(layout, metrics, b) : item.right;
        // A run touched only at its edge has no width and adds no rectangle.
        if (right > left) out.push_back({left, item.top, right, item.bottom});
    }
    return out;
}

}  // namespace lc
