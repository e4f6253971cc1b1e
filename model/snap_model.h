// The arithmetic of windows that the user moves and resizes with the mouse: snapping to the grid,
// the hit zones of the frame, which edges a zone moves, and the minimum size that a resize keeps.
#pragma once

#include "model/rect.h"

namespace lc {

// Hit zones of a movable window.
enum : int {
    DZ_NONE = 0,
    DZ_MOVE = 1,  // the caption band
    DZ_TOP_LEFT = 2,
    DZ_TOP_RIGHT = 3,
    DZ_BOTTOM_RIGHT = 4,
    DZ_BOTTOM_LEFT = 5,
    DZ_LEFT = 7,
    DZ_RIGHT = 8,
    DZ_TOP = 9,
    DZ_BOTTOM = 10,
    DZ_INSIDE = 11,
    DZ_CUSTOM = 12,  // zones of derived windows start here (the scroll bar's thumb)
};

// Edges a zone moves.
enum : unsigned { EDGE_LEFT = 1, EDGE_TOP = 2, EDGE_RIGHT = 4, EDGE_BOTTOM = 8 };

// The caption band of a movable window: from its top down to here a press moves the window.
constexpr int kCaptionBandBottom = 25;

// grid * (v / grid), the division truncating toward zero; a grid below 1 leaves v as it is.
int SnapToGrid(int v, int grid);
// The zone of a point in the client rectangle: corners, caption band, edges, inside, in this order.
int FrameHitZone(const Rect& client, Point p);
// The edges the zone moves; 0 for zones that move no edge (they are dragged by the window itself).
unsigned ZoneEdges(int zone);

class CXSnapModel {
public:
    enum StepKind { STEP_NONE, STEP_CUSTOM, STEP_MOVED };
    struct Step {
        StepKind kind = STEP_NONE;
        int dx = 0, dy = 0;  // STEP_CUSTOM: the pointer's movement since the last step
        Rect rect;           // STEP_MOVED: where the window goes
    };

    int Snap(int v) const { return SnapToGrid(v, grid); }
    Rect SnapRect(const Rect& r) const;
    bool Dragging() const { return dragState == 1; }

    // A drag starts in a non-zero zone with the pointer at p (screen coordinates).
    void BeginDrag(int zone, Point p);
    // One drag step with the pointer at p (screen coordinates) and the window's rectangle in its
    // parent's coordinates. For a STEP_CUSTOM the window stores the pointer itself (SetLast).
    Step DragStep(Point p, const Rect& window);
    void SetLast(Point p) { lastX = p.x, lastY = p.y; }
    // True when a drag was running (the window then reports its end once).
    bool EndDrag();

    int dragState = -1;  // -1 idle, 1 dragging
    int lastX = 0, lastY = 0;
    int dragZone = DZ_NONE;
    int minWidth = -1, minHeight = -1;  // -1: no limit
    int grid = -1;                      // -1: no snapping
    // Where the window's caption must stay so that it can be grabbed again (the visible part of
    // the parent, its coordinates; empty: anywhere): the band's whole height and at least
    // keepWidth of its width. A window already further out is not pulled in, only held.
    Rect keepArea;
    int keepWidth = 0;
};

}  // namespace lc
