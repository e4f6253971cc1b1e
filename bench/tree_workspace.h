// A large workspace held in tree models, as the benchmarks of find and filter use it: panels of
// realistic names and addresses (mostly internet shortcuts, some with a parameter, files, folders,
// a few notes) and groups up to three levels deep, from a fixed seed.
#pragma once

#include <memory>
#include <vector>

#include "bench/generator.h"
#include "dialogs/find_model.h"
#include "model/item.h"
#include "model/tree_model.h"

namespace lc::bench {

class Metrics : public CXTextMetrics {
public:
    int FontHeight() const override { return 13; }
    int TextWidth(TextView text) const override { return int(text.size()) * 6; }
};

inline Text Word(Random& r) {
    return Widen(Capitalised(RandomWord(r)));
}

inline Text Name(Random& r) {
    Text name = Word(r);
    for (int extra = r.Below(3); extra > 0; --extra) name += u" " + Word(r);
    return name;
}

inline Text Address(Random& r) {
    Text a = u"https://www." + LowerAZ(Word(r)) + LowerAZ(Word(r)) + u"." + Widen(kTlds[r.Below(6)]) + u"/";
    for (int parts = 1 + r.Below(3); parts > 0; --parts) a += LowerAZ(Word(r)) + u"/";
    if (r.Below(4) == 0) a += u"index.php?id=" + FromInt(r.Below(100000));
    return a;
}

// Fills one panel's tree with `count` items: mostly internet shortcuts (some taking a parameter),
// files, folders, a few notes, and groups up to three levels deep.
inline void FillPanel(CXTreeModel& tree, Random& r, int count) {
    tree.BeginUpdate();
    std::vector<CXTreeNode*> parents{tree.Root()};
    for (int i = 0; i < count; ++i) {
        // Climb out of a group now and then, so groups hold a handful of items each.
        while (parents.size() > 1 && r.Below(8) == 0) parents.pop_back();
        CXTreeNode* node = tree.AppendNode(parents.back(), Name(r));
        const int kind = r.Below(100);
        if (kind < 12 && parents.size() < 4) {
            tree.BindItem(node, std::make_unique<CXObjGroup>());
            parents.push_back(node);
        } else if (kind < 17) {
            tree.BindItem(node, std::make_unique<CXObjText>(40, u"Remember the " + Word(r)));
        } else if (kind < 27) {
            tree.BindItem(node,
                          std::make_unique<CXObjFile>(u"C:\\Users\\me\\Documents\\" + Word(r) + u".pdf"));
        } else if (kind < 32) {
            tree.BindItem(node, std::make_unique<CXObjFolder>(u"D:\\" + Word(r) + u"\\" + Word(r) + u"\\"));
        } else if (kind < 37) {
            tree.SetText(node, node->text() + u"\t" + LowerAZ(Word(r)));
            tree.BindItem(node, std::make_unique<CXObjWeb>(Address(r) + u"search?q=$param$"));
        } else {
            tree.BindItem(node, std::make_unique<CXObjWeb>(Address(r)));
        }
    }
    tree.EndUpdate();
}

// `panels` trees of `items` items each (20 pages x 20 panels x 500 items: 200,000 items).
inline std::vector<std::unique_ptr<CXTreeModel>> MakeTrees(const CXTextMetrics& metrics, int panels, int items,
                                                           uint64_t seed = 20240501) {
    Random r(seed);
    std::vector<std::unique_ptr<CXTreeModel>> trees;
    for (int i = 0; i < panels; ++i) {
        trees.push_back(std::make_unique<CXTreeModel>(metrics));
        trees.back()->SetClientRect(Rect{0, 0, 300, 400});
        FillPanel(*trees.back(), r, items);
    }
    return trees;
}

// Every tree's own search for the text, one tree after another: the search alone, the reference
// of the find benchmarks.
inline void FindInEveryTree(const std::vector<std::unique_ptr<CXTreeModel>>& trees, TextView text,
                            std::vector<CXTreeNode*>& found) {
    found.clear();
    for (const auto& tree : trees) tree->FindNodes(text, found);
}

// The same workspace as the find dialog sees it: `pages` pages of `panels` panels each.
struct FindWorkspace : CXFindHost {
    FindWorkspace(int pages, int panels, int items)
        : pages(pages), panels(panels), trees(MakeTrees(metrics, pages * panels, items)) {}
    int PageCount() const override { return pages; }
    Text PageText(int page) const override { return u"Page " + FromInt(page + 1); }
    int PanelCount(int) const override { return panels; }
    CXFindPanel PanelAt(int page, int index) const override {
        CXTreeModel* tree = trees[size_t(page * panels + index)].get();
        return {nullptr, u"Panel " + FromInt(index + 1), tree};
    }
    void OpenNode(const CXFindPanel&, CXTreeNode*) override {}
    void SelectPage(int) override {}
    void RevealNode(const CXFindPanel&, CXTreeNode*) override {}

    int pages, panels;
    Metrics metrics;
    std::vector<std::unique_ptr<CXTreeModel>> trees;
};

}  // namespace lc::bench
