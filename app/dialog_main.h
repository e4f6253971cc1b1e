// The two ways the program runs: the setup window, or the hidden host window that runs the
// organizer's main window modally.
#pragma once

#include <windows.h>

#include <vector>

#include "app/organizer_dlg.h"
#include "win/dialog.h"
#include "win/gdi.h"

namespace lc {

int RunSetupMode(HINSTANCE instance);
int RunNormalMode(HINSTANCE instance);

// An empty dialog that is never visible. It owns the main window, so the main window has a
// taskbar button only while it carries WS_EX_APPWINDOW.
class CDialogMain : public Dialog {
public:
    CDialogMain();
    // What the command line asks of the organizer (a link to keep), handed on to it.
    void SetArguments(std::vector<Text> arguments) { organizer_.SetStartArguments(std::move(arguments)); }

protected:
    bool OnInitDialog() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    CXOrganizerDlg organizer_;
    Icon programIcon_;
};

}  // namespace lc
