#include "app/settings_host.h"

#include "app/organizer_dlg.h"
#include "app/paths_model.h"
#include "win/shell.h"

namespace lc {

SettingsSnapshot CXOrganizerSettingsHost::Current() const {
    const Settings& settings = TheSettings();
    SettingsSnapshot now;
    now.editMode = settings.editMode != 0;
    now.gridSnap = settings.gridSnap != 0;
    now.gridSize = settings.gridSize;
    now.taskbarMode = settings.taskbarShow;
    now.hotKey = settings.hotKey;
    now.exportFolder = settings.exportFolder;
    now.exportFile = settings.exportFile;
    now.backupFolder = BackupFolderPath(main_.dataFolder());
    now.configFile = ConfigFilePath(main_.dataFolder());
    return now;
}

void CXOrganizerSettingsHost::OpenFile(const Text& path) {
    // The same opener as the items', which tests replace.
    const ShellOpenFn open = TheWorkspaceHooks().shellOpen ? TheWorkspaceHooks().shellOpen : &ShellOpen;
    open(path);
}

void CXOrganizerSettingsHost::SetGridSize(int size) {
    TheSettings().gridSize = size;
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
    TheSettings().hotKey = key;
    main_.ApplyHotKey();
}

CXPageCollection& CXOrganizerSettingsHost::Pages() {
    return main_.GetPages();
}

int CXOrganizerSettingsHost::CurrentPage() const {
    return main_.GetPages().current();
}

CXTreeModel* CXOrganizerSettingsHost::AddPanelOnPage(int page, const CXArchive& record, TextView name) {
    CXPageCtrl* target = main_.GetPages().Page(page);
    if (!target) return nullptr;
    // The record places the panel on the page as stored, unscrolled; its window goes where the
    // page's scrolling shows that place.
    Rect rect;
    Colour colour;
    ReadPanelRecord(record, rect, colour);
    const int dx = target->horizontalOffset, dy = target->verticalOffset;
    CXGroupWnd* panel = target->AddPanel(
        colour, Text(name), RECT{rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy});
    return panel ? &panel->tree().model() : nullptr;
}

void CXOrganizerSettingsHost::MovePanelsDown(int page, int dy) {
    CXPageCtrl* target = main_.GetPages().Page(page);
    if (!target) return;
    target->MovePanels(0, dy);
    for (int i = 0; i < target->PanelCount(); ++i) target->Panel(i)->SnapToGrid();
}

void CXOrganizerSettingsHost::PagesChanged() {
    main_.GetPages().UpdateScrollBars();
    NoteWorkspaceChanged();
}

}  // namespace lc
