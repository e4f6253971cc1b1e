/*
 * Opens the dialog from its resource template, applies the shared look and sets the program icon,
 * whose handle stays in a member because the window uses it without copying.
 */
#include "setup/setup_placeholder.h"

#include "resources/resource.h"
#include "uikit/look.h"

namespace lc {

CDlgSetupPlaceholder::CDlgSetupPlaceholder() : CXDialogBase(IDD_SETUP_PLACEHOLDER) {}

bool CDlgSetupPlaceholder::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    SetUpSharedLook();
    programIcon_.Reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM),
                                                     IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon_.get()));
    return true;
}

}  // namespace lc
