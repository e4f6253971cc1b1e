#include "win/dialog.h"

#include "win/message_loop.h"

namespace lc {

Dialog* Dialog::innermostRun_ = nullptr;
const Dialog* Dialog::refusingInside_ = nullptr;

namespace {

BOOL CALLBACK CancelPlatformDialog(HWND hwnd, LPARAM) {
    wchar_t name[16] = {};
    // Ours are bound to their objects; a dialog of the platform's (a file or folder picker) is not.
    if (IsWindowVisible(hwnd) && !Window::FromHandle(hwnd) && GetClassNameW(hwnd, name, 16) &&
        lstrcmpW(name, L"#32770") == 0)
        PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

}  // namespace

bool Dialog::EnterModalRun() {
    if (inRun_) return false;
    // Inside a run that is ending the ones inside it, none starts.
    if (refusingInside_) {
        for (const Dialog* d = innermostRun_; d; d = d->outerRun_) {
            if (d == refusingInside_) return false;
        }
    }
    outerRun_ = innermostRun_;
    innermostRun_ = this;
    inRun_ = true;
    return true;
}

void Dialog::LeaveModalRun() {
    if (!inRun_) return;
    // Runs end innermost first; should one end out of turn, the others keep their order.
    for (Dialog** link = &innermostRun_; *link; link = &(*link)->outerRun_) {
        if (*link == this) {
            *link = outerRun_;
            break;
        }
    }
    outerRun_ = nullptr;
    inRun_ = false;
    if (refusingInside_ == this) refusingInside_ = nullptr;
}

bool Dialog::HasModalsInside() const {
    return inRun_ && innermostRun_ != this;
}

void Dialog::EndModalsInside() {
    if (!inRun_) return;
    refusingInside_ = this;
    for (Dialog* d = innermostRun_; d && d != this; d = d->outerRun_) d->CancelModal();
    EnumThreadWindows(GetCurrentThreadId(), &CancelPlatformDialog, 0);
}

void Dialog::AllowModalsInside() {
    if (refusingInside_ == this) refusingInside_ = nullptr;
}

void Dialog::CancelModal() {
    OnCancel();
    if (modal_ && !ending_) EndModal(IDCANCEL);
}

bool Dialog::Create(HWND owner) {
    if (hwnd()) return false;
    const HWND created = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner,
                                            &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
    if (!created || hwnd() != created) return false;
    ownsWindow_ = true;
    return true;
}

int Dialog::RunModal(HWND owner) {
    if (hwnd() || modal_) return -1;
    if (!EnterModalRun()) return IDCANCEL;
    modal_ = true;
    ending_ = false;
    result_ = -1;
    // Only the owner itself is disabled; other windows of the program stay as they are.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    if (Create(owner) && !ending_) {
        if (!IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_SHOWNORMAL);
        MSG msg;
        while (!ending_ && hwnd()) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                PostQuitMessage(int(msg.wParam));  // for the loops outside this one
                result_ = -1;
                break;
            }
            if (got < 0) break;
            DispatchThreadMessage(msg);
        }
    }
    // Hidden before the owner is enabled again, so that the activation returns to the owner.
    if (hwnd()) {
        SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (disableOwner) EnableWindow(owner, TRUE);
    if (owner && hwnd() && GetActiveWindow() == hwnd()) SetActiveWindow(owner);
    Destroy();
    modal_ = false;
    LeaveModalRun();
    return result_;
}

void Dialog::EndModal(int result) {
    result_ = result;
    if (modal_) {
        ending_ = true;
        if (hwnd()) Post(WM_NULL);  // wakes the loop when this was called outside a message
    } else if (hwnd()) {
        ShowWindow(hwnd(), SW_HIDE);
    }
}

bool Dialog::PreTranslateMessage(MSG& msg) {
    if (!hwnd() || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    // A dialog inside another leaves the keys to the top-level dialog, which also walks its controls.
    if (GetWindowLongW(hwnd(), GWL_STYLE) & WS_CHILD) return false;
    return IsDialogMessageW(hwnd(), &msg) != 0;
}

LRESULT Dialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: return OnInitDialog() ? TRUE : FALSE;
        case WM_COMMAND:
            if (HIWORD(wp) == BN_CLICKED || lp == 0) {
                if (LOWORD(wp) == IDOK) {
                    OnOK();
                    return 0;
                }
                if (LOWORD(wp) == IDCANCEL) {
                    OnCancel();
                    return 0;
                }
            }
            break;
    }
    return Window::OnMessage(msg, wp, lp);
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_INITDIALOG) return FALSE;  // the dialog manager's defaults
    auto* self = reinterpret_cast<Dialog*>(lp);
    // Bound once; a WM_INITDIALOG that comes back here through Default is not handled twice.
    if (!self || self->hwnd() || !self->Subclass(hwnd)) return FALSE;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self->Dispatch(msg, wp, lp) ? TRUE : FALSE;
}

}  // namespace lc
