// The arithmetic of the program's scroll bar: position and range, the thumb's offset, the parts of
// the bar for a given size, what a press hits, and dragging the thumb.
#pragma once

#include "model/rect.h"

namespace lc {

// Notification codes of the bar (also the step codes of its parts).
enum : int {
    SB_CHANGED = 0,
    SB_FIRST_ARROW = 1,
    SB_SECOND_ARROW = 2,
    SB_TRACK_BEFORE = 3,
    SB_TRACK_AFTER = 4,
    SB_RELEASED = 5,
    SB_THUMB = 12,  // a press on the thumb: a drag starts
};

// a * b / c rounded half away from zero; 0 when c is 0.
int MulDivRound(int a, int b, int c);

class CXScrollModel {
public:
    struct Parts {
        Rect firstArrow, secondArrow, thumb, trackBefore, trackAfter;
    };

    // Stores them; true when the position had to come back to the new maximum (post SB_CHANGED).
    bool SetRange(int range, int visible, int lineStep);
    void SetTotal(int range);  // position clamped, no notification
    void SetPos(int pos);      // no clamping
    void ScrollBy(int delta);  // clamped; the caller posts SB_CHANGED
    // The movement of a click on part `code` (1 to 4) while the bar steps itself; 0 otherwise.
    int StepDelta(int code) const;
    void UpdateThumb();

    // Lays the bar out over its client rectangle: sets travel and length, and gives the parts.
    Parts Layout(const Rect& client);
    // What a press at p hits after laying out: SB_THUMB, a step code 1 to 4, or 0.
    int PressAt(const Rect& client, Point p);

    // Thumb drag along the bar's axis (y for a vertical bar), pointer in screen coordinates.
    void BeginThumbDrag(int pointer) { lastDrag = pointer; }
    void DragThumb(int pointer);  // the caller posts SB_CHANGED and redraws

    int position = 0;
    int maxPos = 0;
    int range = 0;
    int visible = 0;
    int lineStep = 0;
    int travel = 0;
    int thumbOffset = 0;
    int length = 1;
    int lastDrag = 0;
    bool stepping = true;
    bool vertical = true;
};

}  // namespace lc
