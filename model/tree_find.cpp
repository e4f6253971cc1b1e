#include "model/tree_find.h"

#include "model/item.h"

namespace lc {

bool ContainsFoldedAZ(TextView haystack, TextView needle) {
    if (needle.empty()) return true;
    if (needle.size() > haystack.size()) return false;
    const char16_t first = needle[0];
    // A folded first letter matches both of its cases; anything else matches only itself.
    const char16_t firstUpper = (first >= u'a' && first <= u'z') ? char16_t(first - 32) : first;
    const size_t last = haystack.size() - needle.size();
    for (size_t i = 0; i <= last; ++i) {
        const char16_t c = haystack[i];
        if (c != first && c != firstUpper) continue;
        size_t k = 1;
        while (k < needle.size() && LowerAZ(haystack[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

bool CXSearchText::Matches(const CXTreeNode* node) {
    buffer_.clear();
    const TypeTag tag = node->ItemTag();
    if (IsShortcutTag(tag) && node->Has(NF_PARAM)) {
        name_.clear();
        payload_.clear();
        node->AppendText(name_);
        node->AppendPayload(payload_);
        GetItemText(tag, name_, node->flags, payload_, TK_SEARCH, buffer_);
    } else {
        // The same search text, made without a copy between: the node text, and below it a
        // shortcut's target.
        node->AppendText(buffer_);
        if (IsShortcutTag(tag)) {
            buffer_ += u"\r\n";
            node->AppendPayload(buffer_);
        }
    }
    return ContainsFoldedAZ(buffer_, needle_);
}

}  // namespace lc
