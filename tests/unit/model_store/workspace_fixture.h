// A page collection for tests: pages of panels, each panel owning a tree model.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/item.h"
#include "model/page_file.h"
#include "model/tree_model.h"

namespace lc::test {

class FixedMetrics : public CXTextMetrics {
public:
    int FontHeight() const override { return 13; }
    int TextWidth(TextView text) const override { return int(text.size()) * 6; }
};

struct TestPanel {
    Text name;
    Rect rect;
    Colour colour = kWhite;
    std::unique_ptr<CXTreeModel> tree;
};

struct TestPage {
    Text name;
    Colour colour = kWhite;
    std::vector<TestPanel> panels;
};

class TestWorkspace : public CXPageCollection {
public:
    int PageCount() const override { return int(pages.size()); }
    Text PageName(int page) const override { return pages[size_t(page)].name; }
    Colour PageColour(int page) const override { return pages[size_t(page)].colour; }
    int PanelCount(int page) const override { return int(pages[size_t(page)].panels.size()); }
    PanelData Panel(int page, int panel) const override {
        const TestPanel& p = pages[size_t(page)].panels[size_t(panel)];
        return {p.name, p.rect, p.colour, p.tree.get()};
    }
    void AddPage(TextView name, Colour colour) override { pages.push_back({Text(name), colour, {}}); }
    CXTreeModel* AddPanelFromData(const CXArchive& record, TextView name) override {
        TestPanel& panel = NewPanel(name);
        ReadPanelRecord(record, panel.rect, panel.colour);
        return panel.tree.get();
    }
    void DeletePage(int index) override {
        pages.erase(pages.begin() + index);
        ++deletes;
    }
    void SelectPage(int index) override { selected = index; }

    // Building by hand.
    TestPanel& NewPanel(TextView name, Rect rect = {}, Colour colour = kWhite) {
        TestPanel panel{Text(name), rect, colour, std::make_unique<CXTreeModel>(metrics)};
        panel.tree->SetClientRect({0, 0, 300, 400});
        pages.back().panels.push_back(std::move(panel));
        return pages.back().panels.back();
    }
    CXTreeModel& Tree(int page, int panel) { return *pages[size_t(page)].panels[size_t(panel)].tree; }

    // The record stream of every page, for comparing whole workspaces.
    std::vector<Text> PageTexts() const {
        std::vector<Text> texts;
        for (int i = 0; i < PageCount(); ++i) {
            CXArchive archive;
            WritePage(*this, i, archive);
            texts.push_back(archive.text());
        }
        return texts;
    }

    FixedMetrics metrics;
    std::vector<TestPage> pages;
    int selected = -1;
    int deletes = 0;
};

inline CXTreeNode* AddNode(CXTreeModel& tree, CXTreeNode* parent, TextView text,
                           std::unique_ptr<CXObject> item) {
    CXTreeNode* node = tree.InsertNode(parent ? parent : tree.Root(), text, CXTreeModel::kLast);
    tree.BindItem(node, std::move(item));
    return node;
}

// The tree as lines of "level name" in pre-order, hidden nodes included.
inline std::string Outline(const CXTreeModel& tree) {
    std::string out;
    const CXTreeNode* n = tree.Root()->firstChild;
    while (n) {
        out += std::to_string(n->level) + " " + Utf16ToUtf8(n->text) + "\n";
        if (n->firstChild) {
            n = n->firstChild;
            continue;
        }
        while (n && n != tree.Root() && !n->nextSibling) n = n->parent;
        n = (n && n != tree.Root()) ? n->nextSibling : nullptr;
    }
    return out;
}

}  // namespace lc::test
