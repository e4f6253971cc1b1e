// Saving: config.ini and the page files as one set, when the window closes, is minimised or hidden,
// when the session ends and a minute after a change; the first start of a day's backup.
#include <algorithm>

#include "app/application.h"
#include "app/organizer_dlg.h"
#include "app/paths_model.h"
#include "model/backup.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/message_box_shim.h"
#include "util/file.h"
#include "util/save_set.h"

namespace lc {
namespace {

ConfigRect FromRECT(const RECT& r) {
    return ConfigRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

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

bool CXOrganizerDlg::SaveAllForEnd() {
    if (Kit().editor().IsOpen()) Kit().editor().Close(1);
    FinishDailyBackup();
    return SaveAll();
}

void CXOrganizerDlg::OnWorkspaceChanged() {
    App().modified().Set(1);
    findDialog.OnWorkspaceChanged();
}

void CXOrganizerDlg::NoteConfigChanged() {
    if (startupDone_) App().modified().Set(1);
}

void CXOrganizerDlg::OnSaveTimer() {
    // The flag stays set until a save succeeds, so a failed one is tried again.
    if (App().modified().TakeIfSet() && (!SaveAll() || !configSaved_)) App().modified().Set(1);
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

}  // namespace lc
