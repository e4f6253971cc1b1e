/*
 * Runs a modal question and turns every way of leaving it into one result. The static functions
 * build a box on the stack and call RunBox, which uses the message loop in RunOwned when the
 * thread has an active window and the base class's RunModal otherwise. Creating the dialog calls
 * OnInitDialog, which attaches the buttons, lays them out and labels them. Clicks, Enter, Escape
 * and closing mostly end in Finish, which sets result_; RunOwned watches that field, where -1
 * means unanswered.
 */
#include "uikit/message_box.h"

#include <vector>

#include "resources/uikit_ids.h"
#include "uikit/edit.h"
#include "uikit/look.h"
#include "win/gdi.h"
#include "win/message_loop.h"
#include "win/wtext.h"

namespace lc {
namespace {

FontRef TextFont() {
    return StockFont(ANSI_VAR_FONT);
}

// A hidden or minimised window has no useful place on screen, so the work area stands in for it. A
// box 200 wide over a window 300 wide at left 100 lands at 150; a wider box sticks out equally on
// both sides.
void CentreOn(HWND box, HWND over) {
    RECT outer{};
    if (over && IsWindowVisible(over) && !IsIconic(over)) {
        GetWindowRect(over, &outer);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &outer, 0);
    }
    RECT r{};
    GetWindowRect(box, &r);
    const int x = outer.left + (Width(outer) - Width(r)) / 2;
    const int y = outer.top + (Height(outer) - Height(r)) / 2;
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CXMessageBox::CXMessageBox(const Text& text, unsigned type, int icon)
    : CXDialogBase(IDD_MESSAGE_BOX), text_(text), type_(type), icon_(icon) {}

int CXMessageBox::Show(const Text& text, unsigned type, int icon) {
    CXMessageBox box(text, type, icon);
    return box.RunBox();
}

// The texts must be set before RunBox, since layout and labels are made while the dialog is
// created. An empty first text gives the plain Yes and No.
int CXMessageBox::Ask(const Text& text, const Text& first, const Text& second, int icon) {
    CXMessageBox box(text, kBoxYesNo, icon);
    box.ownTexts_[0] = first;
    box.ownTexts_[1] = second;
    return box.RunBox();
}

int CXMessageBox::RunBox() {
    const HWND active = GetActiveWindow();
    const HWND owner = active ? GetAncestor(active, GA_ROOT) : nullptr;
    if (owner) return RunOwned(owner);
    const int result = RunModal(nullptr);
    return result == -1 ? kResultCancel : result;
}

int CXMessageBox::Show(std::string_view text8, unsigned type, int icon) {
    return Show(Widen(text8), type, icon);
}

int CXMessageBox::Error(std::string_view text8) {
    return Show(Widen(text8), kBoxOk, kIconError);
}

// Once EnterModalRun has succeeded, each way out must call LeaveModalRun, the failed Create
// included.
int CXMessageBox::RunOwned(HWND owner) {
    // A box that would open while the program is ending is answered as its close box would be.
    if (!EnterModalRun()) return kResultCancel;
    // An owner that was already disabled, for instance by an outer modal box, must stay so
    // afterwards.
    const bool ownerWasEnabled = IsWindowEnabled(owner) != 0;
    EnableWindow(owner, FALSE);
    if (!Create(owner)) {
        if (ownerWasEnabled) EnableWindow(owner, TRUE);
        LeaveModalRun();
        return kResultCancel;
    }
    CentreOn(hwnd(), owner);
    ShowWindow(hwnd(), SW_SHOW);
    SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    bool quit = false;
    int quitCode = 0;
    // Closes meant for other windows (the floating editor posts one to itself as it goes) must
    // not answer the question: they are kept and handed on once the box is done.
    std::vector<MSG> closeRequests;
    while (result_ == -1 && hwnd()) {
        MSG msg;
        bool stop = false;
        while (!stop && result_ == -1 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessageW has taken the quit message off the queue, so it is remembered and
            // posted again at the end; otherwise the outer loop would never stop.
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = int(msg.wParam);
                stop = true;
            } else if (msg.message == WM_CLOSE && msg.hwnd != hwnd()) {
                closeRequests.push_back(msg);
            } else if (msg.message == WM_CLOSE) {
                // This leaves result_ at -1, which the last line turns into cancel.
                stop = true;
            } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
                // Caught before dispatch, so Escape cancels whichever of the thread's windows has
                // the focus.
                result_ = kResultCancel;
            } else {
                DispatchThreadMessage(msg);
            }
        }
        if (stop) break;
        // Tested again because the last message may have answered or destroyed the box; waiting
        // then would hang until some other message came.
        if (result_ == -1 && hwnd()) WaitMessage();
    }
    if (hwnd()) {
        SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The owner is enabled before the box is destroyed. With a disabled owner, Windows would
    // activate some other window and the program could drop behind it.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(owner)) SetActiveWindow(owner);
    Destroy();
    LeaveModalRun();
    // What the loop met that was not its own goes back to the thread.
    for (const MSG& close : closeRequests) PostMessageW(close.hwnd, WM_CLOSE, close.wParam, close.lParam);
    if (quit) PostQuitMessage(quitCode);
    return result_ == -1 ? kResultCancel : result_;
}

// The first answer wins; later calls change nothing. EndModal is needed for the RunModal path
// only, as RunOwned sees result_ by itself.
void CXMessageBox::Finish(int result) {
    if (result_ != -1) return;
    result_ = result;
    if (IsRunningModal()) EndModal(result);
}

// The lines are split just for measuring; the control gets the whole text. Own button texts widen
// their buttons, and the window is sized before it is centred, since centring reads its size.
void CXMessageBox::LayOut() {
    const std::vector<Text> lines = MessageLines(text_);
    int widest = 0;
    int widths[2] = {kMessageButtonWidth, kMessageButtonWidth};
    {
        ClientDC dc(hwnd());
        Select font(dc.dc(), TextFont());  // the buttons' font too
        for (const Text& line : lines) {
            const DWORD extent = GetTabbedTextExtentW(dc.dc(), W(line), int(line.size()), 0, nullptr);
            if (int(LOWORD(extent)) > widest) widest = int(LOWORD(extent));
        }
        // The first own text decides for both, so either two widths are measured or none.
        for (int i = 0; i < 2 && !ownTexts_[0].empty(); ++i) {
            SIZE extent{};
            GetTextExtentPoint32W(dc.dc(), W(ownTexts_[i]), int(ownTexts_[i].size()), &extent);
            widths[i] = MessageButtonWidth(int(extent.cx));
        }
    }
    const MessageBoxLayout layout = LayOutMessageBox(widest, int(lines.size()), type_, widths[0], widths[1]);
    const HWND text = GetDlgItem(hwnd(), IDC_MB_TEXT);
    SetWindowFont(text, TextFont());
    MoveWindow(text, layout.text.left, layout.text.top, layout.text.Width(), layout.text.Height(), FALSE);
    for (int i = 0; i < 3; ++i) {
        const Rect& b = layout.buttons[i];
        MoveWindow(buttons_[i].hwnd(), b.left, b.top, b.Width(), b.Height(), FALSE);
    }
    SetWindowPos(hwnd(), nullptr, 0, 0, layout.width, layout.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CentreOn(hwnd(), GetWindow(hwnd(), GW_OWNER));
    SetWindowTextOf(text, text_);
}

// The buttons are attached first because LayOut moves them by their handles. Returning false tells
// the dialog manager that the focus has been set here and must be left alone.
bool CXMessageBox::OnInitDialog() {
    const int ids[3] = {IDC_MB_BUTTON1, IDC_MB_BUTTON2, IDC_MB_BUTTON3};
    for (int i = 0; i < 3; ++i) buttons_[i].AttachItem(hwnd(), ids[i]);
    LayOut();
    SetWindowTextOf(hwnd(), MessageTitle(icon_));
    auto look = [](CXButton& button, const char16_t* text, int image) {
        button.SetText(text);
        button.SetLook(&ButtonImages(), image, DefaultButtonSkin());
    };
    bool focusSet = false;
    switch (type_ & 7) {
        case kBoxOk:
            look(buttons_[0], u"Ok", icon_ == kIconError ? kImageCross : kImageTick);
            ShowWindow(buttons_[1].hwnd(), SW_HIDE);
            ShowWindow(buttons_[2].hwnd(), SW_HIDE);
            break;
        case kBoxYesNoCancel:
            look(buttons_[0], u"Yes", kImageTick);
            look(buttons_[1], u"No", kImageCross);
            look(buttons_[2], u"Cancel", -1);
            // Enter follows the default id and the keyboard follows the focus, so both move to the
            // third button.
            if ((type_ & 0x700) == kBoxDefaultThird) {
                Send(DM_SETDEFID, IDC_MB_BUTTON3);
                SetFocus(buttons_[2].hwnd());
                focusSet = true;
            }
            break;
        case kBoxYesNo:
            if (ownTexts_[0].empty()) {
                look(buttons_[0], u"Yes", kImageTick);
                look(buttons_[1], u"No", kImageCross);
            } else {
                // A tick or a cross would say yes or no where the answers say more.
                look(buttons_[0], ownTexts_[0].c_str(), -1);
                look(buttons_[1], ownTexts_[1].c_str(), -1);
            }
            ShowWindow(buttons_[2].hwnd(), SW_HIDE);
            break;
        default:
            for (CXButton& b : buttons_) b.SetLook(nullptr, -1, DefaultButtonSkin());
            return true;
    }
    // The icon number doubles as the id of a system icon, hence the null instance.
    if (const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(icon_))) {
        SendDlgItemMessageW(hwnd(), IDC_MB_ICON, STM_SETICON, WPARAM(icon), 0);
    }
    return !focusSet;
}

void CXMessageBox::OnOK() {
    // Enter with the focus on no button reaches the default, the third.
    Finish(GetFocus() == buttons_[0].hwnd() ? FirstButtonResult(type_) : kResultCancel);
}

void CXMessageBox::OnCancel() {
    Finish(kResultCancel);
}

LRESULT CXMessageBox::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case IDC_MB_BUTTON1: Finish(FirstButtonResult(type_)); return 0;
                case IDC_MB_BUTTON2: Finish(kResultNo); return 0;
                case IDC_MB_BUTTON3: OnOK(); return 0;
            }
            break;
        // Reached by a close that is sent, or posted under RunModal; RunOwned picks posted ones
        // out of the queue itself.
        case WM_CLOSE: Finish(kResultCancel); return 0;
    }
    return CXDialogBase::OnMessage(msg, wp, lp);
}

// A null control counts as empty: the error is shown and false returned, with no focus to set.
// Blanks count as text.
bool CheckRequiredField(HWND control, std::string_view message8) {
    if (control && GetWindowTextLengthW(control) > 0) return true;
    CXMessageBox::Error(message8);
    if (control) SetFocus(control);
    return false;
}

bool CheckRequiredField(const CXEdit& edit, std::string_view message8) {
    if (!edit.GetText().empty()) return true;
    CXMessageBox::Error(message8);
    if (edit.hwnd()) SetFocus(edit.hwnd());
    return false;
}

}  // namespace lc
