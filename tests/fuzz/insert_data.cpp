// Inserting dropped records over any text: no crash, a consistent tree, and the records the tree
// writes insert back into the same text.
#include <cstdint>
#include <string_view>

#include "model/archive.h"
#include "model/item.h"
#include "model/tree_model.h"

namespace {

class Metrics : public lc::CXTextMetrics {
public:
    int FontHeight() const override { return 13; }
    int TextWidth(lc::TextView text) const override { return int(text.size()) * 6; }
};

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Links, levels and the tree's count of its nodes agree with each other.
void CheckTree(const lc::CXTreeModel& tree) {
    size_t count = 0;
    const lc::CXTreeNode* root = tree.Root();
    for (const lc::CXTreeNode* t = root->firstChild; t; t = t->nextSibling) {
        for (const lc::CXTreeNode* n = t; n; n = lc::NextInSubtree(n, t)) {
            ++count;
            Check(n->level == uint16_t(n->parent->level + 1));
            Check(n->prevSibling ? n->prevSibling->nextSibling == n : n->parent->firstChild == n);
            Check(n->nextSibling ? n->nextSibling->prevSibling == n : n->parent->lastChild == n);
        }
    }
    size_t listed = 0;
    for (const lc::CXTreeNode* n : tree.AllNodes()) listed += tree.HoldsNode(n) ? 1 : 0;
    Check(count == tree.NodeCount() && listed == count);
}

lc::Text WriteAll(const lc::CXTreeModel& tree) {
    lc::CXArchive out;
    tree.WriteAll(out, 0, true);
    return out.text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lc::CXArchive records;
    records.SetText(lc::TextFromFileBytes(bytes));
    records.LoadText();

    Metrics metrics;
    lc::CXTreeModel tree(metrics);
    tree.SetClientRect(lc::Rect{0, 0, 300, 200});
    lc::CXTreeNode* first = tree.AppendNode(tree.Root(), u"first");
    tree.BindItem(first, std::make_unique<lc::CXObjGroup>());
    tree.AppendNode(tree.Root(), u"last");
    tree.InsertFromData(records, tree.Root(), first, int(size % 2));
    CheckTree(tree);

    const lc::Text written = WriteAll(tree);
    lc::CXArchive again;
    again.SetText(written);
    again.LoadText();
    lc::CXTreeModel copy(metrics);
    Check(copy.InsertFromData(again, copy.Root(), lc::CXTreeModel::kLast, 0));
    Check(WriteAll(copy) == written);

    // The same records dropped into a row of what was inserted, then the view over it all.
    tree.Expand(tree.Root()->firstChild, true);
    if (tree.DragOver(lc::Point{61, 12})) tree.DropRecords(records);
    CheckTree(tree);
    tree.ApplyFilter(u"e");
    tree.OnNavigationKey(lc::KEY_END);
    tree.HitTest(lc::Point{30, 40});
    tree.DeleteVisible(tree.Root()->firstChild);
    tree.ApplyFilter(u"");
    CheckTree(tree);
    return 0;
}
