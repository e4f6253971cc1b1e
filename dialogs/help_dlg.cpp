/*
 * Points a web view at the manual beside the program and gives it the keyboard on showing.
 */
#include "dialogs/help_dlg.h"

#include "resources/dialogs_ids.h"
#include "win/shell.h"

namespace lc {

CDlgHelp::CDlgHelp() : CXWebDialog(IDD_HELP) {}

bool CDlgHelp::Create(HWND owner) {
    return Dialog::Create(owner);
}

bool CDlgHelp::OnInitDialog() {
    CXWebDialog::OnInitDialog();
    const Text program = ProgramFilePath();
    // The cut keeps the last backslash; without one, npos + 1 wraps to 0 and the bare file name
    // remains.
    view_.Navigate(program.substr(0, program.rfind(u'\\') + 1) + u"help.mht");
    return false;
}

void CDlgHelp::Show() {
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    if (view_.hwnd()) SetFocus(view_.hwnd());
}

}  // namespace lc
