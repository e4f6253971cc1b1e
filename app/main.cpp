// Process start: one program file that is the installer while it carries its setup marker and the
// organizer once installed.
#include <windows.h>
#include <commctrl.h>

#include "app/application.h"
#include "app/dialog_main.h"
#include "app/startup.h"
#include "win/com.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // Drag and drop, shell links and the embedded browser control need OLE on this thread.
    const lc::OleSession ole;
    // Inside the OLE session: what it shares goes before the session ends.
    lc::CXApplication application;
    return lc::IsSetupMode() ? lc::RunSetupMode(instance) : lc::RunNormalMode(instance);
}
