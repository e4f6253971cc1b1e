// Backup files: every page and a copy of config.ini, each compressed with zlib, in one file.
//
// Layout (unsigned 32-bit little-endian numbers): "bkp v1", two zero bytes, the page count N, the
// directory offset, a reserved zero; then the blocks (configuration first, then pages 0 to N - 1);
// then the directory of N + 1 entries (offset, size before compression, compressed size), the
// pages' first and the configuration's last (all zero when there is no configuration block).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/page_file.h"
#include "util/text.h"

namespace lc {

constexpr size_t kBackupHeaderSize = 20;
constexpr size_t kBackupEntrySize = 12;
constexpr size_t kAutoBackupsKept = 14;

// "%04d-%02d-%02d-auto.bkp" (automatic) or "...-backup.bkp" with the local date.
Text BackupFileName(bool automatic);
Text BackupFileName(bool automatic, int year, int month, int day);

// The bytes of a backup of every page; `config` is the configuration file's bytes, or none.
// False only when a block cannot be compressed.
bool BuildBackup(const CXPageSource& pages, const std::string* config, std::string& bytes);
// Writes the backup to `path` in one step (temporary file, then moved over); configPath is read
// whole for the configuration block. False when the file cannot be written.
bool WriteBackup(const CXPageSource& pages, const Text& path, const Text& configPath);

// Replaces every page of the collection by the pages of the backup and shows page 0. The whole
// file is checked first (signature, at least one page, directory and blocks inside the file, every
// block decompressing to exactly its noted size); on any failure nothing is changed and the
// result is false.
bool RestoreBackup(CXPageCollection& pages, const Text& path);
bool RestoreBackupBytes(CXPageCollection& pages, std::string_view bytes);

// Whether a name is one the daily backup makes: "NNNN-NN-NN-auto.bkp", digits for N.
bool IsAutoBackupName(TextView name);

// The daily backup: nothing when today's file exists already. Otherwise the backup is written,
// names of another form are dropped from `autoBackup` (oldest first) and its name appended; when
// more than 14 names are listed the oldest file is deleted (failures ignored) and its name dropped,
// one per new backup. True when a backup was written.
bool AutoBackup(const CXPageSource& pages, const Text& backupFolder, const Text& configPath,
                std::vector<Text>& autoBackup, const Text& name = BackupFileName(true));

}  // namespace lc
