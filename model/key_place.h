// Moving and sizing a window with the arrow keys (a panel's Move and Size): each press moves by the
// grid when there is one and the moved edges land on it, as the mouse leaves them; without a grid
// by a few pixels. Sizing moves the right and bottom edges and keeps the minimum size. The start
// is kept, so that Escape puts the window back.
#pragma once

#include "model/rect.h"

namespace lc {

class CXKeyPlacement {
public:
    static constexpr int kStep = 5;  // pixels a press moves without a grid

    // grid below 1: none; minimums below 1: no limit.
    void Begin(const Rect& window, bool size, int grid, int minWidth, int minHeight);
    // One press: dx and dy are -1, 0 or 1 (Left, Right, Up, Down). Returns where the window goes.
    const Rect& Step(int dx, int dy);

    const Rect& start() const { return start_; }
    const Rect& now() const { return now_; }
    bool sizing() const { return size_; }
    bool Changed() const;

private:
    int Move(int edge, int direction) const;

    Rect start_, now_;
    bool size_ = false;
    int grid_ = -1;
    int minWidth_ = -1, minHeight_ = -1;
};

}  // namespace lc
