#include "dialogs/keyword_model.h"

#include "exchange/import_folder.h"
#include "model/item.h"
#include "model/tree_model.h"

namespace lc {

namespace {

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool WebWithPlaceholder(const CXTreeNode& node) {
    return node.ItemTag() == TAG_WEB && node.Payload().find(kParamPlaceholder) != Text::npos;
}

}  // namespace

Text NameKeyword(TextView name) {
    if (name.size() < 3 || name[0] != u'[') return Text();
    const size_t close = name.find(u']');
    // A bracket at index 1 means "[]", which holds no keyword; "[g]" has it at 2.
    if (close == TextView::npos || close < 2) return Text();
    const TextView word = name.substr(1, close - 1);
    for (const char16_t c : word)
        if (IsSpace(c)) return Text();
    return LowerAZ(word);
}

bool NameCarriesKeyword(TextView name, TextView keyword) {
    if (keyword.empty()) return false;
    // Bookmarks brought in from a browser carry theirs at the end, where the import put it.
    return NameKeyword(name) == keyword || LowerAZ(TrailingKeyword(name)) == keyword;
}

bool SplitKeywordQuery(TextView text, Text& keyword, Text& rest) {
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    // A single word such as "fox" ends here; "g" followed only by blanks passes and fails at the
    // restEnd test.
    if (end == start || end >= text.size()) return false;
    size_t restStart = end;
    while (restStart < text.size() && IsSpace(text[restStart])) ++restStart;
    size_t restEnd = text.size();
    while (restEnd > restStart && IsSpace(text[restEnd - 1])) --restEnd;
    if (restEnd == restStart) return false;
    keyword = LowerAZ(text.substr(start, end - start));
    rest.assign(text.substr(restStart, restEnd - restStart));
    return true;
}

bool FindKeywordShortcut(const CXFindHost& host, TextView keyword, CXFindPanel& panel, CXTreeNode*& node) {
    const Text wanted = LowerAZ(keyword);
    if (wanted.empty()) return false;
    const int pages = host.PageCount();
    for (int page = 0; page < pages; ++page) {
        const int panels = host.PanelCount(page);
        for (int i = 0; i < panels; ++i) {
            CXFindPanel p = host.PanelAt(page, i);
            if (!p.tree) continue;
            for (CXTreeNode* top = p.tree->Root()->firstChild; top; top = top->nextSibling) {
                for (CXTreeNode* n = top; n; n = NextInSubtree(n, top)) {
                    if (!WebWithPlaceholder(*n) || !NameCarriesKeyword(NamePart(n->text(), n->flags), wanted))
                        continue;
                    panel = std::move(p);
                    node = n;
                    return true;
                }
            }
        }
    }
    return false;
}

Text KeywordLaunchTarget(const CXTreeNode& node, TextView rest) {
    // Only the rest is encoded, not the stored address around it.
    return WebWithPlaceholder(node) ? ReplaceParam(node.Payload(), PercentEncode(rest)) : Text();
}

bool FindKeywordLaunch(const CXFindHost& host, TextView text, CXKeywordLaunch& launch) {
    Text keyword;
    if (!SplitKeywordQuery(text, keyword, launch.words) ||
        !FindKeywordShortcut(host, keyword, launch.panel, launch.node) || !launch.node)
        return false;
    launch.target = KeywordLaunchTarget(*launch.node, launch.words);
    return true;
}

bool KeywordRow(const CXFindHost& host, CXFindResults& results, TextView text, CXFindRow& row) {
    CXKeywordLaunch launch;
    if (!FindKeywordLaunch(host, text, launch) || !results.AddRow(host, launch.panel, launch.node, row))
        return false;
    row.name = u"Enter opens: " + row.name + u" with \"" + launch.words + u"\"";
    row.link = std::move(launch.target);
    row.keyword = true;
    return true;
}

}  // namespace lc
