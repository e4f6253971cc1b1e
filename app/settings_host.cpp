/*
 * Passes the settings dialog's reads and changes on to the main window, the application's settings
 * and the page document. The only member is the window reference, so each call acts on the live
 * program and not on a private copy. Some values are written straight into the settings; others go
 * through the window's own setters or are followed by a call that applies them.
 */
#include "app/settings_host.h"

#include "app/application.h"
#include "app/organizer_dlg.h"
#include "app/paths_model.h"
#include "util/machine.h"

namespace lc {

SettingsSnapshot CXOrganizerSettingsHost::Current() const {
    const Settings& settings = App().settings();
    SettingsSnapshot now;
    // The stored flag counts as on for any nonzero value, not just 1.
    now.editMode = settings.editMode != 0;
    now.gridSnap = settings.gridSnap != 0;
    now.gridSize = settings.gridSize;
    now.taskbarMode = settings.taskbarShow;
    now.hotKey = settings.hotKey;
    now.exportFolder = settings.exportFolder;
    now.exportFile = settings.exportFile;
    now.backupFolder = BackupFolderPath(main_.dataFolder());
    now.configFile = ConfigFilePath(main_.dataFolder());
    now.sync = settings.sync;
    now.computerName = ComputerName();
    return now;
}

void CXOrganizerSettingsHost::OpenFile(const Text& path) {
    // The same opener as the items', which tests replace.
    main_.GetCommandUi().Open(path);
}

bool CXOrganizerSettingsHost::DailyBackupWriting() const {
    return main_.DailyBackupWriting();
}

void CXOrganizerSettingsHost::FinishDailyBackup() {
    main_.FinishDailyBackup();
}

void CXOrganizerSettingsHost::SetSync(const SyncSettings& sync) {
    SyncSettings& kept = App().settings().sync;
    // The assignment below replaces the whole struct, so the running program's last result is set
    // aside and put back; otherwise the caller's value would overwrite it.
    const Text last = kept.last;
    kept = sync;
    kept.last = last;
    main_.ApplySyncTimer();
}

Text CXOrganizerSettingsHost::SyncNow() {
    // Its progress and result show in the status bar.
    main_.StartSync();
    return Text();
}

bool CXOrganizerSettingsHost::SyncRunning() const {
    return main_.SyncRunning();
}

void CXOrganizerSettingsHost::StopSync() {
    main_.StopSync();
}

Text CXOrganizerSettingsHost::LastSync() const {
    return App().settings().sync.last;
}

void CXOrganizerSettingsHost::SetGridSize(int size) {
    App().settings().gridSize = size;
}
void CXOrganizerSettingsHost::SetEditMode(bool on) {
    main_.SetEditMode(on);
}
void CXOrganizerSettingsHost::SetGridSnapping(bool on) {
    main_.SetGridSnapping(on);
}
void CXOrganizerSettingsHost::SetTaskbarMode(int mode) {
    main_.SetTaskbarMode(mode);
}
void CXOrganizerSettingsHost::SetHotKey(const Text& key) {
    // Stored first because ApplyHotKey is given no key of its own.
    App().settings().hotKey = key;
    main_.ApplyHotKey();
}

CXPageCollection& CXOrganizerSettingsHost::Pages() {
    return main_.GetDocument();
}

int CXOrganizerSettingsHost::CurrentPage() const {
    return main_.GetDocument().current();
}

CXTreeDoc* CXOrganizerSettingsHost::AddPanelOnPage(int page, const CXArchive& record, TextView name) {
    Rect rect;
    Colour colour;
    ReadPanelRecord(record, rect, colour);
    CXDocPanel* panel = main_.GetDocument().AddPanel(page, Text(name), rect, colour);
    // The tree belongs to the panel inside the document, so the caller must not free it. The
    // result is null when no panel was added.
    return panel ? &panel->tree() : nullptr;
}

void CXOrganizerSettingsHost::MovePanelsDown(int page, int dy) {
    main_.GetDocument().ShiftPanels(page, 0, dy);
}

void CXOrganizerSettingsHost::BeginStep() {
    // Must be matched by EndStep, which closes the step on the same undo history.
    main_.GetDocument().undo().Begin();
}

void CXOrganizerSettingsHost::EndStep() {
    main_.GetDocument().undo().End();
}

void CXOrganizerSettingsHost::PagesChanged() {
    main_.GetPages().UpdateScrollBars();
}

}  // namespace lc
