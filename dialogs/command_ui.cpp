/*
 * Answers the workspace commands by running the matching dialog, message box or shell call, with
 * the replaceable functions used first where they are set. Results come back through the reference
 * arguments and the returned bool.
 */
#include "dialogs/command_ui.h"

#include "dialogs/color_pick.h"
#include "dialogs/edit_file_link.h"
#include "dialogs/edit_model.h"
#include "dialogs/edit_page.h"
#include "dialogs/edit_web_link.h"
#include "dialogs/edit_window.h"
#include "uikit/message_box.h"
#include "win/shell.h"

namespace lc {

HWND CXDialogUi::owner() const {
    return owner_ ? owner_ : GetActiveWindow();
}

bool CXDialogUi::EditPage(int mode, Text& name, Colour& colour) {
    // A replacement gets the caller's colour unchanged; the default swatch colour is put in only
    // for the real dialog. EditPanel differs: it adjusts the colour before either one runs.
    if (pageDialog) return pageDialog(owner(), mode, name, colour);
    if (mode == kEditModeAdd) colour = kDefaultSwatchColour;
    return RunPageDialog(owner(), mode, name, colour);
}

bool CXDialogUi::EditPanel(int mode, Text& name, Colour& colour) {
    if (mode == kEditModeAdd) colour = OfferedPanelColour(colour);
    return panelDialog ? panelDialog(owner(), mode, name, colour)
                       : RunWindowDialog(owner(), mode, name, colour);
}

bool CXDialogUi::EditLink(int mode, CXLinkProperties& link) {
    if (link.kind == EditDialogKind::kWebLink) return RunWebLinkDialog(owner(), mode, link.name, link.target);
    return RunFileLinkDialog(owner(), mode, link.folder, link.name, link.target);
}

bool CXDialogUi::AskYesNo(const Text& question) {
    // Only an explicit Yes counts as consent; every other result is a no.
    return CXMessageBox::Show(question, kBoxYesNo, kIconWarning) == kResultYes;
}

ShellOpenFn CXDialogUi::Opener() const {
    return shellOpen ? shellOpen : &ShellOpen;
}

void CXDialogUi::Open(const Text& target) {
    Opener()(target);
}

void CXDialogUi::OpenAll(const std::vector<Text>& targets) {
    openAll_.Start(targets, Opener());
}

}  // namespace lc
