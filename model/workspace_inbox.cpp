// The inbox on the first page and the links moved there for review.
#include <algorithm>

#include "model/workspace_commands.h"

namespace lc {
namespace {

// The first place of a panel of that size inside `area`, on a grid of `step`, that meets none of
// the page's panels; the area's top left when there is none.
Rect FreePlace(const CXDocPage& page, const Rect& area, int width, int height, int step) {
    for (int y = area.top; y + height <= area.bottom; y += step)
        for (int x = area.left; x + width <= area.right; x += step) {
            const Rect r{x, y, x + width, y + height};
            const bool free = std::none_of(page.panels.begin(), page.panels.end(),
                                           [&](const auto& panel) { return RectsMeet(panel->rect, r); });
            if (free) return r;
        }
    return Rect{area.left, area.top, area.left + width, area.top + height};
}

bool Within(const CXTreeNode* node, const CXTreeNode* top) {
    for (const CXTreeNode* n = node; n; n = n->parent)
        if (n == top) return true;
    return false;
}

}  // namespace

CXDocPanel* CXWorkspaceCommands::Inbox(const Rect& visible, bool make) {
    CXDocPage* first = doc_.Page(0);
    if (!first) return nullptr;
    for (const auto& panel : first->panels)
        if (panel->name == kInboxName) return panel.get();
    if (!make) return nullptr;
    // The document keeps panels as if the page were not scrolled.
    const int dx = first->horizontalOffset, dy = first->verticalOffset;
    const Rect area{visible.left + dx, visible.top + dy, visible.right + dx, visible.bottom + dy};
    const int step = doc_.grid() >= 1 ? std::max(doc_.grid(), 10) : 15;
    const Rect at = FreePlace(*first, area, kNewPanelWidth, kNewPanelHeight, step);
    return doc_.AddPanel(0, kInboxName, at, kInboxColour);
}

size_t CXWorkspaceCommands::MoveToReview(const std::vector<std::pair<CXDocPanel*, CXTreeNode*>>& links,
                                         const Rect& visible) {
    const auto live = [this](CXDocPanel* panel, CXTreeNode* node) {
        return panel && doc_.PageOf(panel) >= 0 && TreeHoldsNode(panel->tree(), node) && node->HasItem() &&
               IsShortcutTag(node->ItemTag());
    };
    if (std::none_of(links.begin(), links.end(), [&](const auto& l) { return live(l.first, l.second); }))
        return 0;
    CXUndoStep step(doc_.undo());
    bool made = Inbox(visible, false) == nullptr;
    CXDocPanel* inbox = Inbox(visible, true);
    if (!inbox) return 0;
    CXTreeModel& tree = inbox->tree();
    CXTreeNode* group = nullptr;
    for (CXTreeNode* n = tree.Root()->firstChild; n && !group; n = n->nextSibling)
        if (n->ItemTag() == TAG_GRP && tree.GetNodeText(n, TK_NAME) == kReviewGroupName) group = n;
    if (!group) {
        group = tree.InsertNode(tree.Root(), kReviewGroupName, nullptr);
        if (!group) {
            if (made) doc_.Changed();
            return 0;
        }
        tree.BindItem(group, std::make_unique<CXObjGroup>());
        tree.Expand(group, true);
        made = true;
    }
    size_t moved = 0;
    for (const auto& [panel, node] : links) {
        // Checked one by one: a link moved before may have carried another with it.
        if (!live(panel, node) || (panel == inbox && Within(node, group))) continue;
        CXArchive written;
        panel->tree().WriteSubtree(written, node, node->level, true);
        CXArchive records;
        records.SetText(written.text());
        records.LoadText();
        if (!tree.InsertFromData(records, group, CXTreeModel::kLast, 0)) continue;
        panel->tree().DeleteNode(node);
        ++moved;
    }
    if (moved > 0) tree.ClearSelection();
    if (moved > 0 || made) doc_.Changed();
    return moved;
}

}  // namespace lc
