// What a drag offers and what a drop hands over, as plain values: the platform's drag and drop
// fills them in, the model turns them into item records.
#pragma once

#include <string>
#include <vector>

#include "util/text.h"

namespace lc {

// What a drag offers, decided when it enters a window.
enum DragKind : int {
    DK_NONE = 0,
    DK_FILES = 1,
    DK_OWN = 2,   // the "XLinkcellar" format
    DK_ANSI = 3,  // 8-bit text: recognised, but gives nothing to insert
    DK_TEXT = 4,  // UTF-16 text
};

struct DropData {
    int kind = DK_NONE;
    std::string ownBytes;     // DK_OWN: the block of UTF-16LE text as it came
    std::vector<Text> files;  // DK_FILES: full paths
    Text text;                // DK_TEXT
};

}  // namespace lc
