// The window: what start-up makes in it, its layout and painting, its closing and the message
// switch that hands each message to its concern.
#include "app/organizer_dlg.h"

#include "app/application.h"
#include "app/hand_over.h"
#include "app/pack.h"
#include "app/paths_model.h"
#include "app/settings_host.h"
#include "app/startup.h"
#include "exchange/outside_link.h"
#include "resources/resource.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/message_box_shim.h"
#include "uikit/tooltip.h"
#include "win/wtext.h"
#include "workspace/focus_ring.h"

namespace lc {

CXOrganizerDlg::CXOrganizerDlg(Text dataFolder)
    : CXDialogBase(IDD_MAIN), dataFolder_(dataFolder.empty() ? DataFolder() : std::move(dataFolder)) {}

CXOrganizerDlg::~CXOrganizerDlg() {
    Window::SetFaultHandler(nullptr, nullptr);
    document_.RemoveObserver(this);
    if (statusSinkSet_) Kit().SetStatusSink(nullptr);
}

bool CXOrganizerDlg::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    HWND running = nullptr;
    if (!WaitForDataFolder(running)) {
        HandOverToRunning(running);
        EndModal(IDCANCEL);
        return false;
    }
    // Ours alone now: a save a kill interrupted is finished first, then what it left behind goes.
    FinishInterruptedSaveIn(dataFolder_);
    RemoveStaleTemporaries(dataFolder_);
    Window::SetFaultHandler(&CXOrganizerDlg::OnFault, this);
    AddAboutEntry();
    programIcon.Reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM),
                                                    IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon.get()));
    SetUpSharedLook();
    Kit().toolTip().Create(hwnd());
    findDialog.Create(hwnd());
    findDialog.SetHost(&findHost);
    taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated");
    LoadConfig();
    StartLoadingPages();
    SetWindowTextOf(hwnd(), EntryText(kTitleCompanyEntry) + u" " + EntryText(kTitleProductEntry));
    StartUpdateCheck();
    CreateLayout();
    CheckDataFolder();
    LoadPages();
    StartDailyBackup();
    SetTaskbarMode(App().settings().taskbarShow);
    SetEditMode(App().settings().editMode != 0);
    ApplyHotKey();
    StartTimer(kFocusTimer, kFocusDelay);
    StartTimer(kSaveTimer, kSaveInterval);
    // Saving is safe only now: before this, a session-end query answered while a start-up message
    // is up would write an empty workspace over the user's files.
    startupDone_ = true;
    // A sync on every start, then as often as the settings say.
    ApplySyncTimer();
    StartSync();
    if (ReadOutsideRequest(startArguments_).request != OutsideRequest::kNone)
        pendingRequests_.insert(pendingRequests_.begin(), {ParentProgramName(), startArguments_});
    // Hand-overs that came while a start-up question was up wait until now too.
    if (!pendingRequests_.empty()) Post(kOutsideRequests);
    return true;
}

void CXOrganizerDlg::AddAboutEntry() {
    const Text about = LoadStringResource(IDS_ABOUTBOX);
    const HMENU menu = GetSystemMenu(hwnd(), FALSE);
    if (about.empty() || !menu) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutSysCommand, W(about));
}

void CXOrganizerDlg::CreateLayout() {
    const RECT client = ClientRect();
    const RECT bar{0, client.bottom - CXStatusBar::kHeight, client.right, client.bottom};
    statusBar.Create(hwnd(), bar, IDC_STATUSBAR);
    statusBar.SetStatusText(statusText);
    CreateWorkspace();
}

void CXOrganizerDlg::CreateWorkspace() {
    const RECT client = ClientRect();
    Kit().SetStatusSink([this](const Text& text) { SetStatusText(text); });
    statusSinkSet_ = true;
    commandUi_.SetOwner(hwnd());
    document_.AddObserver(this);
    pages.Create(RECT{0, 0, client.right, client.bottom - CXStatusBar::kHeight}, hwnd());
    pages.SetToolbarActions(this);
    pages.SetSyncCommand([] { return App().settings().sync.kind != SyncSettings::kNone; },
                         [this] { StartSync(); });
    pages.SetStopSyncCommand([this] { return SyncRunning(); }, [this] { StopSync(); });
    // The modes read from config.ini, so that loaded panels take them.
    SetEditMode(App().settings().editMode != 0);
    SetGridSnapping(App().settings().gridSnap != 0);
}

void CXOrganizerDlg::Layout(int width, int height) {
    if (!statusBar.hwnd()) return;
    if (pages.hwnd()) MoveWindow(pages.hwnd(), 0, 0, width, height - CXStatusBar::kHeight, TRUE);
    MoveWindow(statusBar.hwnd(), 0, height - CXStatusBar::kHeight, width, CXStatusBar::kHeight, TRUE);
    statusBar.Invalidate();
}

void CXOrganizerDlg::SetEditMode(bool on) {
    if ((App().settings().editMode != 0) != on) NoteConfigChanged();
    App().settings().editMode = on ? 1 : 0;
    if (pages.hwnd()) pages.SetEditMode(on);
}

void CXOrganizerDlg::SetGridSnapping(bool on) {
    if ((App().settings().gridSnap != 0) != on) NoteConfigChanged();
    App().settings().gridSnap = on ? 1 : 0;
    if (pages.hwnd()) pages.SetGridSnapping(on, App().settings().gridSize);
}

void CXOrganizerDlg::SetStatusText(const Text& text) {
    statusText = text;
    statusBar.SetStatusText(text);
}

void CXOrganizerDlg::FindBoxEnter(const Text& text) {
    if (!findDialog.LaunchKeyword(text)) findDialog.SetSearchText(nullptr, CDlgFind::kSourceShow);
}

void CXOrganizerDlg::ShowAbout() {
    // As the toolbar's button does: no tip stays up over the box.
    Kit().toolTip().Hide();
    helpAbout_.ShowAbout(hwnd());
}

void CXOrganizerDlg::ShowSettings() {
    CXOrganizerSettingsHost host(*this);
    RunSettingsDialog(hwnd(), host);
}

void CXOrganizerDlg::EndWhenDialogsClosed() {
    if (!endPending_) return;
    if (HasModalsInside()) {
        // Still closing (the message came through a dialog's own loop): again a little later.
        EndModalsInside();
        StartTimer(kEndTimer, kEndRetry);
        return;
    }
    OnCancel();
}

void CXOrganizerDlg::OnCancel() {
    // The close box, the tray's Exit, a close from outside: whatever is open over the window (a
    // dialog, a message box, a file picker) closes as its Cancel would, and the program ends then,
    // saving what the workspace is without the dialogs' unapplied values.
    if (HasModalsInside()) {
        EndModalsInside();
        if (!endPending_) Post(kEndProgram);
        endPending_ = true;
        return;
    }
    endPending_ = false;
    StopTimer(kEndTimer);
    // A failure to save is told like any other.
    AllowModalsInside();
    // A large day's backup can take seconds to finish: the window goes at once and the wait
    // happens out of sight.
    if (dailyBackup_.Writing()) ShowWindow(hwnd(), SW_HIDE);
    // A sync on every close, bounded: closing never waits longer for it.
    closing_ = true;
    if (startupDone_ && App().settings().sync.kind != SyncSettings::kNone) {
        StartSync();
        WaitForSync(kSyncOnCloseMs);
    }
    // The files written before stay as they were where a page could not be written.
    if (!SaveAllForEnd() && startupDone_) ShowError(u"Some pages cannot be saved");
    EndModal(IDCANCEL);
}

bool CXOrganizerDlg::PreTranslateMessage(MSG& msg) {
    // Key presses are dispatched as they are: the dialog manager's Tab, Enter and Escape do not
    // apply to the main window.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) Kit().toolTip().Relay(nullptr, msg);
    // The menu keys that no part took (a tree, a panel, the tab strip take their own).
    if (IsMenuKey(msg) && ShowBackgroundMenu(pages)) return true;
    if (msg.message == WM_KEYDOWN) {
        // A key the main window acts on is not translated into a character as well: the character
        // would reach the window that had the focus after the command hid or replaced it (the
        // trees of a page an undo takes off the screen).
        return msg.hwnd != Kit().editor().hwnd() && OnGlobalKey(int(msg.wParam));
    }
    if (msg.message == WM_LBUTTONDOWN) Kit().editor().CloseForPressOn(msg.hwnd);
    return CXDialogBase::PreTranslateMessage(msg);
}

void CXOrganizerDlg::PaintMinimised() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(hwnd(), &paint);
    Send(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc));
    const RECT client = ClientRect();
    const int x = (Width(client) - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (Height(client) - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc, x, y, programIcon.get());
    EndPaint(hwnd(), &paint);
}

LRESULT CXOrganizerDlg::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SYSCOMMAND:
            if ((wp & 0xFFF0) == kAboutSysCommand) {
                OnCommand(kCommandAbout);
                return 0;
            }
            if ((wp & 0xFFF0) == SC_MINIMIZE) return OnMinimise(wp, lp);
            break;
        case WM_HELP: OnCommand(kCommandHelp); return TRUE;
        case WM_SIZE: {
            const LRESULT result = CXDialogBase::OnMessage(msg, wp, lp);
            const int width = LOWORD(lp), height = HIWORD(lp);
            if (statusBar.hwnd() && width != 0 && height != 0) {
                normalRect = WindowRect();
                Layout(width, height);
            }
            return result;
        }
        case WM_MOVE: {
            const LRESULT result = CXDialogBase::OnMessage(msg, wp, lp);
            if (statusBar.hwnd() && IsWindowVisible(hwnd())) {
                const RECT now = WindowRect();
                if (Width(now) == Width(normalRect) && Height(now) == Height(normalRect)) normalRect = now;
            }
            return result;
        }
        case WM_PAINT:
            if (IsIconic(hwnd())) {
                PaintMinimised();
                return 0;
            }
            break;
        case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(programIcon.get());
        case kUpdateAnswer: OnUpdateAnswer(wp != 0); return 0;
        case WM_COMMAND:
            if (OnCommand(LOWORD(wp))) return 0;
            break;
        case WM_TIMER:
            if (wp == kFocusTimer) {
                StopTimer(kFocusTimer);
                // Shown without activation by the taskbar switch, the window takes the foreground here;
                // a question already up over it (the update check's) keeps the front and the focus.
                SetForegroundWindow(GetLastActivePopup(hwnd()));
                if (IsWindowEnabled(hwnd())) {
                    SetFocus(hwnd());
                    // With no control focused yet, the dialog manager picks its first child, the
                    // status bar: the keyboard starts in the page instead.
                    const HWND focus = GetFocus();
                    if (!focus || focus == hwnd() || focus == statusBar.hwnd()) FocusWorkspace(pages);
                }
                return 0;
            }
            if (wp == kEndTimer) {
                StopTimer(kEndTimer);
                EndWhenDialogsClosed();
                return 0;
            }
            if (wp == kSyncTimer) {
                StartSync();
                return 0;
            }
            if (wp == kSaveTimer) {
                OnSaveTimer();
                return 0;
            }
            break;
        case WM_QUERYENDSESSION: SaveAllForEnd(); break;
        case WM_ENDSESSION:
            // The process may end as soon as this returns: a backup still being written is finished
            // and recorded first (normally the query has done it already).
            if (wp && dailyBackup_.Pending()) SaveAllForEnd();
            break;
        case kDailyBackupDone: FinishDailyBackup(); return 0;
        case kEndProgram: EndWhenDialogsClosed(); return 0;
        case kSyncDone: FinishSync(); return 0;
        case kOutsideRequests: TakeOutsideRequests(); return 0;
        case WM_COPYDATA: return OnHandOver(wp, lp) ? TRUE : FALSE;
        case CXSysTrayIcon::kCallbackMessage: OnTrayNotify(UINT(lp)); return 0;
        case WM_HOTKEY: OnHotKey(int(wp)); return 0;
        case kFocusFindBox:
            if (IsWindowVisible(hwnd()) && !IsIconic(hwnd()) && IsWindowEnabled(hwnd()))
                pages.toolbar().FocusFindBox();
            return 0;
        case kHotKeyTakenMessage: TellHotKeyTaken(); return 0;
        case WM_DESTROY:
            hotKey_.Release();
            ShowTrayIcon(false);
            break;
    }
    if (msg == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
        OnTaskbarCreated();
        return 0;
    }
    return CXDialogBase::OnMessage(msg, wp, lp);
}

}  // namespace lc
