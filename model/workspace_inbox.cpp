// Links that arrive from outside go to the inbox, a panel of the first page, newest first.
#include "model/workspace_commands.h"

#include <algorithm>

namespace lc {

Rect FreePlaceInView(const std::vector<Rect>& taken, const Rect& view, int width, int height, int step) {
    step = std::max(step, 1);
    // A gap around the new panel, so that it does not touch its neighbours.
    const int gap = 10;
    constexpr long long kHidesMost = 1LL << 40;
    auto overlap = [](const Rect& a, const Rect& b) {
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
                if (!RectsMeet(r, padded)) continue;
                const long long part = overlap(r, place);
                // Hiding most of a panel is worse than covering a larger part of a bigger one.
                covered += 1 + part + (2 * part > overlap(r, r) ? kHidesMost : 0);
            }
            if (covered == 0) return place;
            if (bestCovered < 0 || covered < bestCovered) {
                best = place;
                bestCovered = covered;
            }
        }
    }
    return best;
}

CXDocPanel* CXWorkspaceCommands::Inbox() {
    CXDocPage* page = doc_.Page(0);
    if (!page) return nullptr;
    for (const auto& panel : page->panels)
        if (panel->name == kInboxName) return panel.get();
    return nullptr;
}

CXTreeNode* CXWorkspaceCommands::AddToInbox(EditDialogKind kind, bool folder, const Text& name, const Text& target,
                                            Point viewSize, Colour colour) {
    CXUndoStep step(doc_.undo());
    if (doc_.PageCount() == 0) doc_.AppendPage(u"Page", CXWorkspaceDoc::kDefaultPageColour);
    CXDocPanel* inbox = Inbox();
    if (!inbox) {
        const CXDocPage& page = *doc_.Page(0);
        std::vector<Rect> taken;
        for (const auto& panel : page.panels) taken.push_back(panel->rect);
        const Rect view{page.horizontalOffset, page.verticalOffset, page.horizontalOffset + viewSize.x,
                        page.verticalOffset + viewSize.y};
        const Rect place =
            FreePlaceInView(taken, view, kNewPanelWidth, kNewPanelHeight, std::max(doc_.grid(), 10));
        inbox = doc_.AddPanel(0, kInboxName, place, colour);
        if (!inbox) return nullptr;
    }
    CXTreeNode* added = ::lc::AddLink(inbox->tree(), nullptr, kind, folder, name, target, true);
    if (!added) return nullptr;
    inbox->tree().SelectOnly(added, true);
    doc_.SelectPage(0);
    return added;
}

}  // namespace lc
