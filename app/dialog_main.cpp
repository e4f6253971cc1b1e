/*
 * Starts the program in one of its two forms, each call returning only when its window has closed.
 * In the normal form a hidden host dialog runs the organizer modally from inside its own
 * initialisation, so OnInitDialog lasts as long as the organizer does. Meanwhile the host still
 * receives the end-of-session question and has the organizer save.
 */
#include "app/dialog_main.h"

#include "resources/resource.h"
#include "app/hand_over.h"
#include "app/pack.h"
#include "setup/setup_dlg.h"

namespace lc {

CDialogMain::CDialogMain() : Dialog(IDD_HOST) {}

bool CDialogMain::OnInitDialog() {
    ShowWindow(hwnd(), SW_HIDE);
    programIcon_.Reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM),
                                                     IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon_.get()));
    // The whole life of the organizer runs here; the host ends when its main window does.
    organizer_.RunModal(hwnd());
    EndModal(1);
    return true;
}

LRESULT CDialogMain::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_QUERYENDSESSION) organizer_.SaveAllForEnd();
    return Dialog::OnMessage(msg, wp, lp);
}

namespace {

std::string_view PackEntry(int number) {
    return std::string_view(Entry(number), EntrySize(number));
}

}  // namespace

int RunSetupMode(HINSTANCE) {
    CDlgSetup setup(&PackEntry);
    setup.RunModal(nullptr);
    return 0;
}

int RunNormalMode(HINSTANCE) {
    CDialogMain host;
    // Must come before RunModal, which returns only after the organizer has ended.
    host.SetArguments(CommandLineArguments());
    host.RunModal(nullptr);
    return 0;
}

}  // namespace lc
