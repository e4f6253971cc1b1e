// The style sheets of the program's own pages: rules of simple selectors (tag, id, classes, the
// descendant and child joins), parsed once, matched against the document tree.
#pragma once

#include <utility>
#include <vector>

#include "webview/web_page_model.h"
#include "util/text.h"

namespace lc {

inline bool IsWhite(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// A character of a tag, class or id name.
inline bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_' || c > 0x7F;
}

inline TextView Trim(TextView s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

struct StyleCompound {
    Text tag;  // empty: any
    Text id;
    std::vector<Text> classes;
    bool never = false;      // a pseudo-class or attribute test the view cannot meet
    bool linkOnly = false;   // ":link", ":visited"
    bool child = false;      // joined to the part before it by ">"
};

struct StyleRule {
    std::vector<StyleCompound> chain;  // left to right
    int weight = 0;
    int order = 0;
    std::vector<std::pair<Text, Text>> declarations;
};

// "name: value; ..." as name and value pairs, names lower-cased.
std::vector<std::pair<Text, Text>> ParseDeclarations(TextView block);
// Every rule of the sheet, ordered by weight (rules of equal weight keep their order).
void ParseStyleSheet(TextView css, std::vector<StyleRule>& rules);
bool RuleMatches(const StyleRule& rule, const WebNode& node);

}  // namespace lc
