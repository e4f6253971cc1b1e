// The inbox, a panel of the first page: links that arrive from outside come in there, newest first,
// and links the find dialog moves for review gather in its group "To review".
#include "model/workspace_commands.h"

#include <algorithm>

namespace lc {
namespace {

// The walk starts at the node itself, so a node counts as within itself; a null node gives false.
bool Within(const CXTreeNode* node, const CXTreeNode* top) {
    for (const CXTreeNode* n = node; n; n = n->parent)
        if (n == top) return true;
    return false;
}

}  // namespace

// Tries places row by row from the top left and takes the first that keeps the gap to every taken
// rectangle, else the one with the lowest cost. A view too small for even one place returns the
// top left corner place, which then reaches past the view.
Rect FreePlaceInView(const std::vector<Rect>& taken, const Rect& view, int width, int height, int step) {
    // A step of zero would keep both scans below from ever advancing.
    step = std::max(step, 1);
    // A gap around the new panel, so that it does not touch its neighbours.
    const int gap = 10;
    constexpr long long kHidesMost = 1LL << 40;
    auto overlap = [](const Rect& a, const Rect& b) {
        // Clamped at zero, since two negative extents would multiply to a positive area; the wide
        // type keeps the product from overflowing an int.
        const long long w = std::max(0, std::min(a.right, b.right) - std::max(a.left, b.left));
        const long long h = std::max(0, std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
        return w * h;
    };
    // The first place that meets nothing; in a full view, the one that covers the least of the others.
    Rect best{view.left + gap, view.top + gap, view.left + gap + width, view.top + gap + height};
    long long bestCovered = -1;
    for (int y = view.top + gap; y + height <= view.bottom; y += step) {
        for (int x = view.left + gap; x + width <= view.right; x += step) {
            const Rect place{x, y, x + width, y + height};
            const Rect padded{x - gap, y - gap, x + width + gap, y + height + gap};
            long long covered = 0;
            for (const Rect& r : taken) {
                // The padded rectangle decides whether a neighbour matters, the bare one how much
                // is covered: a panel lying only in the gap costs 1, so zero means that nothing
                // was met.
                if (!RectsMeet(r, padded)) continue;
                // With a 100 by 100 panel, covering 40 by 100 costs 4001, while 60 by 100 costs
                // 6001 plus kHidesMost, because 12000 exceeds 10000.
                const long long part = overlap(r, place);
                // Hiding most of a panel is worse than covering a larger part of a bigger one.
                covered += 1 + part + (2 * part > overlap(r, r) ? kHidesMost : 0);
            }
            if (covered == 0) return place;
            // Strictly less, so among equal costs the place nearest the top, then the left, stays.
            if (bestCovered < 0 || covered < bestCovered) {
                best = place;
                bestCovered = covered;
            }
        }
    }
    return best;
}

// Turns view coordinates into page coordinates: with a vertical offset of 300, a visible top of 0
// becomes 300.
Rect UnscrolledOnPage(const Rect& visible, const CXDocPage& page) {
    const int dx = page.horizontalOffset, dy = page.verticalOffset;
    return Rect{visible.left + dx, visible.top + dy, visible.right + dx, visible.bottom + dy};
}

// Found by name on the first page alone, so an inbox renamed or sent to another page is no longer
// found, and the next request to make one adds a new panel.
CXDocPanel* CXWorkspaceCommands::Inbox() {
    CXDocPage* page = doc_.Page(0);
    if (!page) return nullptr;
    for (const auto& panel : page->panels)
        if (panel->name == kInboxName) return panel.get();
    return nullptr;
}

CXTreeNode* CXWorkspaceCommands::AddToInbox(EditDialogKind kind, bool folder, const Text& name, const Text& target,
                                            Point viewSize, Colour colour) {
    // Page, panel and link made below fall into one step, so a single undo takes them all back.
    CXUndoStep step(doc_.undo());
    if (doc_.PageCount() == 0) doc_.AppendPage(u"Page", CXWorkspaceDoc::kDefaultPageColour);
    CXDocPanel* inbox = FindOrMakeInbox(Rect{0, 0, viewSize.x, viewSize.y}, colour);
    if (!inbox) return nullptr;
    CXTreeNode* added = ::lc::AddLink(inbox->tree(), nullptr, kind, folder, name, target, true);
    if (!added) return nullptr;
    inbox->tree().SelectOnly(added, true);
    doc_.SelectPage(0);
    return added;
}

// The colour and the visible area matter only when a panel is made; an existing inbox keeps its
// own.
CXDocPanel* CXWorkspaceCommands::Inbox(const Rect& visible, bool make) {
    return make ? FindOrMakeInbox(visible, kInboxColour) : Inbox();
}

CXDocPanel* CXWorkspaceCommands::FindOrMakeInbox(const Rect& visible, Colour colour) {
    if (CXDocPanel* inbox = Inbox()) return inbox;
    CXDocPage* first = doc_.Page(0);
    if (!first) return nullptr;
    std::vector<Rect> taken;
    for (const auto& panel : first->panels) taken.push_back(panel->rect);
    // The grid serves as the search step, but never below 10, which bounds the number of places
    // tried.
    const Rect at = FreePlaceInView(taken, UnscrolledOnPage(visible, *first), kNewPanelWidth, kNewPanelHeight, std::max(doc_.grid(), 10));
    return doc_.AddPanel(0, kInboxName, at, colour);
}

size_t CXWorkspaceCommands::MoveToReview(const std::vector<std::pair<CXDocPanel*, CXTreeNode*>>& links,
                                         const Rect& visible) {
    // The order counts: the node is dereferenced only once its panel is known to be in the
    // document and its tree to hold it.
    const auto live = [this](CXDocPanel* panel, CXTreeNode* node) {
        return panel && doc_.PageOf(panel) >= 0 && TreeHoldsNode(panel->tree(), node) && node->HasItem() &&
               IsShortcutTag(node->ItemTag());
    };
    // Decided before the step opens, so a list without live links creates neither inbox nor group.
    if (std::none_of(links.begin(), links.end(), [&](const auto& l) { return live(l.first, l.second); }))
        return 0;
    CXUndoStep step(doc_.undo());
    CXDocPanel* inbox = Inbox(visible, true);
    if (!inbox) return 0;
    CXTreeModel& tree = inbox->tree();
    CXTreeNode* group = nullptr;
    // Only top-level groups are looked at, and the first match wins.
    for (CXTreeNode* n = tree.Root()->firstChild; n && !group; n = n->nextSibling)
        if (n->ItemTag() == TAG_GRP && tree.GetNodeText(n, TK_NAME) == kReviewGroupName) group = n;
    if (!group) {
        group = tree.InsertNode(tree.Root(), kReviewGroupName, nullptr);
        if (!group) return 0;
        tree.BindItem(group, std::make_unique<CXObjGroup>());
        tree.Expand(group, true);
    }
    // Counts the links moved in their own right, not those carried along beneath another.
    size_t moved = 0;
    for (const auto& [panel, node] : links) {
        // Checked one by one: a link moved before may have carried another with it.
        if (!live(panel, node) || (panel == inbox && Within(node, group))) continue;
        // The move is a copy through archive text, so the link arrives as a new node and pointers
        // to the old one end with the deletion.
        CXArchive written;
        panel->tree().WriteSubtree(written, node, node->level, true);
        CXArchive records;
        records.SetText(written.text());
        records.LoadText();
        // The original is deleted only after its copy is in; a failed insert leaves the link where
        // it was.
        if (!tree.InsertFromData(records, group, CXTreeModel::kLast, 0)) continue;
        panel->tree().DeleteNode(node);
        ++moved;
    }
    if (moved > 0) tree.ClearSelection();
    return moved;
}

}  // namespace lc
