/*
 * Checks requests against the caps and keeps the first cap passed in passed_, after which the Take
 * and Allow calls answer false. Take calls add to running totals, while Allow calls compare a
 * single value and leave the totals alone. ReadFileCapped uses the budget to bound a file read.
 */
#include "util/read_limits.h"

#include "util/file.h"

namespace lc {

bool CXReadBudget::Refuse(ReadLimit limit) {
    if (passed_ == ReadLimit::kNone) passed_ = limit;
    return false;
}

bool CXReadBudget::TakeBytes(uint64_t bytes) {
    if (Passed()) return false;
    // Compared by subtraction because bytes_ never exceeds the cap, whereas bytes_ + bytes could
    // wrap around.
    if (bytes > caps_.bytes - bytes_) return Refuse(ReadLimit::kBytes);
    bytes_ += bytes;
    return true;
}

bool CXReadBudget::TakeEntries(uint64_t count) {
    if (Passed()) return false;
    if (count > caps_.entries - entries_) return Refuse(ReadLimit::kEntries);
    entries_ += count;
    return true;
}

bool CXReadBudget::AllowDepth(size_t depth) {
    if (Passed()) return false;
    return depth <= caps_.depth || Refuse(ReadLimit::kNesting);
}

bool CXReadBudget::AllowPiece(uint64_t bytes) {
    if (Passed()) return false;
    return bytes <= caps_.bytes || Refuse(ReadLimit::kBytes);
}

bool ReadFileCapped(const Text& path, std::string& bytes, CXReadBudget& budget) {
    bytes.clear();
    // One byte past the cap is enough to tell a file that is too large from one that just fits.
    if (!ReadFileHead(path, budget.caps().bytes + 1, bytes)) return false;
    if (budget.AllowPiece(bytes.size())) return true;
    bytes = std::string();
    return false;
}

Text TooLargeText(ReadLimit limit, const ReadCaps& caps) {
    switch (limit) {
        case ReadLimit::kNone: break;
        case ReadLimit::kBytes:
            return u"too large: more than " + FromInt((long long)(caps.bytes >> 20)) +
                   u" MB once decoded";
        case ReadLimit::kNesting:
            return u"too large: nested more than " + FromInt((long long)caps.depth) + u" levels deep";
        case ReadLimit::kEntries:
            return u"too large: more than " + FromInt((long long)caps.entries) + u" entries";
    }
    return Text();
}

}  // namespace lc
