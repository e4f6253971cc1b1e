#include "model/tree_find.h"

#include "model/item.h"

namespace lc {

namespace {

// The characters of a haystack are UTF-16 or, as a tree holds most texts, a byte each.
template <typename Char>
bool ContainsFolded(const Char* haystack, size_t size, TextView needle) {
    if (needle.empty()) return true;
    if (needle.size() > size) return false;
    const char16_t first = needle[0];
    // A folded first letter matches both of its cases; anything else matches only itself.
    const char16_t firstUpper = (first >= u'a' && first <= u'z') ? char16_t(first - 32) : first;
    const size_t last = size - needle.size();
    for (size_t i = 0; i <= last; ++i) {
        const char16_t c = haystack[i];
        if (c != first && c != firstUpper) continue;
        size_t k = 1;
        while (k < needle.size() && LowerAZ(char16_t(haystack[i + k])) == needle[k]) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

}  // namespace

bool ContainsFoldedAZ(TextView haystack, TextView needle) {
    return ContainsFolded(haystack.data(), haystack.size(), needle);
}

bool CXSearchText::Matches(const CXTreeNode* node) {
    const TypeTag tag = node->ItemTag();
    CXTreeNode::Bytes text, payload;
    if (!lineBreakInNeedle_ && !(IsShortcutTag(tag) && node->Has(NF_PARAM)) &&
        node->NarrowTexts(text, payload)) {
        // Without a line break in the needle no match spans the one between name and target: each
        // is searched where it is held.
        if (ContainsFolded(text.data, text.size, needle_)) return true;
        return IsShortcutTag(tag) && ContainsFolded(payload.data, payload.size, needle_);
    }
    buffer_.clear();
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
