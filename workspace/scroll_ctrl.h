// The program's own scroll bar: two arrow boxes, a track and a proportional thumb dragged through
// CXDragWnd. It holds a pixel position into some content and posts XWM_SCROLL to its parent on
// every change (wParam: the code below, lParam: 1 for a vertical bar, 0 for a horizontal one).
#pragma once

#include "model/scroll_model.h"
#include "win/accessible.h"
#include "workspace/drag_wnd.h"

namespace lc {

constexpr UINT XWM_SCROLL = 0x720;
// XWM_SCROLL codes: SB_CHANGED (0) the position changed, SB_FIRST_ARROW (1) and SB_SECOND_ARROW (2)
// arrow clicks, SB_TRACK_BEFORE (3) and SB_TRACK_AFTER (4) track clicks, SB_RELEASED (5) the thumb
// was let go after a drag (model/scroll_model.h).

class CXScrollCtrl : public CXDragWnd, private CXAccessibleSource {
public:
    static constexpr COLORREF kFill = RGB(194, 211, 252);
    static constexpr COLORREF kBorder = RGB(154, 176, 220);
    static constexpr COLORREF kTrack = RGB(226, 243, 255);  // the fill raised by 32

    // A hidden child window that clips its children; its owner places and shows it.
    bool Create(int id, const RECT& rect, HWND parent, bool vertical);

    void SetRange(int range, int visible, int lineStep);  // posts SB_CHANGED when it clamps
    void SetTotal(int range);                             // clamps without a notification
    void SetPos(int pos);                                 // no clamping, no notification
    void ScrollBy(int delta);                             // clamped; posts SB_CHANGED
    // Codes 1 to 4: the step of that part while the bar steps itself; then the code is posted.
    void Step(int code);
    // On: arrow and track clicks move the bar here. Off: only the notification goes out.
    void SetStepping(bool on) { model_.stepping = on; }

    int Pos() const { return model_.position; }
    int MaxPos() const { return model_.maxPos; }
    const CXScrollModel& model() const { return model_; }

    void Paint(HDC dc, const RECT& client);

protected:
    int HitTest(POINT client, WPARAM keys) override;
    int HitInside(POINT client) override;
    void OnCustomDrag(POINT screen, int dx, int dy) override;
    void OnDragEnd() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Notify(int code) const;
    void Refresh();  // lays the bar out for its size, moves the thumb and redraws

    // For screen readers: a scroll bar whose value is how far it is scrolled, in per cent.
    HWND AccWindow() const override { return hwnd(); }
    bool AccDescribe(int child, CXAccElement& out) override;

    CXScrollModel model_;
    CXAccessibility access_{*this};
};

}  // namespace lc
