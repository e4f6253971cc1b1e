/*
 * Pairs pages with file numbers, stepping around files that exist but failed to load. LoadAll has
 * to run first: it fills two ascending lists, the files kept and the files loaded. The later
 * queries are worked out from these lists and a page count, without asking for the files again.
 */
#include "model/page_file_map.h"

#include <algorithm>
#include <iterator>

namespace lc {

int PageFileMap::FilesTried(int present) {
    return std::max(present, 0);
}

PageFileMap::Result PageFileMap::LoadAll(int count, int present, const Exists& exists, const Load& load) {
    Result result;
    kept_.clear();
    loadedFiles_.clear();
    const bool counted = count >= 1;
    const int tried = FilesTried(present);
    for (int i = 0; i < tried; ++i) {
        if (load(i, result)) {
            loadedFiles_.push_back(i);
            if (counted && i >= count) result.uncounted.push_back(i);
            continue;
        }
        const bool there = exists(i);
        if (there) kept_.push_back(i);
        // A file that exists but fails counts even past the page count; a missing one counts only
        // below it.
        if (there || (counted && i < count)) ++result.failures;
    }
    // Files past the highest one present cannot load: counted without asking for each of them.
    if (counted && count > tried) result.failures += count - tried;
    loaded_ = true;
    return result;
}

// The walk relies on kept_ being ascending: with 1 and 2 kept, index 1 becomes 3.
int PageFileMap::NextFree(int index) const {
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

std::vector<int> PageFileMap::FilesUnused(int pageCount) const {
    const std::vector<int> used = FilesOf(pageCount);
    std::vector<int> unused;
    // set_difference needs both ranges sorted; loading in index order and the rising numbers from
    // FilesOf give that.
    std::set_difference(loadedFiles_.begin(), loadedFiles_.end(), used.begin(), used.end(),
                        std::back_inserter(unused));
    return unused;
}

int PageFileMap::StoredPageCount(int pageCount) const {
    int file = 0;
    for (int i = 0; i < pageCount; ++i) file = NextFree(file) + 1;
    // With file 2 kept, two pages take files 0 and 1, and the result is 3, not 2.
    return NextFree(file);
}

}  // namespace lc
