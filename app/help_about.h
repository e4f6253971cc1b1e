// Help and About as the program opens them, from F1, the system menu's About entry and the
// toolbar's buttons alike. The main window owns one; the bars only ask for it.
#pragma once

#include <windows.h>

#include <memory>

#include "dialogs/help_dlg.h"

namespace lc {

class CXHelpAbout {
public:
    // The help window, made hidden over `owner` the first time and shown every time, so that the
    // manual stays where the user left it.
    void ShowHelp(HWND owner);
    CDlgHelp* helpWindow() { return help_.get(); }
    // The About box, modal over `owner` and made anew each time.
    void ShowAbout(HWND owner);

private:
    std::unique_ptr<CDlgHelp> help_;
};

}  // namespace lc
