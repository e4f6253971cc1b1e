// Matching a node's search text against a text, with only the letters A to Z folded.
#pragma once

#include "model/tree_node.h"
#include "util/text.h"

namespace lc {

// True when the haystack, folded A to Z, contains the needle, which must already be folded.
bool ContainsFoldedAZ(TextView haystack, TextView foldedNeedle);

// One search: the folded text and a buffer reused for every node's search text.
class CXSearchText {
public:
    explicit CXSearchText(Text foldedNeedle)
        : needle_(std::move(foldedNeedle)),
          lineBreakInNeedle_(needle_.find_first_of(u"\r\n") != Text::npos) {}
    bool Matches(const CXTreeNode* node);

private:
    Text needle_;
    bool lineBreakInNeedle_;
    Text buffer_;
    Text name_, payload_;
};

}  // namespace lc
