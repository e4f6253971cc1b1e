#include "uikit/dialog_base.h"

#include "uikit/edit_float.h"
#include "uikit/kit.h"

namespace lc {
namespace {

bool IsEditControl(HWND hwnd) {
    wchar_t name[16] = {};
    return GetClassNameW(hwnd, name, 16) > 0 && lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace

void CXDialogBase::SetBackgroundColor(COLORREF colour) {
    backgroundColor_ = colour;
    ownBrush_.Reset(hasDefaultBackground() ? nullptr : CreateSolidBrush(colour));
    if (hwnd()) Invalidate(true);
}

HBRUSH CXDialogBase::BackgroundBrush() const {
    return ownBrush_ ? ownBrush_.get() : Kit().colors().dialogBrush();
}

HBRUSH CXDialogBase::ControlColor(UINT msg, HDC dc, HWND control) {
    const bool edit = IsEditControl(control);
    if (msg == WM_CTLCOLORSTATIC && !edit && !hasDefaultBackground()) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, backgroundColor_);
        ::SetTextColor(dc, textColor_);
        // The label's whole area in the dialog's colour: with the system's brush it would show
        // grey around the text, and with none an old longer text would stay behind a new one.
        return ownBrush_.get();
    }
    if (edit) {
        // Read-only and disabled edits ask with WM_CTLCOLORSTATIC.
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, CColor::kDialogBackground);
    } else {
        SetBkMode(dc, TRANSPARENT);
    }
    return Kit().colors().dialogBrush();
}

LRESULT CXDialogBase::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            if (noErase_) return 1;
            if (hasDefaultBackground()) break;  // the dialog manager fills with the WM_CTLCOLORDLG brush
            {
                RECT client = ClientRect();
                FillRect(reinterpret_cast<HDC>(wp), &client, ownBrush_.get());
            }
            return 1;
        case WM_SHOWWINDOW:
            // A hint belongs to what the mouse was over, which a dialog coming up now covers or
            // disables: that window gets no mouse move to clear it.
            if (wp && !(GetWindowLongW(hwnd(), GWL_STYLE) & WS_CHILD)) ShowStatusText(Text());
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: break;  // the platform's colours
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(
                ControlColor(msg, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp)));
    }
    return Dialog::OnMessage(msg, wp, lp);
}

}  // namespace lc
