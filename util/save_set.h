// Files of one folder replaced as one unit. Each file's new bytes go to its temporary name first;
// Commit then writes a small record naming every replacement and removal, carries them out and
// removes the record. A start that finds a record finishes it (FinishInterruptedSave) before it
// reads anything, so after a kill at any moment the folder holds the whole set before or the
// whole set after, never a mixture.
#pragma once

#include <string_view>
#include <vector>

#include "util/data_names.h"
#include "util/text.h"

namespace lc {

class SaveSet {
public:
    // Every file of the set lies directly in `folder` (which ends with a backslash, or is empty).
    explicit SaveSet(Text folder);
    // Without a Commit, the temporaries written go and every file stays as it was.
    ~SaveSet();
    SaveSet(const SaveSet&) = delete;
    SaveSet& operator=(const SaveSet&) = delete;

    // The file's new bytes, to its temporary name. False (and the whole set failed) when it cannot be
    // written: disk full, a read-only target, a path outside the folder.
    bool Write(const Text& path, std::string_view bytes);
    // The file goes when the set commits (nothing when it does not exist).
    void Remove(const Text& path);
    // Replaces and removes the files as one; false, with the folder as it was before, when a write
    // failed or the record cannot be written. A replacement that fails after the record is written
    // (the target made read-only meanwhile) leaves the record for the next start to finish.
    bool Commit();
    bool failed() const { return failed_; }

private:
    void Discard();

    Text folder_;
    std::vector<Text> written_;
    std::vector<Text> removed_;
    bool failed_ = false;
    bool done_ = false;
};

// Finishes what a save that a kill interrupted left: a complete record is carried out (the
// temporaries still there replace their targets, the removals happen) and removed; a record cut
// short is dropped with its temporaries. Names the record holds that `allowed` refuses (a folder,
// a path, a file that is not part of the set's kind) are never touched. True when a record was found.
bool FinishInterruptedSave(const Text& folder, bool (*allowed)(TextView name));

}  // namespace lc
