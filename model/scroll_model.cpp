/*
 * Converts a position within a range into a thumb offset in pixels, and a dragged thumb back into
 * a position. Layout sets travel and length, which UpdateThumb and DragThumb then work with, so a
 * bar of a new size needs Layout first. UpdateThumb stores thumbOffset, and the next Layout turns
 * it into rectangles. PressAt yields either SB_THUMB, which begins a drag, or a code that
 * StepDelta turns into a movement for ScrollBy.
 */
#include "model/scroll_model.h"

#include <algorithm>

namespace lc {

namespace {

constexpr int kArrowBox = 16;
constexpr int kMinThumb = 10;

}  // namespace

int MulDivRound(int a, int b, int c) {
    if (c == 0) return 0;
    // Two int factors can overflow 32 bits, so the product is formed in 64.
    long long n = (long long)a * b;
    long long d = c;
    if (d < 0) n = -n, d = -d;
    // Division truncates toward zero, so the rounding works on the magnitude: 5 / 2 gives (5 + 1)
    // / 2 = 3, and -5 / 2 gives -3.
    const long long q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    return int(q);
}

bool CXScrollModel::SetRange(int newRange, int newVisible, int newLineStep) {
    range = newRange;
    visible = newVisible;
    lineStep = newLineStep;
    maxPos = std::max(range - visible, 0);
    if (position > maxPos) {
        position = maxPos;
        return true;
    }
    return false;
}

void CXScrollModel::SetTotal(int newRange) {
    range = newRange;
    maxPos = std::max(range - visible, 0);
    position = std::clamp(position, 0, maxPos);
}

void CXScrollModel::SetPos(int pos) {
    position = pos;
    UpdateThumb();
}

void CXScrollModel::ScrollBy(int delta) {
    position = std::clamp(position + delta, 0, maxPos);
    UpdateThumb();
}

int CXScrollModel::StepDelta(int code) const {
    if (!stepping) return 0;
    switch (code) {
        case SB_FIRST_ARROW: return -lineStep;
        case SB_SECOND_ARROW: return lineStep;
        case SB_TRACK_BEFORE: return -visible;
        case SB_TRACK_AFTER: return visible;
        default: return 0;
    }
}

void CXScrollModel::UpdateThumb() {
    if (range == 0) return;
    // With length 132, range 200 and travel 75, position 60 gives 39.6, rounded to 40; position
    // 150 gives 99, capped at 75.
    int offset = std::min(MulDivRound(position, length, range), travel);
    // The thumb touches the far end only at the maximum position.
    if (offset == travel && position != maxPos) offset = travel - 1;
    // A travel of 0 can leave -1 here after the step back from the far end.
    thumbOffset = std::max(offset, 0);
}

CXScrollModel::Parts CXScrollModel::Layout(const Rect& client) {
    // Worked along the bar's axis: a is its start, b its end.
    const int a = vertical ? client.top : client.left;
    const int b = vertical ? client.bottom : client.right;
    auto span = [&](int from, int to) {
        return vertical ? Rect{client.left, from, client.right, to}
                        : Rect{from, client.top, to, client.bottom};
    };
    Parts parts;
    const int track = b - a - 2 * kArrowBox;
    if (track >= kMinThumb) {
        parts.firstArrow = span(a, a + kArrowBox);
        parts.secondArrow = span(b - kArrowBox, b);
        int thumb = range > 0 ? MulDivRound(visible, track, range) : track;
        // std::clamp needs a low bound no greater than the high one, which the test of track
        // ensures.
        thumb = std::clamp(thumb, kMinThumb, track);
        const int thumbStart = a + kArrowBox + thumbOffset;
        // thumbOffset may date from a longer bar, so the thumb's end is held before the second
        // arrow.
        const int thumbEnd = std::min(thumbStart + thumb, b - kArrowBox);
        parts.thumb = span(thumbStart, thumbEnd);
        parts.trackBefore = span(a + kArrowBox, thumbStart);
        parts.trackAfter = span(thumbEnd, b - kArrowBox);
        travel = track - thumb;
        length = b - a;
    } else {
        const int middle = a + (b - a) / 2;
        parts.firstArrow = span(a, middle);
        parts.secondArrow = span(middle, b);
        travel = 0;
        length = 1;
    }
    return parts;
}

int CXScrollModel::PressAt(const Rect& client, Point p) {
    const Parts parts = Layout(client);
    if (RectContains(parts.thumb, p)) return SB_THUMB;
    if (RectContains(parts.secondArrow, p)) return SB_SECOND_ARROW;
    if (RectContains(parts.firstArrow, p)) return SB_FIRST_ARROW;
    if (RectContains(parts.trackAfter, p)) return SB_TRACK_AFTER;
    if (RectContains(parts.trackBefore, p)) return SB_TRACK_BEFORE;
    return 0;
}

void CXScrollModel::DragThumb(int pointer) {
    // lastDrag follows the pointer only while the thumb is within its travel. After an overshoot
    // the thumb stays at the end until the pointer has come back past the last point stored.
    thumbOffset += pointer - lastDrag;
    if (thumbOffset < 0) {
        thumbOffset = 0;
        position = 0;
    } else if (thumbOffset > travel) {
        thumbOffset = travel;
        position = maxPos;
    } else {
        position = MulDivRound(thumbOffset, range, length);
        lastDrag = pointer;
    }
}

}  // namespace lc
