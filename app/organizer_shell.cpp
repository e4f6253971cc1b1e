// The shell side: the notification-area icon and its menu, the taskbar button, the hot key, a
// second start handing its link over, and links from outside kept in the inbox.
#include "app/application.h"
#include "app/hand_over.h"
#include "app/organizer_dlg.h"
#include "dialogs/edit_model.h"
#include "dialogs/hotkey_model.h"
#include "exchange/outside_link.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/message_box.h"
#include "win/wtext.h"

namespace lc {

void CXOrganizerDlg::HandOverToRunning(HWND running) {
    // A start with a link to keep hands it over; any other start shows the organizer running.
    const bool asks = ReadOutsideRequest(startArguments_).request != OutsideRequest::kNone;
    if (running && !(asks && HandOver(running, hwnd(), ParentProgramName(), startArguments_))) {
        ShowWindow(running, IsIconic(running) ? SW_RESTORE : SW_SHOW);
        SetForegroundWindow(running);
    } else if (running && IsWindowVisible(running)) {
        // The start the user made may give the front away; the running one may not take it itself.
        // A window hidden in the tray stays there (its icon tells of the link).
        SetForegroundWindow(running);
    }
}

bool CXOrganizerDlg::OnHandOver(WPARAM wp, LPARAM lp) {
    OutsideRequestData request;
    if (pendingRequests_.size() >= kMaxPendingRequests || !ReadHandOver(wp, lp, request.sender, request.arguments))
        return false;
    // Taken from the loop, not inside the sender's call: the sender ends at once, and a message
    // box shown here would hold it up.
    pendingRequests_.push_back(std::move(request));
    Post(kOutsideRequests);
    return true;
}

void CXOrganizerDlg::TakeOutsideRequests() {
    // Not while start-up asks its questions: a restore offered then would replace what was kept.
    if (!startupDone_) return;
    std::vector<OutsideRequestData> requests;
    requests.swap(pendingRequests_);
    for (const OutsideRequestData& request : requests) KeepFromOutside(request.sender, request.arguments);
}

void CXOrganizerDlg::KeepFromOutside(const Text& sender, const std::vector<Text>& arguments) {
    const OutsideRequestResult result = ReadOutsideRequest(arguments);
    if (result.request == OutsideRequest::kNone) return;
    const bool hiddenInTray = trayShown() && !IsWindowVisible(hwnd());
    if (result.request == OutsideRequest::kRefused) {
        if (!hiddenInTray) BringToFront();
        CXMessageBox::Show(OutsideRefusalMessage(sender, result.reason), kBoxOk, kIconError);
        return;
    }
    const OutsideLink& link = result.link;
    const SIZE view = pages.PageViewSize();
    const CXTreeNode* added = pages.Commands().AddToInbox(
        link.kind == OutsideLinkKind::kWeb ? EditDialogKind::kWebLink : EditDialogKind::kFileLink,
        link.kind == OutsideLinkKind::kFolder, link.name, link.target, Point{int(view.cx), int(view.cy)},
        OfferedPanelColour(document_.PageColour(0)));
    if (!added) {
        if (!hiddenInTray) BringToFront();
        CXMessageBox::Show(OutsideRefusalMessage(sender, u"the inbox takes no more links"), kBoxOk, kIconError);
        return;
    }
    // The inbox may have been made over other panels: it goes on top of them.
    if (const CXGroupWnd* inbox = pages.WindowOf(pages.Commands().Inbox()))
        SetWindowPos(inbox->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (hiddenInTray)
        trayIcon.ShowBalloon(std::wstring(W(KeptMessage(link.name))));
    else
        BringToFront();
}

void CXOrganizerDlg::BringToFront() {
    if (!IsWindowVisible(hwnd()) || IsIconic(hwnd())) {
        ShowWindow(hwnd(), SW_SHOW);
        ShowWindow(hwnd(), SW_RESTORE);
    }
    SetForegroundWindow(GetLastActivePopup(hwnd()));
}

void CXOrganizerDlg::SetTaskbarMode(int mode) {
    App().settings().taskbarShow = mode;
    if (mode < 1 || mode > 3) return;
    ShowTrayIcon(mode != 1);
    // Without an icon to come back by, the button stays.
    ShowTaskbarButton(mode != 2 || !trayShown());
}

void CXOrganizerDlg::ShowTrayIcon(bool on) {
    if (on == trayShown()) return;
    if (on) {
        trayShown_ = trayIcon.Add(hwnd()) ? 1 : 0;
    } else {
        trayIcon.Remove();
        trayShown_ = 0;
    }
}

void CXOrganizerDlg::ShowTaskbarButton(bool on) {
    // The button follows the style only while the window is hidden; it is shown again either way.
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, kKeep | SWP_HIDEWINDOW);
    const LONG style = GetWindowLongW(hwnd(), GWL_EXSTYLE);
    SetWindowLongW(hwnd(), GWL_EXSTYLE, on ? (style | WS_EX_APPWINDOW) : (style & ~WS_EX_APPWINDOW));
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, kKeep | SWP_SHOWWINDOW);
}

void CXOrganizerDlg::ToggleMainWindow() {
    if (!IsWindowVisible(hwnd()) || IsIconic(hwnd())) {
        ShowWindow(hwnd(), SW_SHOW);
        ShowWindow(hwnd(), SW_RESTORE);
        SetForegroundWindow(hwnd());
        return;
    }
    // On top and uncovered when the window at each of five points inside it is this one or one
    // of its children.
    RECT r = WindowRect();
    InflateRect(&r, -20, -20);
    const POINT points[5] = {{r.left, r.top},
                             {r.right, r.top},
                             {r.left, r.bottom},
                             {r.right, r.bottom},
                             {(r.left + r.right) / 2, (r.top + r.bottom) / 2}};
    for (const POINT& p : points) {
        const HWND at = WindowFromPoint(p);
        if (!at || (at != hwnd() && GetAncestor(at, GA_ROOT) != hwnd())) {
            SetForegroundWindow(hwnd());
            return;
        }
    }
    ShowWindow(hwnd(), SW_MINIMIZE);
    ShowWindow(hwnd(), SW_HIDE);
    SaveAll();
}

LRESULT CXOrganizerDlg::OnMinimise(WPARAM wp, LPARAM lp) {
    // Tray-only mode hides the window into its icon, but never without an icon to come back by.
    if (App().settings().taskbarShow == 2 && trayShown()) {
        Post(WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
        SaveAll();
    }
    const LRESULT result = CXDialogBase::OnMessage(WM_SYSCOMMAND, wp, lp);
    SaveAll();
    return result;
}

Text CXOrganizerDlg::BuildTrayMenu(CXMenu& menu) {
    AddCommands(TrayCommands(), CXMainTarget{*this}, menu);
    return u"Options";
}

void CXOrganizerDlg::OnTrayCommand(int id) {
    RunCommand(TrayCommands(), id, CXMainTarget{*this});
}

bool CXOrganizerDlg::WindowShown() const {
    return IsWindowVisible(hwnd()) && !IsIconic(hwnd());
}

bool CXOrganizerDlg::SyncSet() const {
    return App().settings().sync.kind != SyncSettings::kNone;
}

void CXOrganizerDlg::OnTrayNotify(UINT mouseMessage) {
    if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_LBUTTONDBLCLK) {
        ToggleMainWindow();
    } else if (mouseMessage == WM_RBUTTONUP) {
        SetForegroundWindow(hwnd());
        CXMenu menu;
        menu.LoadImages();
        const Text title = BuildTrayMenu(menu);
        OnTrayCommand(ShowContextMenu(title, menu, hwnd()));
    }
}

void CXOrganizerDlg::OnTaskbarCreated() {
    // The shell started again: its notification area knows no icon of ours.
    // An icon that could not be added before may be added now.
    if (trayShown()) {
        trayIcon.Add(hwnd());
    } else {
        SetTaskbarMode(App().settings().taskbarShow);
    }
}

void CXOrganizerDlg::ApplyHotKey() {
    const Text& key = App().settings().hotKey;
    if (hotKey_.Set(hwnd(), key) == CXGlobalHotKey::kTaken && hotKey_.FirstReport(key))
        Post(kHotKeyTakenMessage, 0, 0);
}

void CXOrganizerDlg::OnHotKey(int id) {
    if (id != CXGlobalHotKey::kId) return;
    ToggleMainWindow();
    // Called up to find or launch something: what is typed next goes to the find box.
    Post(kFocusFindBox);
}

void CXOrganizerDlg::TellHotKeyTaken() {
    HotKey key;
    ParseHotKey(App().settings().hotKey, key);
    CXMessageBox::Show(HotKeyTakenMessage(FormatHotKey(key)), kBoxOk, kIconWarning);
}

}  // namespace lc
