// What the document tells its listeners of each change: which page, panel and nodes, and of what
// kind. Every operation of the document that changes what is saved reports one record (or a few)
// as it happens; the undo history, the modified flag, the find results and the views listen.
#pragma once

#include <cstdint>

namespace lc {

class CXDocPanel;
class CXTreeNode;

enum class CXChangeKind : uint8_t {
    kNodesAdded,    // node: the top of the subtree that came
    kNodesRemoved,  // node: the top of the subtree that went (unlinked; kept or freed after)
    kNodeChanged,   // node: its text, target, parameter, note body or note size
    kPanelAdded,
    kPanelRemoved,
    kPanelMoved,  // to another page; page: the page it went to
    kPanelRect,
    kPanelName,
    kPanelColour,
    kPageAdded,
    kPageRemoved,  // page: where it was
    kPageMoved,    // page: where it is now
    kPageName,
    kPageColour,
};

struct CXChange {
    CXChangeKind kind;
    int page = -1;  // the page's index, for a removed page where it was
    const CXDocPanel* panel = nullptr;
    const CXTreeNode* node = nullptr;
};

const char* ChangeKindName(CXChangeKind kind);

}  // namespace lc
