// The base of every child window the user moves or resizes with the mouse (panels, and the scroll
// bars, whose thumb is dragged the same way). It finds the hit zone under the pointer, shows its
// cursor, captures the mouse while a drag runs, moves the zone's edges by the pointer's movement on
// the grid, keeps the minimum size, and reports each step and the end of the drag to its listener.
// The arithmetic is CXSnapModel's; this class is the window around it.
#pragma once

#include "model/snap_model.h"
#include "win/window.h"

namespace lc {

class CXDragWnd;

// Who hears of the drags of a window (the page of a panel).
class CXDragListener {
public:
    virtual ~CXDragListener() = default;
    virtual void OnDragStep(CXDragWnd&) {}  // the window was moved or resized by a drag step
    virtual void OnDragEnded(CXDragWnd&) {}
};

class CXDragWnd : public Window {
public:

    // A child window of the default class (double clicks on) that clips its siblings and children
    // unless the style says otherwise.
    bool CreateChild(HWND parent, const RECT& rect, int id, DWORD style = WS_CHILD | WS_VISIBLE);

    // Grid size in pixels, or -1 for none; a size below 1 also means none.
    void SetGrid(int size) { drag_.grid = size < 1 ? -1 : size; }
    int grid() const { return drag_.grid; }
    void SetMinSize(int width, int height) { drag_.minWidth = width, drag_.minHeight = height; }
    // How much of the caption's width a drag keeps inside CaptionArea.
    void SetCaptionKept(int width) { drag_.keepWidth = width; }
    void SetDragListener(CXDragListener* listener) { listener_ = listener; }
    // With a grid, snaps all four edges (in the parent's coordinates) and moves the window there.
    void SnapToGrid();

    int dragState() const { return drag_.dragState; }
    int dragZone() const { return drag_.dragZone; }
    int cursorZone() const { return cursorZone_; }
    int minWidth() const { return drag_.minWidth; }
    int minHeight() const { return drag_.minHeight; }

    // Chooses the cursor for the point (client coordinates) as a mouse move would, without moving.
    void UpdateCursor(POINT client, WPARAM keys);
    // Zone 0 and the arrow cursor (before a menu or an editor takes over).
    void ResetCursor();
    static HCURSOR CursorForZone(int zone);

protected:
    // The zone of a point (client coordinates); keys as the mouse messages give them (MK_CONTROL...).
    virtual int HitTest(POINT point, WPARAM keys);
    // Asked when HitTest answered DZ_INSIDE; a non-zero zone starts a drag in it.
    virtual int HitInside(POINT point);
    // A drag step in a zone that moves no edge; the base stores the point as the last position.
    virtual void OnCustomDrag(POINT screen, int dx, int dy);
    // When a drag ends, before the listener hears of it.
    virtual void OnDragEnd() {}
    // Where a drag keeps the caption band, in the parent's coordinates (empty: anywhere); asked at
    // every step, so that it follows the parent's size.
    virtual RECT CaptionArea() { return RECT{}; }
    // Every pointer move of a running drag, after its step (screen coordinates, the mouse's keys).
    virtual void OnDragPointer(POINT, WPARAM) {}

    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    // The last pointer position of the drag, screen coordinates (snapped).
    POINT lastPoint() const { return POINT{drag_.lastX, drag_.lastY}; }
    void SetLastDragPoint(POINT screen) { drag_.SetLast(Point{screen.x, screen.y}); }

private:
    void OnMouseMove(POINT client, WPARAM keys);
    void OnButtonDown(POINT client, WPARAM keys);
    void DragStep(POINT client, WPARAM keys);
    void EndDrag();

    CXSnapModel drag_;
    int cursorZone_ = DZ_NONE;
    CXDragListener* listener_ = nullptr;
};

}  // namespace lc
