// Backup files: every page and a copy of config.ini, each compressed with zlib, in one file.
//
// Layout (unsigned 32-bit little-endian numbers): "bkp v1", two zero bytes, the page count N, the
// directory offset, a reserved zero; then the blocks (configuration first, then pages 0 to N - 1);
// then the directory of N + 1 entries (offset, size before compression, compressed size), the
// pages' first and the configuration's last (all zero when there is no configuration block).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/page_file.h"
#include "util/data_names.h"
#include "util/text.h"

namespace lc {

constexpr size_t kBackupHeaderSize = 20;
constexpr size_t kBackupEntrySize = 12;
constexpr size_t kAutoBackupsKept = 14;

// "%04d-%02d-%02d-auto.bkp" (automatic) or "...-backup.bkp" with the local date.
Text BackupFileName(bool automatic);
// "%04d-%02d-%02d-sync.bkp" with the local date: the backup a sync makes before it changes the pages.
Text SyncBackupFileName();
Text BackupFileName(bool automatic, int year, int month, int day);

// The bytes of a backup of every page; `config` is the configuration file's bytes, or none.
// False only when a block cannot be compressed.
bool BuildBackup(const CXPageSource& pages, const std::string* config, std::string& bytes);

// What a backup holds, taken from the workspace in one go: the record stream of each page and the
// configuration file's bytes. The backup is built from it alone, so that it can be built elsewhere
// while the workspace goes on changing.
struct BackupContents {
    std::vector<Text> pages;
    std::string config;
    bool hasConfig = false;
};
// False when there is no memory for it (the contents are then empty).
bool TakeBackupContents(const CXPageSource& pages, const Text& configPath, BackupContents& contents);
// The same bytes as BuildBackup of the workspace the contents were taken from. Each page's text is
// released once its block is made.
bool BuildBackup(BackupContents& contents, std::string& bytes);
// Writes the backup to `path` in one step (temporary file, then moved over); configPath is read
// whole for the configuration block. False when the file cannot be written.
bool WriteBackup(const CXPageSource& pages, const Text& path, const Text& configPath);

// Replaces every page of the collection by the pages of the backup and shows page 0. The whole
// file is checked first (signature, at least one page, directory and blocks inside the file, every
// block decompressing to exactly its noted size, the pages within the caps of util/read_limits.h),
// and the restored pages are all built before the current ones go; on any failure nothing is
// changed and the result is false, with the reason in `why` when there is one in words ("too
// large: ...", "not enough memory"; empty for a damaged file).
bool RestoreBackup(CXPageCollection& pages, const Text& path, Text* why = nullptr);
bool RestoreBackupBytes(CXPageCollection& pages, std::string_view bytes, Text* why = nullptr);
// The same from the pages' record streams (a sync's result, checked against the same caps).
bool RestorePageTexts(CXPageCollection& pages, const std::vector<Text>& texts, Text* why = nullptr);
// The pages' record streams of a backup, checked as a restore checks it; false (and nothing in
// `pages`) when it is damaged, cut short, not a backup or holds no page. `config` gets the
// configuration block when there is one (else it is emptied).
bool ReadBackupTexts(std::string_view bytes, std::vector<Text>& pages, std::string* config = nullptr);
// A backup of the given record streams with `config` as its configuration block (none when null).
bool BuildBackup(const std::vector<Text>& pages, const std::string* config, std::string& bytes);

// Notes a daily backup (or a sync's) just written in the list: names of another form are dropped from it and
// `name` appended; when more than 14 names are listed the oldest file is deleted (failures ignored)
// and its name dropped, one per new backup.
void RecordAutoBackup(std::vector<Text>& autoBackup, const Text& backupFolder, const Text& name);

// The daily backup, compressed and written on a worker thread so that the window answers while the
// first start of a day writes it. Start takes the contents at once on the caller's thread; Finish,
// on the same thread, waits for the worker and names the file in the list only when it was written
// whole. The worker touches nothing but the contents and the file.
class CXDailyBackup {
public:
    // How the bytes reach the file: WriteFileAtomic, or a stand-in in tests.
    using Writer = std::function<bool(const Text& path, std::string_view bytes)>;

    CXDailyBackup();
    CXDailyBackup(const CXDailyBackup&) = delete;
    CXDailyBackup& operator=(const CXDailyBackup&) = delete;
    // Waits for a backup still being written; its name is then not recorded anywhere.
    ~CXDailyBackup();

    void SetWriter(Writer writer) { writer_ = std::move(writer); }

    // Starts writing backupFolder + name. Nothing starts (false) when that file exists already (the
    // day's backup is made), when the folder is missing and cannot be made (the installer makes it;
    // one that went missing is made again), when there is no memory for the contents, or while an
    // earlier one is not finished. `done` is called once the worker is through, on the worker's
    // thread, so it may only pass the news on (post a message, say).
    bool Start(const CXPageSource& pages, const Text& backupFolder, const Text& configPath,
               const Text& name = BackupFileName(true), std::function<void()> done = {});
    // Started and not finished yet.
    bool Pending() const { return job_ != nullptr; }
    // Started and the worker still compressing or writing: its file is not there yet.
    bool Writing() const;
    // Waits for the worker when it is still writing, then records the file in `autoBackup` as
    // RecordAutoBackup does, only when it was written whole. True when it was; false when it failed
    // or nothing was pending.
    bool Finish(std::vector<Text>& autoBackup);

private:
    struct Job;
    static void Work(Job& job);

    Writer writer_;
    std::unique_ptr<Job> job_;
    std::thread worker_;
};

// The daily backup in one call: Start and Finish of a CXDailyBackup. True when a backup was written.
bool AutoBackup(const CXPageSource& pages, const Text& backupFolder, const Text& configPath,
                std::vector<Text>& autoBackup, const Text& name = BackupFileName(true));

}  // namespace lc
