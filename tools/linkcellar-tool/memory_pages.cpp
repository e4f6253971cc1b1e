/*
 * Keeps pages and their panels in memory; a panel goes to the page added last, so AddPage must
 * come first, and with no page AddPanelFromData returns null.
 */
#include "tools/linkcellar-tool/memory_pages.h"

namespace lc {

PanelData MemoryPages::Panel(int page, int panel) const {
    const PanelEntry& p = pages_[size_t(page)].panels[size_t(panel)];
    return {p.name, p.rect, p.colour, p.tree.get()};
}

void MemoryPages::AddPage(TextView name, Colour colour) {
    pages_.push_back({Text(name), colour, {}});
}

CXTreeModel* MemoryPages::AddPanelFromData(const CXArchive& record, TextView name) {
    if (pages_.empty()) return nullptr;
    PanelEntry panel;
    panel.name = Text(name);
    ReadPanelRecord(record, panel.rect, panel.colour);
    panel.tree = std::make_unique<CXTreeModel>(metrics_);
    pages_.back().panels.push_back(std::move(panel));
    // The panel owns the tree, which lives on the heap, so this pointer survives growth of the
    // vectors and ends with its page.
    return pages_.back().panels.back().tree.get();
}

}  // namespace lc
