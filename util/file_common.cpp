#include "util/file.h"

namespace lc {

void EnsureTrailingSeparator(Text& path) {
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path.push_back(u'\\');
}

Text LastCharacters(TextView text) { return Text(text.size() <= 4 ? text : text.substr(text.size() - 4)); }

}  // namespace lc
