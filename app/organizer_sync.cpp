// The organizer's sync: the workspace in memory merged with the place's copy.
#include <ctime>
#include <memory>

#include "app/application.h"
#include "app/organizer_dlg.h"
#include "app/paths_model.h"
#include "app/sync_model.h"
#include "model/backup.h"
#include "model/sync_webdav.h"
#include "util/machine.h"
#include "win/http_client.h"
#include "win/protect.h"

namespace lc {
namespace {

Text LocalTime() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char text[32] = "";
    if (local) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return Widen(text);
}

}  // namespace

Text CXOrganizerDlg::SyncNow() {
    Settings& settings = App().settings();
    SyncSettings& sync = settings.sync;
    if (sync.kind == SyncSettings::kNone) return u"Choose a place to sync with on the Sync page";
    const Text machine = sync.machine.empty() ? ComputerName() : sync.machine;

    CXWinInetHttp http;
    std::unique_ptr<CXSyncPlace> place;
    std::string error;
    if (sync.kind == SyncSettings::kFolder) {
        place = std::make_unique<CXFolderSyncPlace>(sync.folder);
    } else {
        WebDavAddress address;
        if (ParseWebDavAddress(sync.address, address, error)) {
            if (!sync.user.empty()) address.user = sync.user;
            Text password;
            if (!sync.password.empty() && !UnprotectForUser(sync.password, password))
                error = "the password cannot be read: type it again on the Sync page";
            else
                place = std::make_unique<CXWebDavSyncPlace>(http, address, password);
        }
    }
    Text outcome;
    if (!place) {
        outcome = u"Cannot sync: " + Utf8ToUtf16(error);
    } else {
        SyncInput input;
        input.local = document_.PageTexts();
        input.machine = machine;
        ReadSyncBase(dataFolder_, input);
        const SyncResult result = RunSync(*place, input);
        outcome = SyncResultText(result);
        bool applied = result.status == SyncResult::Status::kDone;
        if (applied && result.localChanged) {
            Text configText, backupName;
            if (!ReadTextFile(ConfigFilePath(dataFolder_), configText)) configText.clear();
            std::string bytes;
            applied =
                WriteSyncBackup(dataFolder_, input.local, configText, settings.autoBackup, backupName) &&
                BuildBackup(result.merged, nullptr, bytes);
            if (applied) {
                // The whole sync is one step the user can take back.
                document_.undo().Begin();
                applied = RestoreBackupBytes(document_, bytes);
                pages.UpdateScrollBars();
                document_.Changed();
                document_.undo().End();
            }
            if (!applied) outcome = u"Cannot write the backup before the sync changes the pages";
        }
        // The base follows the page files, never runs ahead of them.
        if (applied && SaveAll()) WriteSyncBase(dataFolder_, result.merged, machine);
    }
    sync.last = LocalTime() + u" " + outcome;
    return outcome;
}

}  // namespace lc
