// A page collection held in memory, for the commands that load, write and restore page files.
#pragma once

#include <memory>
#include <vector>

#include "model/page_file.h"
#include "model/tree_geometry.h"
#include "model/tree_model.h"

namespace lc {

class MemoryPages : public CXPageCollection {
public:
    int PageCount() const override { return int(pages_.size()); }
    Text PageName(int page) const override { return pages_[size_t(page)].name; }
    Colour PageColour(int page) const override { return pages_[size_t(page)].colour; }
    int PanelCount(int page) const override { return int(pages_[size_t(page)].panels.size()); }
    PanelData Panel(int page, int panel) const override;

    void AddPage(TextView name, Colour colour) override;
    CXTreeModel* AddPanelFromData(const CXArchive& record, TextView name) override;
    void DeletePage(int index) override { pages_.erase(pages_.begin() + index); }
    void SelectPage(int) override {}

private:
    // Rows are never drawn here: any fixed measure will do.
    class Metrics : public CXTextMetrics {
    public:
        int FontHeight() const override { return 13; }
        int TextWidth(TextView text) const override { return int(text.size()) * 7; }
    };
    struct PanelEntry {
        Text name;
        Rect rect;
        Colour colour = kWhite;
        std::unique_ptr<CXTreeModel> tree;
    };
    struct Page {
        Text name;
        Colour colour = kWhite;
        std::vector<PanelEntry> panels;
    };

    Metrics metrics_;
    std::vector<Page> pages_;
};

}  // namespace lc
