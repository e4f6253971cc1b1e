/*
 * Turns arrow presses into a window rectangle: after Begin sets the limits, each Step works from
 * where the last one left the window, so presses add up.
 */
#include "model/key_place.h"

#include "model/snap_model.h"

namespace lc {

void CXKeyPlacement::Begin(const Rect& window, bool size, int grid, int minWidth, int minHeight) {
    start_ = now_ = window;
    size_ = size;
    grid_ = grid < 1 ? -1 : grid;
    minWidth_ = minWidth;
    minHeight_ = minHeight;
}

int CXKeyPlacement::Move(int edge, int direction) const {
    if (grid_ < 1) return edge + direction * kStep;
    // Onto the next grid line in that direction.
    const int snapped = SnapToGrid(edge, grid_);
    // With grid 10, an edge at 23 that snaps to 20 goes right to 30; one already on 20 does too.
    if (direction > 0) return snapped > edge ? snapped : snapped + grid_;
    return snapped < edge ? snapped : snapped - grid_;
}

const Rect& CXKeyPlacement::Step(int dx, int dy) {
    if (size_) {
        if (dx) {
            const int right = Move(now_.right, dx);
            // A step that would fall below the minimum is dropped whole, not shortened to fit.
            if (minWidth_ < 1 || right - now_.left >= minWidth_) now_.right = right;
        }
        if (dy) {
            const int bottom = Move(now_.bottom, dy);
            if (minHeight_ < 1 || bottom - now_.top >= minHeight_) now_.bottom = bottom;
        }
        return now_;
    }
    // Taken before the edges move, so that the size survives the step.
    const int width = now_.Width(), height = now_.Height();
    if (dx) now_.left = Move(now_.left, dx), now_.right = now_.left + width;
    if (dy) now_.top = Move(now_.top, dy), now_.bottom = now_.top + height;
    return now_;
}

bool CXKeyPlacement::Changed() const {
    return !(now_ == start_);
}

}  // namespace lc
