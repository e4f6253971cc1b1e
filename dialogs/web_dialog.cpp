/*
 * Builds the dialog frame around a web view: OnInitDialog sets the colour and Ok button, sizes the
 * view by ViewRect and then centres the dialog, while OnMessage passes wheel messages to the view
 * once it has a window.
 */
#include "dialogs/web_dialog.h"

#include "dialogs/edit_dialog.h"
#include "resources/dialogs_ids.h"
#include "uikit/look.h"

namespace lc {
namespace {

constexpr int kViewMargin = 10;
constexpr int kAboveOk = 5;
constexpr COLORREF kPageColour = Rgb(0xE2, 0xEC, 0xFD);  // the background of the program's pages

}  // namespace

RECT CXWebDialog::ViewRect(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    RECT ok{};
    if (const HWND button = GetDlgItem(dialog, IDOK)) {
        GetWindowRect(button, &ok);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
    } else {
        // Without an Ok button the client's bottom stands in for its top, so a client 300 pixels
        // high gives a view ending at 295.
        ok.top = client.bottom;
    }
    return RECT{client.left + kViewMargin, client.top + kViewMargin, client.right - kViewMargin, ok.top - kAboveOk};
}

bool CXWebDialog::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    SetBackgroundColor(kPageColour);
    okButton_.AttachItem(hwnd(), IDOK);
    okButton_.SetLook(&ButtonImages(), kImageTick, DefaultButtonSkin());
    view_.CreateView(IDC_WEB_VIEW, hwnd(), ViewRect(hwnd()));
    CentreOnOwner(hwnd());
    return true;
}

LRESULT CXWebDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The wheel scrolls the page wherever the focus is.
    if (msg == WM_MOUSEWHEEL && view_.hwnd()) return view_.Send(msg, wp, lp);
    return CXDialogBase::OnMessage(msg, wp, lp);
}

}  // namespace lc
