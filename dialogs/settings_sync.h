// The "Sync" page: where the workspace syncs (a WebDAV server with user and password, or a folder
// that another program keeps in sync), this machine's name, how often, "Sync now", and the time
// and result of the last sync. "Ok" takes its values; the password is kept protected for the
// current Windows user and never shown again.
#pragma once

#include "dialogs/settings.h"

namespace lc {

class CDlgSettingsSync : public CXSettingsPage {
public:
    // The choices of how often, in the list's order (minutes; 0: only by hand).
    static constexpr int kIntervals[] = {5, 15, 60, SyncSettings::kByHandOnly};
    // How often the page looks whether a sync runs, for its button's "Sync now" or "Stop sync".
    static constexpr UINT_PTR kSyncStateTimer = 1;
    static constexpr UINT kSyncStateCheck = 250;

    explicit CDlgSettingsSync(CDlgSettings& owner);
    // The page's values; a password typed here is protected, an untouched one kept as stored.
    SyncSettings Values();

protected:
    bool OnInitDialog() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void ShowHttpWarning();
    void SyncNow();
    void ShowSyncState();

    CXRadio kind_;
    CXEdit address_, user_, password_, folder_, machine_;
    CXComboBox every_;
    CXButton browse_, syncNow_;
    Text shownLast_;  // the last sync as the page shows it
    bool lastShown_ = false;
};

}  // namespace lc
