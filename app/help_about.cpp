/*
 * Keeps one help window for all later calls, while each About box is built, run and dropped within
 * its call.
 */
#include "app/help_about.h"

#include "app/pack.h"
#include "win/shell.h"
#include "dialogs/about_dlg.h"
#include "dialogs/about_model.h"

namespace lc {

void CXHelpAbout::ShowHelp(HWND owner) {
    if (!help_) {
        auto help = std::make_unique<CDlgHelp>();
        // Nothing is stored on failure, so the next call tries again.
        if (!help->Create(owner)) return;
        help_ = std::move(help);
    }
    help_->Show();
}

void CXHelpAbout::ShowAbout(HWND owner) {
    CDlgAbout about(BuildAboutPage(AboutTextsFromPack(), ProgramFilePath()));
    about.RunModal(owner);
}

}  // namespace lc
