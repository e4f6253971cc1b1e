/*
 * Gives each kind of workspace change a short fixed phrase; the strings are literals, so the
 * returned pointer stays valid for the whole run and is not to be freed.
 */
#include "model/workspace_change.h"

namespace lc {

const char* ChangeKindName(CXChangeKind kind) {
    switch (kind) {
    case CXChangeKind::kNodesAdded: return "nodes added";
    case CXChangeKind::kNodesRemoved: return "nodes removed";
    case CXChangeKind::kNodeChanged: return "node changed";
    case CXChangeKind::kPanelAdded: return "panel added";
    case CXChangeKind::kPanelRemoved: return "panel removed";
    case CXChangeKind::kPanelMoved: return "panel moved";
    case CXChangeKind::kPanelRect: return "panel rect";
    case CXChangeKind::kPanelName: return "panel name";
    case CXChangeKind::kPanelColour: return "panel colour";
    case CXChangeKind::kPageAdded: return "page added";
    case CXChangeKind::kPageRemoved: return "page removed";
    case CXChangeKind::kPageMoved: return "page moved";
    case CXChangeKind::kPageName: return "page name";
    case CXChangeKind::kPageColour: return "page colour";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new kind; a value outside the enum lands here, never on null.
    return "?";
}

}  // namespace lc
