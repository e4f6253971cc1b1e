// Whole-file I/O and the few folder operations the program needs. Paths are the program's own
// form (folders end with a backslash); the native build maps them onto the Linux file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/text.h"

namespace lc {

// Reads the whole file (opened for reading, sharing reading and writing with others). A file too
// large to be held in memory is a read failure.
bool ReadWholeFile(const Text& path, std::string& bytes);
// Reads at most the first `limit` bytes of the file.
bool ReadFileHead(const Text& path, size_t limit, std::string& bytes);

// Writes the bytes to a temporary file in the same folder, flushes it, and moves it over `path` in one
// step. Every write, the flush and the close are checked; on any failure the old file stays as it was,
// the temporary file is removed and the result is false. A read-only file is never replaced.
bool WriteFileAtomic(const Text& path, std::string_view bytes);

// The two halves of WriteFileAtomic, for writing several files before any of them is replaced:
// the bytes go to the temporary file of `path`, which ReplaceWithTemporary then moves over `path`.
bool WriteTemporaryFile(const Text& path, std::string_view bytes);
bool ReplaceWithTemporary(const Text& path);

// The temporary file of a target: always the same name, so that one left by a killed process is
// overwritten by the next write instead of adding another.
Text TemporaryPathOf(const Text& path);
// The target's name when a file name is that of a temporary file (the fixed suffix, or the
// process-numbered ".tmp" suffix of earlier versions); otherwise empty.
TextView TargetOfTemporary(TextView fileName);

bool FileExists(const Text& path);    // can be opened for reading
bool FolderExists(const Text& path);  // exists and is a folder
bool PathExists(const Text& path);    // names anything at all, readable or not
bool CreateOneFolder(const Text& path);
bool DeleteOneFile(const Text& path);
bool IsReadOnlyFile(const Text& path);  // exists and carries the read-only attribute
bool RemoveEmptyFolder(const Text& path);

struct FolderEntry {
    Text name;
    bool isFolder = false;
    bool isLink = false;  // symbolic link or junction: never followed by folder walks
};
// Lists the entries of a folder (without "." and ".."); false when it cannot be read. An empty
// folder path names no folder (never the current directory) and lists nothing.
bool ListFolder(const Text& folder, std::vector<FolderEntry>& entries);

// Makes `bytes` `size` bytes long; false, and `bytes` empty, when there is no memory for it.
bool AssignNoThrow(std::string& bytes, size_t size);

// Appends a backslash when the text is not empty and ends with neither a backslash nor a slash.
void EnsureTrailingSeparator(Text& path);

// The last four characters of the text (the whole text when it is shorter).
Text LastCharacters(TextView text);

}  // namespace lc
