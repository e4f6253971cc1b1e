/*
 * Decides which numbered page files are read and which numbers the pages are saved under. LoadAll
 * records in kept_ the files that exist but failed to load, and the later mappings step around
 * them.
 */
#include "model/page_file_map.h"

#include <algorithm>

namespace lc {

int PageFileMap::FilesTried(int count, int present) {
    return count >= 1 ? std::min(count, std::max(present, 0)) : std::max(present, 0);
}

PageFileMap::Result PageFileMap::LoadAll(int count, int present, const Exists& exists, const Load& load) {
    Result result;
    kept_.clear();
    const bool counted = count >= 1;
    const int tried = FilesTried(count, present);
    for (int i = 0; i < tried; ++i) {
        if (load(i, result)) continue;
        const bool there = exists(i);
        if (there) kept_.push_back(i);
        // With count 5, present 3 and only file 1 failing, the loop adds 1 failure and the step
        // after it 2, giving 3.
        if (there || counted) ++result.failures;
    }
    // Files past the highest one present cannot load: counted without asking for each of them.
    if (counted) result.failures += count - tried;
    loaded_ = true;
    return result;
}

int PageFileMap::NextFree(int index) const {
    // The binary search relies on kept_ being ascending, which LoadAll's rising loop ensures. With
    // 1 and 2 kept, index 1 gives 3.
    auto at = std::lower_bound(kept_.begin(), kept_.end(), index);
    while (at != kept_.end() && *at == index) {
        ++index;
        ++at;
    }
    return index;
}

std::vector<int> PageFileMap::FilesOf(int pageCount) const {
    std::vector<int> files;
    int file = 0;
    for (int i = 0; i < pageCount; ++i) {
        file = NextFree(file);
        files.push_back(file++);
    }
    return files;
}

int PageFileMap::StoredPageCount(int pageCount) const {
    int file = 0;
    for (int i = 0; i < pageCount; ++i) file = NextFree(file) + 1;
    // With file 1 kept, a single page goes to file 0, and this last step turns 1 into 2.
    return NextFree(file);
}

}  // namespace lc
