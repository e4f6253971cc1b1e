/*
 * Turns mouse presses and drags on a self-drawn bar into a scroll position kept in model_.
 * CXDragWnd calls HitInside() for a press, which either steps the bar or starts a thumb drag, and
 * OnCustomDrag() and OnDragEnd() follow that drag. Calls from the owner change the same model and
 * go through Refresh(), which lays the bar out again and redraws it. The parent learns of changes
 * by posted messages and reads the position from the bar.
 */
#include "workspace/scroll_ctrl.h"

#include <string>

#include "uikit/look.h"
#include "uikit/win_rect.h"
#include "win/paint_buffer.h"

namespace lc {
namespace {

constexpr const wchar_t* kClassName = L"LcScrollBar";
// Half a glyph's side, to centre it: in a box from 0 to 20 the centre is 10 and the glyph starts
// at 2.
constexpr int kGlyphHalf = 8;

// A glyph of -1 draws the bare box, as for the thumb. Parts that the layout left empty are
// skipped.
void DrawBox(HDC dc, const Rect& box, int glyph) {
    if (IsEmptyRect(box)) return;
    DrawRaisedFrame(dc, ToRECT(box), CXScrollCtrl::kBorder, CXScrollCtrl::kFill);
    if (glyph >= 0) {
        SmallImages().Draw(glyph, dc, (box.left + box.right) / 2 - kGlyphHalf,
                           (box.top + box.bottom) / 2 - kGlyphHalf);
    }
}

void DrawTrack(HDC dc, const Rect& part, bool vertical) {
    if (IsEmptyRect(part)) return;
    FillSolid(dc, ToRECT(part), CXScrollCtrl::kTrack);
    // Only the two long sides get a line; the short ones meet the arrow boxes and the thumb, which
    // have frames of their own.
    if (vertical) {
        FillSolid(dc, RECT{part.left, part.top, part.left + 1, part.bottom}, CXScrollCtrl::kBorder);
        FillSolid(dc, RECT{part.right - 1, part.top, part.right, part.bottom}, CXScrollCtrl::kBorder);
    } else {
        FillSolid(dc, RECT{part.left, part.top, part.right, part.top + 1}, CXScrollCtrl::kBorder);
        FillSolid(dc, RECT{part.left, part.bottom - 1, part.right, part.bottom}, CXScrollCtrl::kBorder);
    }
}

}  // namespace

bool CXScrollCtrl::Create(int id, const RECT& rect, HWND parent, bool vertical) {
    // Set before the window exists, because WM_SIZE can arrive during creation and the layout
    // depends on the direction.
    model_.vertical = vertical;
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS)) return false;
    if (!Window::Create(kClassName, 0, WS_CHILD | WS_CLIPCHILDREN, rect, parent, id)) return false;
    Refresh();
    return true;
}

void CXScrollCtrl::Notify(int code) const {
    // Posted, not sent, so the parent acts after the bar's own handler has finished. Several
    // messages may be waiting by then, so the parent should take the current Pos() rather than
    // count them.
    if (hwnd()) PostMessageW(GetParent(hwnd()), XWM_SCROLL, WPARAM(code), model_.vertical ? 1 : 0);
}

void CXScrollCtrl::Refresh() {
    if (!hwnd()) return;
    const RECT c = ClientRect();
    model_.Layout(Rect{c.left, c.top, c.right, c.bottom});
    model_.UpdateThumb();
    Invalidate();
    CXAccessibility::Notify(EVENT_OBJECT_VALUECHANGE, hwnd(), kAccSelf);
}

bool CXScrollCtrl::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd() || child != kAccSelf) return false;
    out.role = ROLE_SYSTEM_SCROLLBAR;
    out.name = model_.vertical ? u"Vertical" : u"Horizontal";
    // The product is made in 64 bits: position 50,000,000 times 100 would overflow an int.
    // Position 150 of 600 gives 25, and a bar with nothing to scroll gives 0 instead of dividing
    // by zero.
    const int percent = model_.maxPos > 0 ? int(100LL * model_.position / model_.maxPos) : 0;
    out.value = Widen(std::to_string(percent));
    out.state = IsWindowVisible(hwnd()) ? 0 : STATE_SYSTEM_INVISIBLE;
    out.screen = ScreenRect(hwnd());
    return true;
}

void CXScrollCtrl::SetRange(int range, int visible, int lineStep) {
    const bool clamped = model_.SetRange(range, visible, lineStep);
    Refresh();
    // Told after Refresh(), and only if the new range forced the position to change, since the
    // caller knows the rest.
    if (clamped) Notify(SB_CHANGED);
}

void CXScrollCtrl::SetTotal(int range) {
    model_.SetTotal(range);
    Refresh();
}

void CXScrollCtrl::SetPos(int pos) {
    model_.SetPos(pos);
    Refresh();
}

void CXScrollCtrl::ScrollBy(int delta) {
    model_.ScrollBy(delta);
    Refresh();
    // Posted even when the bar was already at its end and did not move.
    Notify(SB_CHANGED);
}

void CXScrollCtrl::Step(int code) {
    // While the bar steps itself, the parent gets two messages for one click: SB_CHANGED from
    // ScrollBy() and then the part's code. With stepping off it gets the code alone and has to
    // move the content itself.
    if (code >= SB_FIRST_ARROW && code <= SB_TRACK_AFTER && model_.stepping) ScrollBy(model_.StepDelta(code));
    Notify(code);
}

// The whole bar counts as inside, with no edges to size it by; HitInside() finds the part.
int CXScrollCtrl::HitTest(POINT, WPARAM) {
    return DZ_INSIDE;
}

int CXScrollCtrl::HitInside(POINT client) {
    const RECT c = ClientRect();
    const int part = model_.PressAt(Rect{c.left, c.top, c.right, c.bottom}, Point{client.x, client.y});
    if (part == SB_THUMB) {
        POINT screen = client;
        ClientToScreen(hwnd(), &screen);
        // The drag is measured in screen coordinates along the bar's direction, the same ones
        // OnCustomDrag() gets, so both must use the same axis.
        model_.BeginThumbDrag(model_.vertical ? screen.y : screen.x);
        return SB_THUMB;
    }
    if (part != 0) Step(part);
    // Arrows and track act at once on the press and start no drag. Part 0 means that nothing was
    // hit.
    return DZ_NONE;
}

void CXScrollCtrl::OnCustomDrag(POINT screen, int, int) {
    model_.DragThumb(model_.vertical ? screen.y : screen.x);
    SetLastDragPoint(screen);
    Invalidate();
    Notify(SB_CHANGED);
}

void CXScrollCtrl::OnDragEnd() {
    // SB_RELEASED lies outside the stepping codes 1 to 4, so Step() only posts it.
    Step(SB_RELEASED);
}

void CXScrollCtrl::Paint(HDC dc, const RECT& client) {
    // Laid out again for the rectangle given, so the parts fit it when printing as well.
    const CXScrollModel::Parts parts =
        model_.Layout(Rect{client.left, client.top, client.right, client.bottom});
    const bool v = model_.vertical;
    DrawTrack(dc, parts.trackBefore, v);
    DrawTrack(dc, parts.trackAfter, v);
    DrawBox(dc, parts.firstArrow, v ? kSmallChevronUp : kSmallChevronLeft);
    DrawBox(dc, parts.secondArrow, v ? kSmallChevronDown : kSmallChevronRight);
    DrawBox(dc, parts.thumb, -1);
}

LRESULT CXScrollCtrl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Claims the background as erased without drawing; the buffered painting that follows
        // would otherwise flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
            return 0;
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp), ClientRect()); return 0;
        case WM_SIZE: Refresh(); return 0;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case WM_DESTROY: access_.Disconnect(); break;
        case WM_LBUTTONDBLCLK:  // a second click is a second step
            return CXDragWnd::OnMessage(WM_LBUTTONDOWN, wp, lp);
    }
    return CXDragWnd::OnMessage(msg, wp, lp);
}

}  // namespace lc
