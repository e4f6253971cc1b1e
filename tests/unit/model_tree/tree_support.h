// Fixed metrics, a scroll bar over the bar's own arithmetic, and small builders for tree tests.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/archive.h"
#include "model/item.h"
#include "model/scroll_model.h"
#include "model/tree_model.h"

namespace lc::test {

// h0 = 13; every character 6 pixels wide unless a width is given for the whole text.
class FixedMetrics : public CXTextMetrics {
public:
    int FontHeight() const override { return 13; }
    int TextWidth(TextView text) const override {
        auto it = widths.find(Text(text));
        return it != widths.end() ? it->second : int(text.size()) * 6;
    }
    std::map<Text, int> widths;
};

class ModelBar : public CXTreeScrollBar {
public:
    bool IsShown() const override { return shown; }
    void Show(const Rect& r, int range, int visible, int step) override {
        where = r;
        bar.SetRange(range, visible, step);
        shown = true;
    }
    void Hide() override { shown = false; }
    void SetTotal(int range) override {
        bar.SetTotal(range);
        ++totals;
    }
    int Pos() const override { return bar.position; }
    int MaxPos() const override { return bar.maxPos; }
    void SetPos(int pos) override { bar.SetPos(pos); }

    CXScrollModel bar;
    Rect where;
    bool shown = false;
    int totals = 0;  // how often the range was recounted
};

class RecordingOwner : public CXTreeOwner {
public:
    void OnNodeDeleting(CXTreeNode* node) override { deleted.push_back(node); }
    void OnRowHeightChanged(CXTreeNode* node) override { heightChanged.push_back(node); }
    void OnEditCancelled() override { ++editCancelled; }
    std::vector<CXTreeNode*> deleted;
    std::vector<CXTreeNode*> heightChanged;
    int editCancelled = 0;
};

// A tree 300 x 170 (ten standard rows) with a bar and an owner.
struct TreeFixture {
    explicit TreeFixture(int width = 300, int height = 170) { tree.SetClientRect(Rect{0, 0, width, height}); }
    CXTreeNode* Group(CXTreeNode* parent, const char16_t* name) {
        CXTreeNode* n = tree.AppendNode(parent, name);
        tree.BindItem(n, std::make_unique<CXObjGroup>());
        return n;
    }
    CXTreeNode* Group(const char16_t* name) { return Group(tree.Root(), name); }
    CXTreeNode* Web(CXTreeNode* parent, const char16_t* name, const char16_t* target) {
        CXTreeNode* n = tree.AppendNode(parent, name);
        tree.BindItem(n, std::make_unique<CXObjWeb>(Text(target)));
        return n;
    }
    CXTreeNode* File(CXTreeNode* parent, const char16_t* name, const char16_t* target) {
        CXTreeNode* n = tree.AppendNode(parent, name);
        tree.BindItem(n, std::make_unique<CXObjFile>(Text(target)));
        return n;
    }
    CXTreeNode* Note(CXTreeNode* parent, const char16_t* name, int size, const char16_t* body = u"") {
        CXTreeNode* n = tree.AppendNode(parent, name);
        tree.BindItem(n, std::make_unique<CXObjText>(size, Text(body)));
        return n;
    }
    // Rows from the first one down, as their node texts.
    std::vector<Text> Rows() const {
        std::vector<Text> out;
        for (CXTreeNode* r = tree.FirstRow(); r; r = tree.NextRow(r)) out.push_back(r->text());
        return out;
    }
    std::vector<Text> Selected() const {
        std::vector<Text> out;
        for (CXTreeNode* r = tree.FirstRow(); r; r = tree.NextRow(r))
            if (r->IsSelected()) out.push_back(r->text());
        return out;
    }

    FixedMetrics metrics;
    ModelBar bar;
    RecordingOwner owner;
    CXTreeModel tree{metrics, &bar, &owner};
};

// The records of a text written with CR LF line breaks, given here with "|" for each line break.
inline void LoadRecords(CXArchive& archive, std::u16string_view lines) {
    Text text;
    for (char16_t c : lines) {
        if (c == u'|')
            text += u"\r\n";
        else
            text.push_back(c);
    }
    archive.SetText(text);
    archive.LoadText();
}

// The written record text with "|" for each CR LF.
inline Text Lines(const CXArchive& archive) {
    Text out;
    const Text& t = archive.text();
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') {
            out.push_back(u'|');
            ++i;
        } else {
            out.push_back(t[i]);
        }
    }
    return out;
}

}  // namespace lc::test
