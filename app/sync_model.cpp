/*
 * Merges the page files of a data folder with a sync place's copy, using the base kept from the
 * last sync to tell what changed. SyncDataFolder reads the configuration, pages and base, runs the
 * merge and rewrites the folder only when the local pages changed. The new base follows even when
 * they did not. Trouble in the folder ends up in the outcome's error text, while a merge that
 * stops is told by the sync status.
 */
#include "app/sync_model.h"

#include <algorithm>

#include "app/config_model.h"
#include "app/paths_model.h"
#include "model/backup.h"
#include "util/file.h"
#include "util/save_set.h"

namespace lc {
namespace {

// The workspace's pages as the page files hold them; false when one cannot be read.
bool ReadPages(const Text& folder, int count, std::vector<Text>& pages, std::string& error) {
    // Stops at the first unreadable page and does not skip it, because a page's position in the
    // vector is its file index. Pages read before the failure stay in the vector.
    for (int i = 0; i < count; ++i) {
        Text text;
        const Text path = PageFilePath(i, folder);
        if (!ReadTextFile(path, text)) {
            error = "cannot read page file '" + Utf16ToUtf8(path) + "'";
            return false;
        }
        pages.push_back(std::move(text));
    }
    return true;
}

}  // namespace

bool WriteSyncBackup(const Text& folder, const std::vector<Text>& pages, const Text& configText,
                     std::vector<Text>& autoBackup, Text& name, const std::string* built) {
    const Text backups = BackupFolderPath(folder);
    if (!FolderExists(backups) && !CreateOneFolder(backups)) return false;
    name = SyncBackupFileName();
    // This returns before RecordAutoBackup, so a second sync on the same day adds no further entry
    // to the list.
    if (FileExists(backups + name)) return true;  // one a day: the first of the day is kept
    std::string bytes;
    if (!built) {
        const std::string config = TextFileBytes(configText);
        if (!BuildBackup(pages, &config, bytes)) return false;
        // The buffer is declared outside this block because the pointer is still used for the
        // write below.
        built = &bytes;
    }
    if (!WriteFileAtomic(backups + name, *built)) return false;
    RecordAutoBackup(autoBackup, backups, name);
    return true;
}

void ReadSyncBase(const Text& folder, SyncInput& input) {
    // Cleared first, so an input used before cannot carry its old base into this merge when the
    // file is missing.
    input.hasBase = false;
    input.base.clear();
    std::string bytes;
    if (!ReadWholeFile(folder + kSyncBaseName, bytes)) return;
    Text writer;
    std::string why;
    // A base that cannot be read is as none: a merge against nothing loses nothing.
    input.hasBase = ReadSyncCopy(bytes, input.base, writer, why);
}

bool WriteSyncBase(const Text& folder, const std::vector<Text>& merged, const Text& machine,
                   const std::string* built) {
    std::string base;
    if (!built) {
        if (!BuildSyncCopy(merged, machine, base)) return false;
        built = &base;
    }
    return WriteFileAtomic(folder + kSyncBaseName, *built);
}

Text SyncResultText(const SyncResult& result) {
    if (result.status != SyncResult::Status::kDone) return Utf8ToUtf16(result.message);
    const SyncReport& r = result.report;
    Text text = u"Synced: " + FromInt(r.added) + u" added, " + FromInt(r.removed) + u" removed, " +
                FromInt(r.changed) + u" changed";
    // Zero counts are still shown above, but this part appears only when needed: 2 added, 0
    // removed, 1 changed and one entry here give "Synced: 2 added, 0 removed, 1 changed, 1 kept
    // twice".
    if (!r.keptTwice.empty())
        text += u", " + FromInt(static_cast<long long>(r.keptTwice.size())) + u" kept twice";
    return text;
}

FolderSyncOutcome SyncDataFolder(const Text& folder, CXSyncPlace& place, const Text& machine,
                                 LostCopy lostCopy) {
    FolderSyncOutcome out;
    // Must come before the reads below, or they could mix files from before and after an
    // interrupted save.
    FinishInterruptedSaveIn(folder);
    const Text configPath = ConfigFilePath(folder);
    Text configText;
    if (!ReadTextFile(configPath, configText)) configText.clear();
    Settings settings;
    WindowConfig window;
    ReadConfig(configText, Text(), settings, window);

    SyncInput input;
    input.machine = machine;
    input.lostCopy = lostCopy;
    if (!ReadPages(folder, std::max(window.pagCount, 0), input.local, out.error)) return out;
    ReadSyncBase(folder, input);

    out.sync = RunSync(place, input);
    // The error text stays empty here; ok() is still false because of the status.
    if (out.sync.status != SyncResult::Status::kDone) return out;

    if (out.sync.localChanged) {
        // This also extends settings.autoBackup, which goes into config.ini below, so it has to
        // run before that text is built.
        if (!WriteSyncBackup(folder, input.local, configText, settings.autoBackup, out.backupName)) {
            out.error = "cannot write the backup before the sync changes the pages";
            return out;
        }
        SaveSet set(folder);
        const std::vector<Text>& pages = out.sync.merged;
        for (size_t i = 0; i < pages.size(); ++i) {
            const Text path = PageFilePath(int(i), folder);
            if (!set.Write(path, TextFileBytes(pages[i]))) {
                out.error = "cannot write page file '" + Utf16ToUtf8(path) + "'";
                return out;
            }
        }
        const int count = int(pages.size());
        // The open page is kept while its index still exists: with 3 merged pages, 2 stays 2, but
        // 3 falls back to 0.
        const int current = window.pagCurrent >= 0 && window.pagCurrent < count ? window.pagCurrent : 0;
        if (!set.Write(configPath,
                       TextFileBytes(WithPages(configText, count, current, &settings.autoBackup)))) {
            out.error = "cannot write '" + Utf16ToUtf8(configPath) + "'";
            return out;
        }
        const int before = PageFilesPresent(folder);
        // Drops the page files past the new end: going from 5 to 3 removes indexes 3 and 4, which
        // are page04.ini and page05.ini.
        for (int i = count; i < before; ++i) set.Remove(PageFilePath(i, folder));
        if (!set.Commit()) {
            out.error = "cannot replace the files in '" + Utf16ToUtf8(folder) + "'";
            return out;
        }
    }
    if (!WriteSyncBase(folder, out.sync.merged, machine))
        out.error = "cannot write '" + Utf16ToUtf8(folder + kSyncBaseName) + "'";
    return out;
}

}  // namespace lc
