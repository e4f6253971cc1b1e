// Firefox's daily bookmark backups: "bookmarkbackups\*.jsonlz4" in the profile folder, each the
// 8-byte mark "mozLz40" with its NUL, the decoded size (4 bytes, little-endian) and one LZ4 block
// holding the bookmark tree in JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/import_folder.h"

namespace lc {

// The JSON text of a backup file; false when the bytes are no intact backup or would decode past the
// budget's cap (then noted in it).
bool DecodeFirefoxBackup(std::string_view bytes, std::string& json);
bool DecodeFirefoxBackup(std::string_view bytes, std::string& json, CXReadBudget& budget);

// Reads one backup file into the root. False, with the root unchanged, when the file cannot be read,
// is damaged, or passes the caps (of the root's budget when it has one: root.OverBudget() tells).
bool ReadFirefoxBackupFile(const Text& path, CXImportFolder& root, size_t& unreadable);

// The backup files of the profile folder (which ends with a backslash), newest first: Firefox names
// them by date, "bookmarks-YYYY-MM-DD...".
std::vector<Text> FirefoxBackupFiles(const Text& profileFolder);

}  // namespace lc
