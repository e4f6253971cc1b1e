/*
 * Gives the derived dialogs their shared opening steps and error reporting. A derived OnInitDialog
 * has to call the one here to get its buttons bound and its window centred.
 */
#include "dialogs/edit_dialog.h"

#include "uikit/look.h"
#include "uikit/message_box.h"

namespace lc {

void CentreOnOwner(HWND popup) {
    RECT outer{};
    const HWND owner = GetWindow(popup, GW_OWNER);
    // A hidden or minimised owner has no useful place on the screen, so the work area stands in
    // for it.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner))
        GetWindowRect(owner, &outer);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &outer, 0);
    RECT r{};
    GetWindowRect(popup, &r);
    const int x = outer.left + (Width(outer) - Width(r)) / 2;
    const int y = outer.top + (Height(outer) - Height(r)) / 2;
    SetWindowPos(popup, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CXEditDialog::OnInitDialog() {
    okButton_.AttachItem(hwnd(), IDOK);
    cancelButton_.AttachItem(hwnd(), IDCANCEL);
    okButton_.SetLook(&ButtonImages(), kImageTick, DefaultButtonSkin());
    cancelButton_.SetLook(&ButtonImages(), kImageCross, DefaultButtonSkin());
    CentreOnOwner(hwnd());
    return true;
}

void CXEditDialog::ReportFailedCheck(std::string_view message8, HWND control) {
    CXMessageBox::Error(message8);
    if (!control || !hwnd()) return;
    SetFocus(control);
    const int end = GetWindowTextLengthW(control);
    // Equal start and end select nothing and put the caret after the last character.
    SendMessageW(control, EM_SETSEL, WPARAM(end), LPARAM(end));
}

}  // namespace lc
