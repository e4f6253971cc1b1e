#include "app/organizer_dlg.h"

#include <algorithm>

#include "app/application.h"
#include "app/hand_over.h"
#include "app/pack.h"
#include "app/settings_host.h"
#include "app/paths_model.h"
#include "app/startup.h"
#include "dialogs/about_dlg.h"
#include "dialogs/edit_model.h"
#include "dialogs/edit_window.h"
#include "exchange/outside_link.h"
#include "model/backup.h"
#include "resources/resource.h"
#include "setup/update_check.h"
#include "setup/update_model.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/message_box.h"
#include "uikit/message_box_shim.h"
#include "uikit/tooltip.h"
#include "util/file.h"
#include "util/save_set.h"
#include "win/folder_claim.h"
#include "win/known_folders.h"
#include "win/shell.h"
#include "win/wtext.h"
#include "workspace/focus_ring.h"

namespace lc {
namespace {

constexpr int kTitleCompanyEntry = 12;
constexpr int kTitleProductEntry = 13;
constexpr int kVersionEntry = 6;
constexpr int kUpdateUrlEntry = 22;
constexpr int kHomePageEntry = 23;
constexpr int kNewVersionQuestionEntry = 24;

// The default export folder: the desktop, ending with a backslash.
Text DesktopFolder() {
    Text folder = ShellKnownFolders().Desktop();
    EnsureTrailingSeparator(folder);
    return folder;
}

// Whether a new file can be made in the folder (an empty folder: the current directory).
bool CanWriteToFolder(const Text& folder) {
    for (DWORD attempt = 0; attempt < 16; ++attempt) {
        wchar_t name[40];
        wsprintfW(name, L"~lc%08lx%02lx.tmp", GetCurrentProcessId(), attempt);
        const Text path = folder + FromW(name);
        const KernelHandle file(CreateFileW(W(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (file) return true;
        if (GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

RECT ToRECT(const ConfigRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}
ConfigRect FromRECT(const RECT& r) {
    return ConfigRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

CXOrganizerDlg::CXOrganizerDlg(Text dataFolder)
    : CXDialogBase(IDD_MAIN), dataFolder_(dataFolder.empty() ? DataFolder() : std::move(dataFolder)) {}

CXOrganizerDlg::~CXOrganizerDlg() {
    Window::SetFaultHandler(nullptr, nullptr);
    document_.RemoveObserver(this);
    if (statusSinkSet_) Kit().SetStatusSink(nullptr);
}

Text CXOrganizerDlg::PageFile(int index) const {
    return PageFilePath(index, dataFolder_);
}

bool CXOrganizerDlg::ClaimDataFolder(HWND& running) {
    running = nullptr;
    // One organizer per data folder: two of them would overwrite each other's files every minute.
    bool first = true;
    folderClaim_ = ClaimDataFolderMapping(dataFolder_, first);
    if (!folderClaim_) return true;
    const MappedView view(MapViewOfFile(folderClaim_.get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(HWND)));
    if (auto* shared = static_cast<HWND*>(view.get())) {
        if (first)
            *shared = hwnd();
        else if (IsWindow(*shared))
            running = *shared;
    }
    return first;
}

bool CXOrganizerDlg::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    HWND running = nullptr;
    if (!ClaimDataFolder(running)) {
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

void CXOrganizerDlg::StartUpdateCheck() {
    // The date moves on before the site is asked, so a failed request is not repeated sooner.
    Text next = Widen(App().settings().updateCheck);
    const bool due = IsUpdateCheckDue(next, Today());
    App().settings().updateCheck = Narrow(next);
    if (due)
        StartUpdateRequest(hwnd(), kUpdateAnswer, EntryText(kUpdateUrlEntry),
                           std::string_view(Entry(kVersionEntry), EntrySize(kVersionEntry)));
}

void CXOrganizerDlg::StartDailyBackup() {
    // Only the news goes back to the window, by a message: a window already gone simply misses it.
    const HWND window = hwnd();
    dailyBackup_.Start(document_, BackupFolderPath(dataFolder_), ConfigFilePath(dataFolder_),
                       BackupFileName(true), [window] { PostMessageW(window, kDailyBackupDone, 0, 0); });
}

void CXOrganizerDlg::FinishDailyBackup() {
    // A failure is silent, as it always was for the daily backup; its name is just not recorded.
    dailyBackup_.Finish(App().settings().autoBackup);
}

void CXOrganizerDlg::AddAboutEntry() {
    const Text about = LoadStringResource(IDS_ABOUTBOX);
    const HMENU menu = GetSystemMenu(hwnd(), FALSE);
    if (about.empty() || !menu) return;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kAboutSysCommand, W(about));
}

void CXOrganizerDlg::LoadConfig() {
    Settings& settings = App().settings();
    windowConfig_ = WindowConfig();
    LoadConfigFile(ConfigFilePath(dataFolder_), DesktopFolder(), settings, windowConfig_);
    SetEditMode(settings.editMode != 0);
    SetGridSnapping(settings.gridSnap != 0);
    PlaceWindow();
}

void CXOrganizerDlg::PlaceWindow() {
    const WindowConfig& config = windowConfig_;
    // Without a rectangle in the file the window's own first rectangle is the normal one, so that a
    // window minimised before it was ever resized is not saved with an empty rectangle.
    normalRect = config.posState != -1 ? ToRECT(config.pos) : WindowRect();
    if (config.posState == -1 || config.posState == 1) {
        ShowWindow(hwnd(), SW_SHOWMAXIMIZED);
        return;
    }
    RECT place = ToRECT(config.pos);
    placedIntoReach_ = false;
    if (!MonitorFromRect(&place, MONITOR_DEFAULTTONULL)) {
        // A place on no monitor (one unplugged since) is shown on the nearest one instead.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            const int width = std::min<int>(Width(place), Width(work));
            const int height = std::min<int>(Height(place), Height(work));
            const int left = std::clamp<int>(place.left, work.left, work.right - width);
            const int top = std::clamp<int>(place.top, work.top, work.bottom - height);
            storedRect_ = place;
            place = RECT{left, top, left + width, top + height};
            reachRect_ = place;
            placedIntoReach_ = true;
        }
    }
    MoveWindow(hwnd(), place.left, place.top, Width(place), Height(place), TRUE);
    if (config.posState == 2) ShowWindow(hwnd(), SW_SHOWMINIMIZED);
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
    SetToolbarWindow(pages.toolbar().hwnd());
    // The modes read from config.ini, so that loaded panels take them.
    SetEditMode(App().settings().editMode != 0);
    SetGridSnapping(App().settings().gridSnap != 0);
}

void CXOrganizerDlg::StartLoadingPages() {
    // What the loaded panels take: the tree font's height and the grid of the configuration.
    document_.SetFontHeight(Kit().fonts().Height(kFontNormal));
    const Settings& settings = App().settings();
    document_.SetGrid(settings.gridSnap != 0 ? settings.gridSize : -1);
    // The page shown last is loaded first: unless a file before it fails, it is the page to show.
    loading_ = document_.StartLoadingPages(
        windowConfig_.pagCount, PageFilesPresent(dataFolder_), [this](int i) { return PageFile(i); },
        PageShownLast());
}

void CXOrganizerDlg::LoadPages() {
    // Only the page to be shown gets its windows, made while the other files load.
    document_.BeginBatch();
    if (CXDocPage* first = loading_->FirstPage()) pages.PrepareView(*first, PageShownLast());
    const PageFileMap::Result loaded = document_.FinishLoadingPages(std::move(loading_));
    if (document_.PageCount() == 0) {
        document_.AppendPage(u"Page", CXWorkspaceDoc::kDefaultPageColour);
        SetEditMode(true);
        SetGridSnapping(true);
    }
    int current = windowConfig_.pagCurrent;
    if (current < 0 || current >= document_.PageCount()) current = 0;
    document_.SelectPage(current);
    document_.EndBatch();
    if (loaded.failures > 0) ShowError(u"Some pages cannot be loaded");
    if (!loaded.uncounted.empty()) {
        Text names;
        for (int file : loaded.uncounted) names += (names.empty() ? u"" : u", ") + PageFilePath(file, u"");
        CXMessageBox::Show(u"Page files beyond the saved pages were kept and are shown as the last pages: " + names,
                           kBoxOk, kIconInfo);
    }
    if (loaded.movedUp > 0)
        CXMessageBox::Show(u"Some items were nested too deep and were moved up", kBoxOk, kIconWarning);
    // Placed once the pages are there, so that a dialog left open lists what it finds in them.
    findDialog.PlaceFromSettings(windowConfig_);
    OfferRecoveryCopy();
}

void CXOrganizerDlg::OnFault(bool outOfMemory, void* organizer) {
    auto& self = *static_cast<CXOrganizerDlg*>(organizer);
    const bool kept = self.startupDone_ && self.WriteRecoveryCopy();
    Text text = outOfMemory ? u"Not enough memory: the last operation was stopped."
                            : u"An unexpected error stopped the last operation.";
    if (kept) text += u"\nUnsaved pages were kept in " + Text(kRecoveryCopyName) + u" until the next save.";
    // The system's own box: ours may need memory that is not there.
    MessageBoxW(self.hwnd(), W(text), W(EntryText(kTitleProductEntry)), MB_OK | MB_ICONERROR);
}

bool CXOrganizerDlg::WriteRecoveryCopy() {
    std::string bytes;
    try {
        return BuildBackup(document_, nullptr, bytes) && WriteFileAtomic(dataFolder_ + kRecoveryCopyName, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CXOrganizerDlg::OfferRecoveryCopy() {
    const Text path = dataFolder_ + kRecoveryCopyName;
    if (!FileExists(path)) return;
    const Text question = u"The last session ended before it could save; its pages were kept in " +
                          Text(kRecoveryCopyName) + u".\nDo you want to restore them (the pages shown now are replaced)?";
    if (CXMessageBox::Show(question, kBoxYesNo, kIconWarning) == kResultYes) {
        CXUndoStep step(document_.undo());
        if (!RestoreBackup(document_, path)) ShowError(u"Restore failed");
    }
    // Kept among the backups either way, where Restore finds it again.
    CreateOneFolder(BackupFolderPath(dataFolder_));
    const Text kept = BackupFolderPath(dataFolder_) + ReplaceAll(BackupFileName(false), u"-backup.bkp", u"-recovery.bkp");
    if (!MoveFileExW(W(path), W(kept), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) DeleteOneFile(path);
}

void CXOrganizerDlg::Layout(int width, int height) {
    if (!statusBar.hwnd()) return;
    if (pages.hwnd()) MoveWindow(pages.hwnd(), 0, 0, width, height - CXStatusBar::kHeight, TRUE);
    MoveWindow(statusBar.hwnd(), 0, height - CXStatusBar::kHeight, width, CXStatusBar::kHeight, TRUE);
    statusBar.Invalidate();
}

void CXOrganizerDlg::CheckDataFolder() {
    if (CanWriteToFolder(dataFolder_)) return;
    ShowError(u"Cannot write to folder [" + dataFolder_ + u"]");
}

bool CXOrganizerDlg::SaveAll() {
    if (!startupDone_ || !hwnd()) return false;
    WindowConfig config = windowConfig_;
    if (IsZoomed(hwnd())) {
        config.pos = FromRECT(WindowRect());
        config.posState = 1;
    } else if (IsIconic(hwnd())) {
        config.pos = FromRECT(normalRect);
        config.posState = 2;
    } else {
        const RECT now = WindowRect();
        // Shown into reach and not moved since: the place the user chose stays stored.
        config.pos = FromRECT(placedIntoReach_ && EqualRect(&now, &reachRect_) ? storedRect_ : now);
        config.posState = 0;
    }
    config.pagCount = document_.StoredPageCount();
    config.pagCurrent = std::max(document_.current(), 0);
    findDialog.StoreSettings(config);
    // config.ini and the page files as one set: a kill at any moment leaves the old set or the new.
    SaveSet set(dataFolder_);
    const bool written = set.Write(ConfigFilePath(dataFolder_), TextFileBytes(WriteConfig(App().settings(), config))) &&
                         document_.SavePages(set, [this](int i) { return PageFile(i); });
    configSaved_ = written && set.Commit();
    if (configSaved_) document_.PagesSaved();
    // What a fault kept is in the files now.
    if (configSaved_) DeleteOneFile(dataFolder_ + kRecoveryCopyName);
    return configSaved_;
}

void CXOrganizerDlg::OnWorkspaceChanged() {
    App().modified().Set(1);
    findDialog.OnWorkspaceChanged();
}

void CXOrganizerDlg::NoteConfigChanged() {
    if (startupDone_) App().modified().Set(1);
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

Text CXOrganizerDlg::BuildTrayMenu(CXMenu& menu) const {
    const bool shown = IsWindowVisible(hwnd()) && !IsIconic(hwnd());
    menu.AddItem(shown ? "Hide Window" : "Show Window", kTrayToggle, true, kImageWindow);
    menu.AddItem("Settings", kTraySettings, true, kImageSettings);
    if (SyncRunning())
        menu.AddItem("Stop sync", kTrayStopSync, true, -1);
    else if (App().settings().sync.kind != SyncSettings::kNone)
        menu.AddItem("Sync now", kTraySync, true, -1);
    menu.AddSeparator();
    menu.AddItem("Exit", kTrayExit, true, kImageCross);
    return u"Options";
}

void CXOrganizerDlg::OnTrayCommand(int id) {
    switch (id) {
        case kTrayToggle: ToggleMainWindow(); break;
        case kTraySettings:
            // As the toolbar's button, which keeps a second dialog from opening.
            if (toolbarWindow_)
                PostMessageW(toolbarWindow_, WM_COMMAND, MAKEWPARAM(kCommandSettings, BN_CLICKED), 0);
            break;
        case kTrayExit: OnCancel(); break;
        case kTraySync: StartSync(); break;
        case kTrayStopSync: StopSync(); break;
    }
}

void CXOrganizerDlg::FindBoxEnter(const Text& text) {
    if (!findDialog.LaunchKeyword(text)) findDialog.SetSearchText(nullptr, CDlgFind::kSourceShow);
}

void CXOrganizerDlg::ApplyHotKey() {
    const Text& key = App().settings().hotKey;
    if (hotKey_.Set(hwnd(), key) == CXGlobalHotKey::kTaken && hotKey_.FirstReport(key))
        Post(kHotKeyTakenMessage, 0, 0);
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

void CXOrganizerDlg::ShowTaskbarButton(bool on) {
    // The button follows the style only while the window is hidden; it is shown again either way.
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, kKeep | SWP_HIDEWINDOW);
    const LONG style = GetWindowLongW(hwnd(), GWL_EXSTYLE);
    SetWindowLongW(hwnd(), GWL_EXSTYLE, on ? (style | WS_EX_APPWINDOW) : (style & ~WS_EX_APPWINDOW));
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, kKeep | SWP_SHOWWINDOW);
}

void CXOrganizerDlg::ShowAbout() {
    CDlgAbout about(BuildAboutPage(AboutTextsFromPack(), ProgramFilePath()));
    about.RunModal(hwnd());
}

void CXOrganizerDlg::SetStatusText(const Text& text) {
    statusText = text;
    statusBar.SetStatusText(text);
}

bool CXOrganizerDlg::SaveAllForEnd() {
    if (Kit().editor().IsOpen()) Kit().editor().Close(1);
    FinishDailyBackup();
    return SaveAll();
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

namespace {

bool FocusInEdit() {
    wchar_t name[16] = {};
    const HWND focus = GetFocus();
    return focus && GetClassNameW(focus, name, 16) && lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace

bool CXOrganizerDlg::OnGlobalKey(int key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (key == VK_TAB) {
        pages.HandleKey(key, ctrl, shift);
    } else if (ctrl && key == 'T') {
        Post(WM_COMMAND, kCommandAddPage);
    } else if (ctrl && key == 'W') {
        Post(WM_COMMAND, kCommandAddPanel);
    } else if (ctrl && key == 'F') {
        findDialog.SetSearchText(nullptr, CDlgFind::kSourceShow);
    } else if (key == VK_F6 && !ctrl) {
        CycleFocus(pages, statusBar.hwnd(), !shift);
    } else if (ctrl && (key == 'Z' || key == 'Y') && !FocusInEdit()) {
        // An edit box (the find box, a filter) takes back its own typing.
        Post(WM_COMMAND, key == 'Z' ? kCommandUndo : kCommandRedo);
    } else {
        return false;
    }
    return true;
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
                if (toolbarWindow_) PostMessageW(toolbarWindow_, WM_COMMAND, kCommandAbout, 0);
                return 0;
            }
            if ((wp & 0xFFF0) == SC_MINIMIZE) {
                // Tray-only mode hides the window into its icon, but never without an icon to come back by.
                if (App().settings().taskbarShow == 2 && trayShown()) {
                    Post(WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING);
                    SaveAll();
                }
                const LRESULT result = CXDialogBase::OnMessage(msg, wp, lp);
                SaveAll();
                return result;
            }
            break;
        case WM_HELP:
            if (toolbarWindow_) PostMessageW(toolbarWindow_, WM_COMMAND, kCommandHelp, 0);
            return TRUE;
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
        case kUpdateAnswer:
            if (!wp) return 0;
            // The answer may come before the window was ever activated; the question belongs over it.
            if (!GetActiveWindow()) SetActiveWindow(hwnd());
            AskToOpenHomePage(EntryText(kNewVersionQuestionEntry), EntryText(kHomePageEntry),
                              EntryText(kVersionEntry));
            return 0;
        case WM_COMMAND:
            if (LOWORD(wp) == kCommandAddPage) {
                pages.AddPageWithDialog();
                return 0;
            }
            if (LOWORD(wp) == kCommandAddPanel) {
                pages.AddPanelAtCursor();
                return 0;
            }
            if (LOWORD(wp) == kCommandUndo || LOWORD(wp) == kCommandRedo) {
                // What is typed in an open editor is kept as a step of its own first.
                if (Kit().editor().IsOpen()) Kit().editor().Close(1);
                if (LOWORD(wp) == kCommandUndo)
                    GetDocument().undo().Undo();
                else
                    GetDocument().undo().Redo();
                return 0;
            }
            break;
        case WM_TIMER:
            if (wp == kFocusTimer) {
                StopTimer(kFocusTimer);
                // Shown without activation by the taskbar switch, the window takes the foreground here;
                // a question already up over it (the update check's) keeps the front and the focus.
                SetForegroundWindow(GetLastActivePopup(hwnd()));
                if (IsWindowEnabled(hwnd())) SetFocus(hwnd());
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
                // The flag stays set until a save succeeds, so a failed one is tried again.
                if (App().modified().TakeIfSet() && (!SaveAll() || !configSaved_)) App().modified().Set(1);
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
        case WM_HOTKEY:
            if (int(wp) != CXGlobalHotKey::kId) return 0;
            ToggleMainWindow();
            // Called up to find or launch something: what is typed next goes to the find box.
            Post(kFocusFindBox);
            return 0;
        case kFocusFindBox:
            if (IsWindowVisible(hwnd()) && !IsIconic(hwnd()) && IsWindowEnabled(hwnd()))
                pages.toolbar().FocusFindBox();
            return 0;
        case kHotKeyTakenMessage: {
            HotKey key;
            ParseHotKey(App().settings().hotKey, key);
            CXMessageBox::Show(HotKeyTakenMessage(FormatHotKey(key)), kBoxOk, kIconWarning);
            return 0;
        }
        case WM_DESTROY:
            hotKey_.Release();
            ShowTrayIcon(false);
            break;
    }
    if (msg == taskbarCreatedMessage_ && taskbarCreatedMessage_ != 0) {
        // The shell started again: its notification area knows no icon of ours.
        // An icon that could not be added before may be added now.
        if (trayShown()) {
            trayIcon.Add(hwnd());
        } else {
            SetTaskbarMode(App().settings().taskbarShow);
        }
        return 0;
    }
    return CXDialogBase::OnMessage(msg, wp, lp);
}

}  // namespace lc
