// What one read of outside data may decode and build, for every reader alike: the LZ4 block of a
// Firefox backup, the JSON bookmark files, the blocks of the program's own backups, the import tree
// of any browser. The caps lie well inside what the 32-bit program holds beside a loaded workspace,
// so that a file that would pass one (a compression bomb, a tree of millions of links) is refused in
// words as too large, while it is read, instead of ending the program for lack of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "util/text.h"

namespace lc {

// Bytes one read decodes: an LZ4 block, a JSON file, the pages of a backup together.
constexpr size_t kMaxDecodedBytes = size_t(64) << 20;
// Levels of nesting: JSON arrays and objects, folders in folders.
constexpr size_t kMaxNestingDepth = 256;
// Entries one read builds: links and folders of an import, item records of a restore.
constexpr size_t kMaxEntries = 1000000;

enum class ReadLimit { kNone, kBytes, kNesting, kEntries };

struct ReadCaps {
    size_t bytes, depth, entries;
};
// Outside data: the browsers' files and anything dropped or imported.
constexpr ReadCaps kOutsideCaps{kMaxDecodedBytes, kMaxNestingDepth, kMaxEntries};
// The program's own backups hold what the program itself held and wrote: a workspace it could load
// must also come back from its backup. Four times the outside caps, still refusing a bomb of
// gigabytes; a restore that does not fit after all stops with the workspace as it was.
constexpr ReadCaps kBackupCaps{kMaxDecodedBytes * 4, kMaxNestingDepth, kMaxEntries * 4};

// Counts one read against the caps. The first cap passed stays noted, and every later request is
// refused too, so a reader may stop at once or carry on building nothing.
class CXReadBudget {
public:
    explicit CXReadBudget(const ReadCaps& caps = kOutsideCaps) : caps_(caps) {}
    const ReadCaps& caps() const { return caps_; }
    // Room for `bytes` more decoded bytes.
    bool TakeBytes(uint64_t bytes);
    // Room for `count` more entries.
    bool TakeEntries(uint64_t count = 1);
    // Whether `depth` levels of nesting are allowed.
    bool AllowDepth(size_t depth);
    // Whether a single piece of `bytes` bytes (a file read whole) may be held; nothing is taken.
    bool AllowPiece(uint64_t bytes);

    bool Passed() const { return passed_ != ReadLimit::kNone; }
    ReadLimit passed() const { return passed_; }
    uint64_t bytes() const { return bytes_; }
    uint64_t entries() const { return entries_; }

private:
    bool Refuse(ReadLimit limit);

    ReadCaps caps_;
    uint64_t bytes_ = 0;
    uint64_t entries_ = 0;
    ReadLimit passed_ = ReadLimit::kNone;
};

// Reads the whole file when it is no larger than the decoded bytes' cap; a larger one is refused
// (noted in the budget) without being read.
bool ReadFileCapped(const Text& path, std::string& bytes, CXReadBudget& budget);

// The reason in words, with the limit: "too large: more than 64 MB once decoded". Empty for kNone.
Text TooLargeText(ReadLimit limit, const ReadCaps& caps = kOutsideCaps);

}  // namespace lc
