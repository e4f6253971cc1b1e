// The organizer's visible main window: a resizable top-level dialog over a 17-pixel status bar.
// It loads config.ini at start, places itself from it, and saves everything when it closes, when it
// is minimised, when the session ends and a minute after a change.
#pragma once

#include <algorithm>
#include <vector>

#include "app/application.h"
#include "app/config_model.h"
#include "app/find_host.h"
#include "app/help_about.h"
#include "app/hotkey.h"
#include "app/main_commands.h"
#include "dialogs/command_ui.h"
#include "app/tray_icon.h"
#include "dialogs/find_dlg.h"
#include "model/backup.h"
#include "model/sync.h"
#include "model/workspace_doc.h"
#include "uikit/dialog_base.h"
#include "util/text.h"
#include "win/gdi.h"
#include "win/handles.h"
#include "workspace/page_array.h"
#include "workspace/status_bar.h"

namespace lc {

struct OrganizerSyncJob;

// One class over several files, one for each concern:
//   organizer_dlg.cpp    the window: creation, layout, painting, closing, the message switch
//   organizer_start.cpp  start-up: the data folder claim, config.ini and placement, page loading,
//                        the recovery copy, the update check
//   organizer_save.cpp   saving: SaveAll, the save policy and its timer, the daily backup
//   organizer_shell.cpp  the shell side: tray icon, taskbar button, hot key, hand-over from a
//                        second start, links from outside
//   organizer_keys.cpp   the main window's own keys and commands, answered from its tables
//                        (app/main_commands.cpp)
//   organizer_sync.cpp   the sync with a shared place
class CXOrganizerDlg : public CXDialogBase,
                       private CXToolbarActions,
                       private CXWorkspaceObserver,
                       private CXFindHostOwner,
                       private CXMainActions {
public:
    // System-menu entry and timers of the main window (its commands: workspace/command_table.h).
    static constexpr UINT kAboutSysCommand = 16;
    static constexpr UINT_PTR kFocusTimer = 2;  // 10 ms, once: take the keyboard focus
    static constexpr UINT_PTR kSaveTimer = 5;   // every minute: save when something changed
    static constexpr UINT kFocusDelay = 10;
    static constexpr UINT kSaveInterval = 60000;
    static constexpr UINT kUpdateAnswer = WM_APP + 0x40;  // wParam 1: the site names another version
    // Posted when the key that shows the window is found taken, so the box shows from the loop.
    static constexpr UINT kHotKeyTakenMessage = WM_APP + 0x41;
    // Posted by the daily backup's worker once it is through.
    static constexpr UINT kDailyBackupDone = WM_APP + 0x42;
    // Posted by the hot key: the find box takes the keys once the window's activation is through.
    static constexpr UINT kFocusFindBox = WM_APP + 0x43;
    // Posted when the program is to end while dialogs were open over the window: it ends once the
    // dialogs are gone, looking again every kEndRetry ms while one is still closing.
    static constexpr UINT kEndProgram = WM_APP + 0x44;
    static constexpr UINT_PTR kEndTimer = 6;
    // Posted when links from outside wait to be kept (the command line's, or a second start's).
    static constexpr UINT kOutsideRequests = WM_APP + 0x46;
    // At most this many hand-overs wait at once; more are turned away until they are taken.
    static constexpr size_t kMaxPendingRequests = 16;
    static constexpr UINT kEndRetry = 50;
    // How long a start waits for a sync of the command-line tool to give the data folder back.
    static constexpr unsigned kClaimWaitMs = 5000;
    // Posted by the sync's worker once it is through.
    static constexpr UINT kSyncDone = WM_APP + 0x45;
    static constexpr UINT_PTR kSyncTimer = 7;
    // Closing waits this long at most for its sync.
    static constexpr unsigned kSyncOnCloseMs = 5000;

    // `dataFolder` holds config.ini and the page files; empty means the program's own folder.
    explicit CXOrganizerDlg(Text dataFolder = Text());
    ~CXOrganizerDlg() override;

    // The window.
    // Every panel of every page follows, and the toolbar shows it.
    void SetEditMode(bool on) override;
    void SetGridSnapping(bool on) override;
    void SetStatusText(const Text& text);
    CXStatusBar& GetStatusBar() { return statusBar; }
    CDlgFind& GetFindDialog() { return findDialog; }
    CXPageArrayCtrl& GetPages() { return pages; }
    CXWorkspaceDoc& GetDocument() { return document_; }
    CXDialogUi& GetCommandUi() { return commandUi_; }
    CXHelpAbout& helpAbout() { return helpAbout_; }
    const RECT& NormalRect() const { return normalRect; }
    bool PreTranslateMessage(MSG& msg) override;

    // Start-up.
    bool startupDone() const { return startupDone_; }
    const Text& dataFolder() const { return dataFolder_; }

    // Saving.
    // config.ini, then every page. Writes nothing before start-up has finished loading. False when
    // a page could not be written.
    bool SaveAll();
    // The same after an open in-place editor has been accepted and the day's backup, when it is
    // still being written, is finished: the program is about to end, and what is typed there is
    // kept like everything else.
    bool SaveAllForEnd();
    // The first start of a day writes its backup in the background; finishing waits for it and
    // names the file in config.ini's list when it was written whole.
    bool DailyBackupWriting() const { return dailyBackup_.Writing(); }
    void FinishDailyBackup();
    CXDailyBackup& dailyBackup() { return dailyBackup_; }

    // The shell side.
    // The arguments of the command line: a link to keep ("/add ADDRESS [NAME]", "linkcellar:add?...").
    // A second start for the same data folder hands them to the running organizer and ends.
    void SetStartArguments(std::vector<Text> arguments) { startArguments_ = std::move(arguments); }
    // Checks and keeps a link from outside: into the inbox, then the window comes forward or, hidden
    // in the tray, the icon says "Kept: NAME"; a refused one is told, naming `sender` when known.
    void KeepFromOutside(const Text& sender, const std::vector<Text>& arguments);
    // 1: taskbar button only, 2: notification-area icon only, 3: both; others change nothing on
    // screen. The value is kept in every case. Mode 2 keeps the button while the icon cannot be
    // shown, so the window is never left without either.
    void SetTaskbarMode(int mode);
    // Adds or removes the notification-area icon; nothing when it is so already.
    void ShowTrayIcon(bool on);
    bool trayShown() const { return trayShown_ != 0; }
    // Shows a hidden or minimised window; hides (and saves) one that is on top and uncovered;
    // brings a covered one to the front.
    void ToggleMainWindow();
    // Registers the settings' key that calls ToggleMainWindow from any program; a key another
    // program holds is told once.
    void ApplyHotKey();
    const CXGlobalHotKey& hotKey() const { return hotKey_; }
    // The tray menu's entries, from its table; returns its title.
    Text BuildTrayMenu(CXMenu& menu);
    // What a tray menu entry does.
    void OnTrayCommand(int id);

    // The sync.
    // Starts a sync with the place the Sync page set on a worker thread (nothing when one runs or no
    // place is set); the window goes on answering, the status bar tells the progress, and the result
    // is taken in on this thread: a change to the pages is one undo step after the day's sync backup,
    // merged with what was edited meanwhile, and saved at once. True when one started.
    bool StartSync(LostCopy lostCopy = LostCopy::kAsk);
    bool SyncRunning() const override { return syncJob_ != nullptr; }
    // Stops a running sync at its next step, cutting off a request under way: nothing is written
    // or merged in, and the status bar says so once the worker is through.
    void StopSync() override;
    // Waits at most `ms` for a running sync and takes its result in when it came.
    void WaitForSync(unsigned ms);
    // The periodic sync follows the settings.
    void ApplySyncTimer();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}  // Enter never closes the main window
    void OnCancel() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The window.
    void AddAboutEntry();
    void CreateLayout();
    void CreateWorkspace();
    void Layout(int width, int height);
    void PaintMinimised();
    // The program's end once nothing is open over the window any more.
    void EndWhenDialogsClosed();
    // CXToolbarActions
    bool IsEditMode() override { return App().settings().editMode != 0; }
    bool IsGridSnapping() override { return App().settings().gridSnap != 0; }
    bool IsFindVisible() override { return findDialog.IsShown(); }
    void ShowFind(bool on) override { findDialog.ShowFind(on); }
    void SetFindText(const Text& text) override { findDialog.SetSearchText(text, CDlgFind::kSourceToolbar); }
    void FindBoxEnter(const Text& text) override;
    void ShowHelp() override { helpAbout_.ShowHelp(hwnd()); }
    void ShowAbout() override;
    void ShowSettings() override;
    // CXWorkspaceObserver
    void OnWorkspaceChanged() override;
    void OnNodeDeleting(CXTreeNode* node) override { findDialog.OnNodeDeleting(node); }
    // The find results follow every change as they follow a delete.
    void OnPagesChanged() override { findDialog.OnWorkspaceChanged(); }
    void OnPanelsChanged(int) override { findDialog.OnWorkspaceChanged(); }
    // CXFindHostOwner
    void OnFindPlaceChanged() override { NoteConfigChanged(); }

    // Start-up.
    // True when this is the data folder's first organizer; otherwise `running` is the window of
    // the one that is.
    bool ClaimDataFolder(HWND& running);
    // The same, waiting a little while the claim is held with no window to hand over to: the
    // command-line tool syncing the folder. When it stays held the user is told and it is false.
    bool WaitForDataFolder(HWND& running);
    void LoadConfig();
    void PlaceWindow();
    void CheckDataFolder();
    // The page files start loading on workers as soon as the look and the configuration are
    // there; LoadPages makes the shown page's windows meanwhile and then takes the pages.
    void StartLoadingPages();
    void LoadPages();
    int PageShownLast() const { return std::max(windowConfig_.pagCurrent, 0); }
    Text PageFile(int index) const;
    // What a handler that threw leaves: the pages as they are go to a recovery copy beside the page
    // files (until the next save), the user is told, and the program goes on.
    static void OnFault(bool outOfMemory, void* organizer);
    bool WriteRecoveryCopy();
    // A recovery copy that a session ending before its next save left is offered once, then kept
    // among the backups.
    void OfferRecoveryCopy();
    void StartUpdateCheck();
    // The site's answer; `newer` when it names another version.
    void OnUpdateAnswer(bool newer);

    // Saving.
    // A change to config.ini alone (a mode, the find dialog's place) after start-up.
    void NoteConfigChanged();
    // The minute timer: a save when something changed since the last good one.
    void OnSaveTimer();
    void StartDailyBackup();

    // The shell side.
    // A start that found another organizer on its data folder: its link is handed over, or that
    // one is shown.
    void HandOverToRunning(HWND running);
    // A WM_COPYDATA from a second start; true when taken.
    bool OnHandOver(WPARAM wp, LPARAM lp);
    void TakeOutsideRequests();
    // Shows a hidden or minimised window and brings it (or the dialog open over it) to the front.
    void BringToFront();
    void ShowTaskbarButton(bool on);
    // Minimising, which tray-only mode turns into hiding.
    LRESULT OnMinimise(WPARAM wp, LPARAM lp);
    void OnTrayNotify(UINT mouseMessage);
    // The shell started again.
    void OnTaskbarCreated();
    void OnHotKey(int id);
    void TellHotKeyTaken();

    // The keys and commands (organizer_keys.cpp).
    // The main window's own keys; true when the key was one of them (it is then not typed too).
    bool OnGlobalKey(int key);
    // A command sent or posted to the window; false for one its table does not have.
    bool OnCommand(int id);
    // CXMainActions
    void AddPage() override { pages.AddPageWithDialog(); }
    void AddPanel() override { pages.AddPanelAtCursor(); }
    void ShowFindWindow() override { findDialog.SetSearchText(nullptr, CDlgFind::kSourceShow); }
    void StepWithTab(bool page, bool back) override { pages.HandleKey(VK_TAB, page, back); }
    void StepPane(bool back) override;
    void Undo() override;
    void Redo() override;
    bool TypingInEdit() const override;
    void OpenHelp() override { ShowHelp(); }
    void OpenAbout() override { ShowAbout(); }
    void OpenSettings() override { pages.toolbar().ShowSettingsOnce(); }
    void Later(int command) override { Post(WM_COMMAND, WPARAM(command)); }
    bool WindowShown() const override;
    void ToggleWindow() override { ToggleMainWindow(); }
    bool SyncSet() const override;
    void SyncNow() override { StartSync(); }
    void Exit() override { OnCancel(); }

    // The sync.
    void FinishSync();

    Text dataFolder_;
    CXStatusBar statusBar;
    // The workspace, then what its commands ask the screen, then its view.
    CXWorkspaceDoc document_;
    CXDialogUi commandUi_;
    CXPageArrayCtrl pages{document_, commandUi_};
    Text statusText;
    int trayShown_ = 0;
    CXGlobalHotKey hotKey_;
    CXSysTrayIcon trayIcon;
    Icon programIcon;
    RECT normalRect{};
    // Where config.ini placed the window when that lay on no monitor, and where it was shown
    // instead: the stored place is saved again while the window has not been moved since.
    RECT storedRect_{};
    RECT reachRect_{};
    bool placedIntoReach_ = false;
    bool configSaved_ = true;  // whether the last SaveAll wrote config.ini
    // What config.ini said of the pages (read at start; the page collection gives them when saving)
    // and of the find dialog (which gives its own when saving).
    WindowConfig windowConfig_;
    // After the pages: it goes first, while the pages it searches are whole.
    CXWorkspaceFindHost findHost{pages, this};
    CDlgFind findDialog;
    UINT taskbarCreatedMessage_ = 0;
    CXHelpAbout helpAbout_;
    bool startupDone_ = false;
    bool endPending_ = false;     // the program ends as soon as the dialogs open over it are closed
    bool statusSinkSet_ = false;  // the kit's hints come here
    KernelHandle folderClaim_;    // names this organizer as the one of its data folder
    CXDailyBackup dailyBackup_;   // holds its own copy of the pages: it never reads the document
    // The sync under way, shared with its worker, which may outlive the window.
    std::shared_ptr<OrganizerSyncJob> syncJob_;
    int syncFailures_ = 0;  // in a row; the third is told once
    bool closing_ = false;  // no question on the way out
    // Between StartLoadingPages and LoadPages; released before the document it loads into.
    std::unique_ptr<CXPageLoading> loading_;
    std::vector<Text> startArguments_;
    struct OutsideRequestData {
        Text sender;
        std::vector<Text> arguments;
    };
    std::vector<OutsideRequestData> pendingRequests_;
};

}  // namespace lc
