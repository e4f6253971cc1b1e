// The sync of a data folder's workspace where no window runs (the command-line tool): its page
// files are merged with the place's copy, and the folder is changed only as a save would change it.
#pragma once

#include <string>

#include "model/sync.h"
#include "util/text.h"

namespace lc {

struct FolderSyncOutcome {
    SyncResult sync;
    // The backup the sync wrote before it changed the pages ("NNNN-NN-NN-sync.bkp"), or empty.
    Text backupName;
    // What went wrong in the data folder itself (a page file that cannot be read or written).
    std::string error;

    bool ok() const { return error.empty() && sync.status == SyncResult::Status::kDone; }
};

// Syncs the workspace of `folder` (ending with a backslash) with the place. A page file that
// cannot be read stops it before the place is touched, so that a page missing here never reads as
// deleted. When the workspace changes, the day's sync backup is written first (kept with the
// automatic ones in config.ini's list), then the page files and config.ini as one set; the base
// (sync-base.bkp) is written last.
FolderSyncOutcome SyncDataFolder(const Text& folder, CXSyncPlace& place, const Text& machine,
                                 LostCopy lostCopy = LostCopy::kAsk);

// The pieces the organizer uses around its workspace in memory.
// The base of the last sync in the data folder; none (a first sync) when it is missing or damaged.
void ReadSyncBase(const Text& folder, SyncInput& input);
// Only once the merged pages are saved: a base ahead of the page files would read as deletions.
// `built`, when given, is the base already packed (off the window's thread) from `merged`.
bool WriteSyncBase(const Text& folder, const std::vector<Text>& merged, const Text& machine,
                   const std::string* built = nullptr);
// The day's sync backup of the pages (with the configuration's bytes), named in `autoBackup` as the
// daily ones are; true when it is there (written now or earlier today). `built`, when given, is that
// backup already packed.
bool WriteSyncBackup(const Text& folder, const std::vector<Text>& pages, const Text& configText,
                     std::vector<Text>& autoBackup, Text& name, const std::string* built = nullptr);
// What the Sync page shows of a sync: "Synced: 2 added, 1 removed, 3 changed", or why it stopped.
Text SyncResultText(const SyncResult& result);

}  // namespace lc
