#include "workspace/drag_wnd.h"

#include "uikit/win_rect.h"

namespace lc {
namespace {

RECT RectInParent(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    // The count of 2 maps the RECT as its two corner points. MoveWindow takes a child's position
    // in the parent's coordinates, so both users of this helper need the result in them.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

bool CXDragWnd::CreateChild(HWND parent, const RECT& rect, int id, DWORD style) {
    return Create(kDefaultClass, 0, style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id);
}

HCURSOR CXDragWnd::CursorForZone(int zone) {
    // Zones without a case, such as DZ_NONE and DZ_INSIDE, keep the arrow.
    const wchar_t* id = IDC_ARROW;
    switch (zone) {
        case DZ_MOVE: id = IDC_SIZEALL; break;
        case DZ_TOP_LEFT:
        case DZ_BOTTOM_RIGHT: id = IDC_SIZENWSE; break;
        case DZ_TOP_RIGHT:
        case DZ_BOTTOM_LEFT: id = IDC_SIZENESW; break;
        case DZ_LEFT:
        case DZ_RIGHT: id = IDC_SIZEWE; break;
        case DZ_TOP:
        case DZ_BOTTOM: id = IDC_SIZENS; break;
    }
    return LoadCursorW(nullptr, id);
}

void CXDragWnd::SnapToGrid() {
    if (drag_.grid < 1 || !hwnd()) return;
    const RECT r = RectInParent(hwnd());
    const Rect s = drag_.SnapRect(ToRect(r));
    PlaceChild(hwnd(), RECT{s.left, s.top, s.right, s.bottom});
}

int CXDragWnd::HitTest(POINT point, WPARAM) {
    return FrameHitZone(ToRect(ClientRect()), Point{point.x, point.y});
}

int CXDragWnd::HitInside(POINT) {
    return DZ_NONE;
}

void CXDragWnd::OnCustomDrag(POINT screen, int, int) {
    SetLastDragPoint(screen);
}

void CXDragWnd::UpdateCursor(POINT client, WPARAM keys) {
    cursorZone_ = HitTest(client, keys);
    SetCursor(CursorForZone(cursorZone_));
}

void CXDragWnd::ResetCursor() {
    cursorZone_ = DZ_NONE;
    SetCursor(CursorForZone(DZ_NONE));
}

void CXDragWnd::OnMouseMove(POINT client, WPARAM keys) {
    if (drag_.Dragging()) {
        DragStep(client, keys);
    } else {
        UpdateCursor(client, keys);
    }
}

void CXDragWnd::OnButtonDown(POINT client, WPARAM keys) {
    if (drag_.Dragging()) return;
    int zone = HitTest(client, keys);
    if (zone == DZ_INSIDE) zone = HitInside(client);
    // HitInside may have run a drag of its own (a panel dragged as data): the window may be gone.
    if (zone == DZ_NONE || !hwnd()) return;
    POINT screen = client;
    // Screen coordinates hold still while the window moves; client ones would shift with it at
    // each step.
    ClientToScreen(hwnd(), &screen);
    drag_.BeginDrag(zone, Point{screen.x, screen.y});
    SetCapture(hwnd());
}

void CXDragWnd::DragStep(POINT client, WPARAM keys) {
    POINT screen = client;
    ClientToScreen(hwnd(), &screen);
    drag_.keepArea = ToRect(CaptionArea());
    const CXSnapModel::Step step = drag_.DragStep(Point{screen.x, screen.y}, ToRect(RectInParent(hwnd())));
    switch (step.kind) {
        case CXSnapModel::STEP_NONE: return;
        case CXSnapModel::STEP_CUSTOM: OnCustomDrag(screen, step.dx, step.dy); return;
        case CXSnapModel::STEP_MOVED:
            MoveWindow(hwnd(), step.rect.left, step.rect.top, step.rect.Width(), step.rect.Height(), TRUE);
            if (listener_) listener_->OnDragStep(*this);
            break;
    }
    OnDragPointer(screen, keys);
}

void CXDragWnd::EndDrag() {
    // Idle before the capture goes, so the capture change that the release causes ends nothing.
    if (!drag_.EndDrag()) return;
    // After WM_CAPTURECHANGED another window may hold the capture, and releasing it here would
    // take it from that window.
    if (GetCapture() == hwnd()) ReleaseCapture();
    OnDragEnd();
    if (listener_) listener_->OnDragEnded(*this);
}

LRESULT CXDragWnd::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_MOUSEMOVE: OnMouseMove(PointFromLParam(lp), wp); break;
        case WM_LBUTTONDOWN:
            OnButtonDown(PointFromLParam(lp), wp);
            // HitInside may have destroyed the window during the press, so the base handler must
            // not run for it.
            if (!hwnd()) return 0;
            break;
        case WM_LBUTTONUP: EndDrag(); break;
        case WM_CAPTURECHANGED:
            // Capture lost in the middle of a drag ends it where it stands: the window keeps the
            // rectangle of the last step.
            if (drag_.Dragging()) EndDrag();
            break;
        case WM_SETCURSOR:
            // The cursor chosen on the last mouse move stays; a child over which the mouse is
            // (an edit, say) sets its own.
            return reinterpret_cast<HWND>(wp) == hwnd() ? TRUE : FALSE;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
