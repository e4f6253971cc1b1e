#include "util/file.h"

#include <new>
#include <stdexcept>

namespace lc {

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
    std::string().swap(bytes);
    return false;
}

Text LastCharacters(TextView text) { return Text(text.size() <= 4 ? text : text.substr(text.size() - 4)); }

}  // namespace lc
