#include "dialogs/edit_window.h"

#include "resources/dialogs_ids.h"

namespace lc {

CDlgEditWindow::CDlgEditWindow() : CXEditNameColourDlg(IDD_EDIT_WINDOW, EditDialogKind::kWindow) {}

bool RunWindowDialog(HWND owner, int mode, Text& name, Colour& colour) {
    CDlgEditWindow dialog;
    dialog.SetMode(mode);
    dialog.name = name;
    dialog.colour = colour;
    if (dialog.RunModal(owner) != IDOK) return false;
    name = dialog.name;
    colour = dialog.colour;
    return true;
}

}  // namespace lc
