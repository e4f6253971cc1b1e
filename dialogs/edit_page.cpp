/*
 * Carries a name and a colour into a modal dialog and back. Run fills the public fields,
 * OnInitDialog copies them to the controls, and OnOK copies the controls back once the check
 * passes. Run writes to the caller's variables only after IDOK, so a cancelled dialog leaves them
 * untouched.
 */
#include "dialogs/edit_page.h"

#include "resources/dialogs_ids.h"
#include "win/wtext.h"

namespace lc {

bool CXEditNameColourDlg::OnInitDialog() {
    CXEditDialog::OnInitDialog();
    SetWindowTextOf(hwnd(), Widen(EditDialogTitle(kind_, mode())));
    nameEdit_.SetText(name);
    nameEdit_.AttachItem(hwnd(), IDC_ED_NAME);
    swatch_.SetColour(colour);
    swatch_.Attach(hwnd(), IDC_ED_COLOR);
    return true;
}

void CXEditNameColourDlg::OnOK() {
    const Text typedName = nameEdit_.GetText();
    const EditCheck check = CheckEditFields(kind_, typedName);
    // A failed check leaves the dialog open, with name and colour as they were.
    if (!check.ok()) {
        ReportFailedCheck(check.message, nameEdit_.hwnd());
        return;
    }
    name = typedName;
    colour = swatch_.colour();
    EndModal(IDOK);
}

CDlgEditPage::CDlgEditPage() : CXEditNameColourDlg(IDD_EDIT_PAGE, EditDialogKind::kPage) {}

bool CXEditNameColourDlg::Run(HWND owner, int mode, Text& nameInOut, Colour& colourInOut) {
    SetMode(mode);
    name = nameInOut;
    colour = colourInOut;
    if (RunModal(owner) != IDOK) return false;
    nameInOut = name;
    colourInOut = colour;
    return true;
}

bool RunPageDialog(HWND owner, int mode, Text& name, Colour& colour) {
    CDlgEditPage dialog;
    return dialog.Run(owner, mode, name, colour);
}

}  // namespace lc
