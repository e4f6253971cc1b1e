// Keyword launch from the find box or the find dialog's edit: "g red fox" opens the internet shortcut whose
// name starts with the keyword in brackets ("[g] Google search"), or ends with it in round brackets as the
// import names a browser's keyword search ("Google search (g)"), with "red fox" as its parameter.
#pragma once

#include "dialogs/find_model.h"
#include "util/text.h"

namespace lc {

// The keyword of a name that starts with a bracketed word without spaces ("[g] Google" gives "g"),
// folded A to Z; empty when the name has none.
Text NameKeyword(TextView name);
// Whether the name carries the keyword, given folded A to Z, in either form: "[g] Google" or "Google (g)".
bool NameCarriesKeyword(TextView name, TextView keyword);

// "keyword rest of the words": false when the text has no keyword followed by a space and a rest
// that is not blank. The rest keeps its inner spaces; spaces around it are dropped.
bool SplitKeywordQuery(TextView text, Text& keyword, Text& rest);

// The first internet shortcut, page by page and top to bottom, whose target holds the parameter
// placeholder and whose name carries the keyword (A to Z folded).
bool FindKeywordShortcut(const CXFindHost& host, TextView keyword, CXFindPanel& panel, CXTreeNode*& node);

// What opening the shortcut with the rest as its parameter launches: every placeholder replaced by
// the percent-encoded rest.
Text KeywordLaunchTarget(const CXTreeNode& node, TextView rest);

// What Enter launches for a search text: the shortcut, the words and the target. False when the
// text has no keyword and rest, or no shortcut carries the keyword.
struct CXKeywordLaunch {
    CXFindPanel panel;
    CXTreeNode* node = nullptr;
    Text words;
    Text target;
};
bool FindKeywordLaunch(const CXFindHost& host, TextView text, CXKeywordLaunch& launch);

// The find list's row of what Enter launches for the search text: the shortcut's row, named
// 'Enter opens: NAME with "WORDS"', its link the address with the words filled in, its node put
// into the results' table. False when Enter launches nothing.
bool KeywordRow(const CXFindHost& host, CXFindResults& results, TextView text, CXFindRow& row);

}  // namespace lc
