// Which page files a start reads, and which files the session's pages are written to. A page file
// that this run did not load is never written over: one that exists but could not be opened keeps
// its number, and the pages around it go to the other numbers.
#pragma once

#include <functional>
#include <vector>

namespace lc {

class PageFileMap {
public:
    struct Result {
        int failures = 0;  // page files counted in config.ini that could not be loaded
        int movedUp = 0;   // items nested too deep that loading placed higher up
        // Files loaded past the page count (left by a program that did not remove the file of a
        // deleted page, or put there by hand): shown as pages, so they are never written over unread.
        std::vector<int> uncounted;
    };
    // Per file index (0: page01.ini): whether any file of that name exists (even one that cannot
    // be opened), and the load itself, which adds to `result.movedUp`.
    using Exists = std::function<bool(int)>;
    using Load = std::function<bool(int, Result&)>;

    // `count` is pagCount from config.ini; below 1 it could not be read. Every page file found is
    // loaded; a gap in the numbers is a failure only below the count. `present` is one past the
    // highest page file index in the folder: no file at or above it is tried, but with a count the
    // ones missing are still failures.
    Result LoadAll(int count, int present, const Exists& exists, const Load& load);
    // The file indexes LoadAll tries, from 0 up to this one (excluded).
    static int FilesTried(int present);
    bool loaded() const { return loaded_; }

    // The file index each of `pageCount` pages is written to, in page order.
    std::vector<int> FilesOf(int pageCount) const;
    // The page count to keep in config.ini for `pageCount` pages; a kept file right after the last
    // page stays inside it, so that it is read again next time.
    int StoredPageCount(int pageCount) const;
    // The files this session loaded that `pageCount` pages no longer use (their pages were deleted):
    // a save removes them with the same step that writes the rest.
    std::vector<int> FilesUnused(int pageCount) const;

private:
    int NextFree(int index) const;

    std::vector<int> kept_;    // ascending file indexes this session never writes
    std::vector<int> loadedFiles_;  // ascending file indexes this session read
    bool loaded_ = false;
};

}  // namespace lc
