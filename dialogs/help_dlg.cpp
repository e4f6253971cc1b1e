#include "dialogs/help_dlg.h"

#include "resources/dialogs_ids.h"
#include "win/shell.h"

namespace lc {
namespace {

Text ManualBesideProgram() {
    const Text program = ProgramFilePath();
    return program.substr(0, program.rfind(u'\\') + 1) + u"help.mht";
}

}  // namespace

CDlgHelp::CDlgHelp() : CDlgHelp(ManualBesideProgram()) {}

CDlgHelp::CDlgHelp(Text manualPath) : CXWebDialog(IDD_HELP), manualPath_(std::move(manualPath)) {}

bool CDlgHelp::Create(HWND owner) {
    return Dialog::Create(owner);
}

bool CDlgHelp::OnInitDialog() {
    CXWebDialog::OnInitDialog();
    view_.Navigate(manualPath_);
    return false;
}

void CDlgHelp::Show() {
    if (view_.OpenFailed()) view_.Navigate(manualPath_);
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    if (view_.hwnd()) SetFocus(view_.hwnd());
}

}  // namespace lc
