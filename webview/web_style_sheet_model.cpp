/*
 * Reads CSS text into rules sorted by selector weight and tells whether a rule applies to a node.
 * The sheet parser strips comments, cuts the text into blocks and makes one rule per selector in a
 * comma list, each with its own copy of the block's declarations. A selector becomes a chain of
 * compounds, left to right, which matching walks from the right end while climbing the node's
 * parents. Selector parts that are recognised but not supported mark their compound as never
 * matching, while an unexpected character drops that one selector.
 */
#include "webview/web_style_sheet_model.h"

#include <algorithm>

namespace lc {
namespace {

// `i` is a cursor shared with `name`, which reads a name and leaves `i` just after it.
// "a.nav:link" gives the tag "a", the class "nav" and `linkOnly`.
bool ParseStyleCompound(TextView s, StyleCompound& out) {
    size_t i = 0;
    auto name = [&]() {
        const size_t start = i;
        while (i < s.size() && IsNameChar(s[i])) ++i;
        return Text(s.substr(start, i - start));
    };
    // A star leaves `tag` empty, which matches any element and adds no weight.
    if (i < s.size() && s[i] == u'*') ++i;
    else out.tag = LowerAZ(name());
    while (i < s.size()) {
        const char16_t c = s[i++];
        if (c == u'.') out.classes.push_back(name());
        else if (c == u'#') out.id = name();
        else if (c == u':') {
            if (i < s.size() && s[i] == u':') ++i;
            const Text pseudo = LowerAZ(name());
            // Both are reduced to "is a link"; whether it was visited is not looked at. Any other
            // pseudo-class or pseudo-element, such as "hover", makes the compound unmatchable, so
            // its rule does not apply as if the condition were absent.
            if (pseudo == u"link" || pseudo == u"visited") out.linkOnly = true;
            else out.never = true;
        } else if (c == u'[') {
            out.never = true;
            while (i < s.size() && s[i] != u']') ++i;
            if (i < s.size()) ++i;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::pair<Text, Text>> ParseDeclarations(TextView block) {
    std::vector<std::pair<Text, Text>> out;
    size_t pos = 0;
    while (pos < block.size()) {
        size_t end = block.find(u';', pos);
        if (end == TextView::npos) end = block.size();
        const TextView declaration = block.substr(pos, end - pos);
        pos = end + 1;
        // Only the first colon divides name from value, so a value may hold more of them. Pieces
        // without a colon are skipped, and repeated names stay in the list in source order.
        const size_t colon = declaration.find(u':');
        if (colon == TextView::npos) continue;
        Text value(Trim(declaration.substr(colon + 1)));
        // The search runs on a lower-case copy but the cut is made in the original, which needs
        // `LowerAZ` to keep the length. "Red !IMPORTANT" is stored as "Red".
        const size_t important = LowerAZ(value).find(u"!important");
        if (important != Text::npos) value = Text(Trim(TextView(value).substr(0, important)));
        out.emplace_back(LowerAZ(Trim(declaration.substr(0, colon))), value);
    }
    return out;
}

void ParseStyleSheet(TextView css, std::vector<StyleRule>& rules) {
    // Comments out first.
    Text text;
    for (size_t i = 0; i < css.size(); ++i) {
        if (css[i] == u'/' && i + 1 < css.size() && css[i + 1] == u'*') {
            const size_t end = css.find(u"*/", i + 2);
            if (end == TextView::npos) break;
            // Lands on the closing slash; the loop's own increment then moves past it.
            i = end + 1;
            continue;
        }
        text += css[i];
    }
    size_t pos = 0;
    int order = 0;
    while (pos < text.size()) {
        const size_t open = text.find(u'{', pos);
        if (open == Text::npos) break;
        const TextView prelude = Trim(TextView(text).substr(pos, open - pos));
        if (!prelude.empty() && prelude[0] == u'@') {
            // An at-rule's block is skipped whole, nested braces included.
            int depth = 0;
            size_t i = open;
            for (; i < text.size(); ++i) {
                if (text[i] == u'{') ++depth;
                else if (text[i] == u'}' && --depth == 0) break;
            }
            pos = i + 1;
            continue;
        }
        size_t close = text.find(u'}', open);
        // An unclosed last block runs to the end of the text.
        if (close == Text::npos) close = text.size();
        const auto declarations = ParseDeclarations(TextView(text).substr(open + 1, close - open - 1));
        pos = close + 1;
        size_t start = 0;
        // Runs once per comma-separated piece, the last one included: for "h1,h2" `start` goes 0,
        // 3, 6 and stops beyond the size of 5. Empty pieces make no rule.
        while (start <= prelude.size()) {
            size_t comma = prelude.find(u',', start);
            if (comma == TextView::npos) comma = prelude.size();
            const TextView selector = Trim(prelude.substr(start, comma - start));
            start = comma + 1;
            if (selector.empty()) continue;
            StyleRule rule;
            bool ok = true, child = false;
            size_t i = 0;
            while (i < selector.size() && ok) {
                while (i < selector.size() && IsWhite(selector[i])) ++i;
                if (i < selector.size() && selector[i] == u'>') {
                    child = true;
                    ++i;
                    continue;
                }
                const size_t partStart = i;
                while (i < selector.size() && !IsWhite(selector[i]) && selector[i] != u'>') ++i;
                if (i == partStart) break;
                StyleCompound part;
                ok = ParseStyleCompound(selector.substr(partStart, i - partStart), part);
                // The flag belongs to the compound right of the ">" and ties it to the one on its
                // left. In "ul > li a" only "li" carries it.
                part.child = child;
                child = false;
                rule.chain.push_back(std::move(part));
            }
            if (!ok || rule.chain.empty()) continue;
            for (const StyleCompound& part : rule.chain) {
                // An id counts 10000, a class or link condition 100 and a tag 1, summed over the
                // chain: "#menu a.nav:link" weighs 10000 + 1 + 100 + 100 = 10201.
                rule.weight += (part.id.empty() ? 0 : 10000) + 100 * int(part.classes.size()) +
                               (part.linkOnly ? 100 : 0) + (part.tag.empty() ? 0 : 1);
            }
            rule.order = order++;
            rule.declarations = declarations;
            rules.push_back(std::move(rule));
        }
    }
    // Lightest first; being stable, the sort keeps rules of equal weight in source order, so the
    // later one stays behind the earlier.
    std::stable_sort(rules.begin(), rules.end(), [](const StyleRule& a, const StyleRule& b) { return a.weight < b.weight; });
}

namespace {

// Compares whole words of the attribute, case included: "nav" is found in "top nav" but not in
// "navbar".
bool HasClass(const WebNode& node, TextView name) {
    const Text* value = node.Attribute(u"class");
    if (!value) return false;
    size_t pos = 0;
    while (pos < value->size()) {
        while (pos < value->size() && IsWhite((*value)[pos])) ++pos;
        const size_t start = pos;
        while (pos < value->size() && !IsWhite((*value)[pos])) ++pos;
        if (pos > start && TextView(*value).substr(start, pos - start) == name) return true;
    }
    return false;
}

// Each condition the compound leaves empty is passed over, and all the others must hold.
bool Matches(const StyleCompound& part, const WebNode& node) {
    if (part.never || node.IsText()) return false;
    if (!part.tag.empty() && part.tag != node.tag) return false;
    if (!part.id.empty()) {
        const Text* id = node.Attribute(u"id");
        if (!id || *id != part.id) return false;
    }
    for (const Text& name : part.classes) {
        if (!HasClass(node, name)) return false;
    }
    if (part.linkOnly && !(node.tag == u"a" && node.Attribute(u"href"))) return false;
    return true;
}

}  // namespace

// The chain must not be empty, which the sheet parser ensures by dropping selectors without
// compounds. Its last compound has to match the node itself; the rest are looked for among the
// ancestors.
bool RuleMatches(const StyleRule& rule, const WebNode& node) {
    int i = int(rule.chain.size()) - 1;
    if (!Matches(rule.chain[size_t(i)], node)) return false;
    const WebNode* at = node.parent;
    bool direct = rule.chain[size_t(i)].child;
    for (--i; i >= 0; --i) {
        const StyleCompound& part = rule.chain[size_t(i)];
        // After a ">" the nearest candidate must match at once; otherwise the climb goes on until
        // an ancestor does or the root is passed.
        while (at && !Matches(part, *at)) {
            if (direct) return false;
            at = at->parent;
        }
        if (!at) return false;
        // The compound just matched decides how its left neighbour is sought: for "ul > li a", the
        // "li" may be any ancestor of the "a", but the "ul" must be that li's own parent.
        direct = part.child;
        at = at->parent;
    }
    return true;
}

}  // namespace lc
