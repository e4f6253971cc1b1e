// Start-up: the data folder claimed, config.ini read and the window placed by it, the pages loaded
// (or a recovery copy offered), the update check started.
#include <algorithm>

#include "app/application.h"
#include "app/organizer_dlg.h"
#include "app/pack.h"
#include "app/paths_model.h"
#include "exchange/outside_link.h"
#include "model/backup.h"
#include "setup/update_check.h"
#include "setup/update_model.h"
#include "uikit/kit.h"
#include "uikit/message_box.h"
#include "uikit/message_box_shim.h"
#include "util/file.h"
#include "win/folder_claim.h"
#include "win/known_folders.h"
#include "win/wtext.h"

namespace lc {
namespace {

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

}  // namespace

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

bool CXOrganizerDlg::WaitForDataFolder(HWND& running) {
    const DWORD start = GetTickCount();
    while (!ClaimDataFolder(running)) {
        if (running) return false;
        // Our own handle keeps the claim alive: it goes before each look.
        folderClaim_.Reset();
        if (GetTickCount() - start >= kClaimWaitMs) {
            const bool asks = ReadOutsideRequest(startArguments_).request != OutsideRequest::kNone;
            ShowError(u"The data folder [" + dataFolder_ +
                      u"] is being synced by linkcellar-tool: start Linkcellar again once that is through" +
                      (asks ? u"; the link was not kept" : u""));
            return false;
        }
        Sleep(100);
    }
    return true;
}

void CXOrganizerDlg::CheckDataFolder() {
    if (CanWriteToFolder(dataFolder_)) return;
    ShowError(u"Cannot write to folder [" + dataFolder_ + u"]");
}

void CXOrganizerDlg::StartLoadingPages() {
    // What the loaded panels take: the tree font's height. The grid is for panels added later; a
    // stored place stays as it was stored.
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

void CXOrganizerDlg::StartUpdateCheck() {
    // The date moves on before the site is asked, so a failed request is not repeated sooner.
    Text next = Widen(App().settings().updateCheck);
    const bool due = IsUpdateCheckDue(next, Today());
    App().settings().updateCheck = Narrow(next);
    if (due)
        StartUpdateRequest(hwnd(), kUpdateAnswer, EntryText(kUpdateUrlEntry),
                           std::string_view(Entry(kVersionEntry), EntrySize(kVersionEntry)));
}

void CXOrganizerDlg::OnUpdateAnswer(bool newer) {
    if (!newer) return;
    // The answer may come before the window was ever activated; the question belongs over it.
    if (!GetActiveWindow()) SetActiveWindow(hwnd());
    AskToOpenHomePage(EntryText(kNewVersionQuestionEntry), EntryText(kHomePageEntry), EntryText(kVersionEntry));
}

}  // namespace lc
