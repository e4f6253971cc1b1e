// The workspace document as the tests build and compare it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/item.h"
#include "model/page_file.h"
#include "model/tree_model.h"
#include "model/workspace_doc.h"

namespace lc::test {

class FixedMetrics : public CXTextMetrics {
public:
    int FontHeight() const override { return 13; }
    int TextWidth(TextView text) const override { return int(text.size()) * 6; }
};

// The workspace document, counting what a restore does to it.
class TestWorkspace : public CXWorkspaceDoc {
public:
    void DeletePage(int index) override {
        CXWorkspaceDoc::DeletePage(index);
        ++deletes;
    }
    void SelectPage(int index) override {
        CXWorkspaceDoc::SelectPage(index);
        selected = index;
    }

    // A panel on the last page, its tree laid out as a 300 x 400 window would show it.
    CXDocPanel& NewPanel(TextView name, Rect rect = {}, Colour colour = kWhite) {
        CXDocPanel& panel = *AddPanel(PageCount() - 1, Text(name), rect, colour);
        panel.tree().SetClientRect({0, 0, 300, 400});
        return panel;
    }
    CXTreeModel& Tree(int page, int panel) { return Page(page)->panels[size_t(panel)]->tree(); }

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
        out += std::to_string(n->level) + " " + Utf16ToUtf8(n->text()) + "\n";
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
