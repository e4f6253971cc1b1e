/*
 * Runs the shared name and colour dialog with the panel's own template, title and field check.
 */
#include "dialogs/edit_window.h"

#include "resources/dialogs_ids.h"

namespace lc {

CDlgEditWindow::CDlgEditWindow() : CXEditNameColourDlg(IDD_EDIT_WINDOW, EditDialogKind::kWindow) {}

bool RunWindowDialog(HWND owner, int mode, Text& name, Colour& colour) {
    CDlgEditWindow dialog;
    return dialog.Run(owner, mode, name, colour);
}

}  // namespace lc
