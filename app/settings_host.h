// The settings dialog's view of the running program: the main window's setters and settings, and
// its page collection as the workspace the pages import into, export, back up and restore.
#pragma once

#include "dialogs/settings.h"

namespace lc {

class CXOrganizerDlg;

class CXOrganizerSettingsHost : public CXSettingsHost {
public:
    explicit CXOrganizerSettingsHost(CXOrganizerDlg& main) : main_(main) {}

    SettingsSnapshot Current() const override;
    void OpenFile(const Text& path) override;
    bool DailyBackupWriting() const override;
    void FinishDailyBackup() override;
    void SetSync(const SyncSettings& sync) override;
    Text SyncNow() override;
    bool SyncRunning() const override;
    void StopSync() override;
    Text LastSync() const override;
    // CXGeneralSettingsTarget
    void SetGridSize(int size) override;
    void SetEditMode(bool on) override;
    void SetGridSnapping(bool on) override;
    void SetTaskbarMode(int mode) override;
    void SetHotKey(const Text& key) override;
    // CXSettingsWorkspace
    CXPageCollection& Pages() override;
    int CurrentPage() const override;
    CXTreeDoc* AddPanelOnPage(int page, const CXArchive& record, TextView name) override;
    void MovePanelsDown(int page, int dy) override;
    void PagesChanged() override;
    void BeginStep() override;
    void EndStep() override;

private:
    CXOrganizerDlg& main_;
};

}  // namespace lc
