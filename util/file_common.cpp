/*
 * Supplies the parts of the file layer that need no system calls of their own: naming temporary
 * files and recognising them again, joining the two halves of an atomic write, tidying paths and
 * allocating without exceptions.
 */
#include "util/file.h"

#include <new>
#include <stdexcept>

namespace lc {
namespace {

constexpr char16_t kTemporarySuffix[] = u".lc-tmp";

}  // namespace

Text TemporaryPathOf(const Text& path) { return path + kTemporarySuffix; }

TextView TargetOfTemporary(TextView fileName) {
    constexpr TextView kFixed = kTemporarySuffix;
    if (fileName.size() > kFixed.size() && EqualsNoCaseAZ(fileName.substr(fileName.size() - kFixed.size()), kFixed))
        return fileName.substr(0, fileName.size() - kFixed.size());
    size_t digits = fileName.size();
    while (digits > 0 && fileName[digits - 1] >= u'0' && fileName[digits - 1] <= u'9') --digits;
    constexpr TextView kNumbered = u".tmp";
    // For "a.ini.tmp1234" digits stops at 9, the four characters before it are ".tmp" and the
    // target is "a.ini". A name without trailing digits, or with nothing before ".tmp", gives an
    // empty view.
    if (digits == fileName.size() || digits <= kNumbered.size() ||
        !EqualsNoCaseAZ(fileName.substr(digits - kNumbered.size(), kNumbered.size()), kNumbered))
        return TextView();
    return fileName.substr(0, digits - kNumbered.size());
}

bool WriteFileAtomic(const Text& path, std::string_view bytes) {
    return WriteTemporaryFile(path, bytes) && ReplaceWithTemporary(path);
}

void EnsureTrailingSeparator(Text& path) {
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path.push_back(u'\\');
}

bool AssignNoThrow(std::string& bytes, size_t size) {
    try {
        bytes.assign(size, '\0');
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Swapping with a new string also gives back any capacity held, which clear() need not do.
    std::string().swap(bytes);
    return false;
}

Text LastCharacters(TextView text) { return Text(text.size() <= 4 ? text : text.substr(text.size() - 4)); }

}  // namespace lc
