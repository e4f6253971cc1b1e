#include "workspace/wnd_filter_dlg.h"

#include "resources/workspace_ids.h"

namespace lc {

CDlgWndFilter::CDlgWndFilter() : CXDialogBase(IDD_FILTER_BAR) {}

bool CDlgWndFilter::Create(HWND panel, const RECT& place) {
    place_ = place;
    return Dialog::Create(panel);
}

bool CDlgWndFilter::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    // The dialog manager makes the bar at its template's size: it takes its place before its
    // controls are laid out, so that they are laid out once, for the size it keeps.
    SetWindowPos(hwnd(), nullptr, place_.left, place_.top, Width(place_), Height(place_),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    edit_.AttachItem(hwnd(), IDC_FB_TEXT);
    clear_.AttachItem(hwnd(), IDC_FB_CLEAR);
    const RECT client = ClientRect();
    Layout(client.right, client.bottom);
    return false;  // the panel decides where the focus goes
}

void CDlgWndFilter::SetColours(COLORREF background, COLORREF text) {
    SetTextColor(text);
    SetBackgroundColor(background);
    if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDlgWndFilter::Clear() {
    edit_.SetText(Text());
    if (changed_) changed_();
}

void CDlgWndFilter::Layout(int width, int height) {
    const HWND label = GetDlgItem(hwnd(), IDC_FB_LABEL);
    if (!label || !edit_.hwnd() || !clear_.hwnd()) return;
    RECT r;
    GetWindowRect(label, &r);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    const int editLeft = r.right;
    PlaceChild(edit_.hwnd(), RECT{editLeft, 2, width - kEditRightGap, height - 2});
    PlaceChild(clear_.hwnd(), RECT{width - kClearWidth, 0, width, height});
}

LRESULT CDlgWndFilter::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE: Layout(LOWORD(lp), HIWORD(lp)); break;
        case WM_COMMAND:
            if (LOWORD(wp) == IDC_FB_TEXT && HIWORD(wp) == EN_CHANGE) {
                if (changed_) changed_();
                return 0;
            }
            if (LOWORD(wp) == IDC_FB_TEXT && HIWORD(wp) == EN_SETFOCUS) {
                edit_.Send(EM_SETSEL, 0, -1);
                return 0;
            }
            if (LOWORD(wp) == IDC_FB_CLEAR && HIWORD(wp) == BN_CLICKED) {
                Clear();
                return 0;
            }
            break;
    }
    return CXDialogBase::OnMessage(msg, wp, lp);
}

}  // namespace lc
