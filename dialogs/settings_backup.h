// The "Backup & Restore" page: the backup folder with its *.bkp files, a new backup under a typed
// name, and the restore of the selected file, which replaces every page.
#pragma once

#include "dialogs/settings.h"
#include "uikit/list_ctrl.h"

namespace lc {

class CDlgSettingsBackup : public CXSettingsPage {
public:
    explicit CDlgSettingsBackup(CDlgSettings& owner);
    void FillList();
    void Backup();
    void Restore();
    CXListCtrlU& list() { return list_; }

protected:
    bool OnInitDialog() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // While the day's backup is still being written, the list looks again now and then and adds its
    // file once it is there, whole.
    static constexpr UINT_PTR kDailyBackupTimer = 1;
    static constexpr UINT kDailyBackupCheck = 250;

    void OnSelectionChanged();
    void AddNewFiles();

    CXEdit folder_;
    CXEdit name_;
    CXListCtrlU list_;
    CXButton browse_;
    CXButton backup_;
    CXButton restore_;
    int selected_ = -1;
};

}  // namespace lc
