// Temporary start-up until the main window classes exist.
#include "app/host_dlg.h"

#include "app/pack.h"
#include "resources/resource.h"

namespace lc {
namespace {

// Ends the dialog only on IDCANCEL, which Windows also sends for Esc and the close button.
INT_PTR CALLBACK MainProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        // The title is two pack entries joined by a space; the cast below holds because wchar_t
        // has 16 bits on Windows.
        const Text title = EntryText(12) + u" " + EntryText(13);
        SetWindowTextW(dlg, reinterpret_cast<const wchar_t*>(title.c_str()));
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) EndDialog(dlg, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int RunSetupMode(HINSTANCE) {
    MessageBoxW(nullptr, L"Linkcellar Setup", L"Linkcellar Setup", MB_OK | MB_ICONINFORMATION);
    return 0;
}

// Blocks until EndDialog; the dialog's result is ignored.
int RunNormalMode(HINSTANCE instance) {
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, MainProc, 0);
    return 0;
}

}  // namespace lc
