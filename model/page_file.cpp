#include "model/page_file.h"

#include <vector>

#include "model/item.h"
#include "model/tree_doc.h"
#include "util/parallel.h"

namespace lc {

void ReadPanelRecord(const CXArchive& record, Rect& rect, Colour& colour) {
    if (ParseRect(record.Value(KEY_POS, TextView()), rect) < 0) rect = kDefaultPanelRect;
    colour = record.ItemColour();
}

void WritePage(const CXPageSource& pages, int index, CXArchive& archive) {
    const int panels = pages.PanelCount(index);
    // The text is sized once: a large page is not copied again and again as it grows.
    size_t estimate = 64;
    for (int i = 0; i < panels; ++i) {
        const PanelData panel = pages.Panel(index, i);
        estimate += 64 + panel.name.size() + (panel.tree ? panel.tree->RecordTextEstimate() : 0);
    }
    archive.text().reserve(archive.text().size() + estimate);
    archive.WriteRecord(KEY_PAG, pages.PageName(index));
    archive.WriteColour(pages.PageColour(index));
    for (int i = 0; i < panels; ++i) {
        const PanelData panel = pages.Panel(index, i);
        archive.WriteRecord(TAG_WND, panel.name);
        archive.WriteRect(panel.rect);
        archive.WriteColour(panel.colour);
        if (panel.tree) panel.tree->WriteAll(archive, 0, true);
    }
}

std::vector<Text> WriteEveryPage(const CXPageSource& pages) {
    std::vector<Text> texts(size_t(pages.PageCount()));
    RunInParallel(texts.size(), [&](size_t i) {
        CXArchive archive;
        WritePage(pages, int(i), archive);
        texts[i] = std::move(archive.text());
    });
    return texts;
}

namespace {

// Inserts the item records of one panel. The layout waits until the panel is complete, so loading
// stays linear in the number of records.
class PanelLoader {
public:
    void Start(CXTreeDoc* tree) {
        Finish();
        tree_ = tree;
        if (!tree_) return;
        tree_->BeginUpdate();
        parents_.assign(1, tree_->Root());
        previousParent_ = tree_->Root();
    }

    void Finish() {
        if (tree_) tree_->EndUpdate();
        tree_ = nullptr;
    }

    bool Active() const { return tree_ != nullptr; }
    int movedUp() const { return movedUp_; }

    void Add(TypeTag tag, int level, TextView name, const CXArchive& record) {
        const size_t depth = size_t(level);
        // A level deeper than the open groups makes the item a sibling of the previous one.
        CXTreeNode* parent = depth < parents_.size() ? parents_[depth] : previousParent_;
        CXTreeNode* node = tree_->InsertItem(parent, name, tag, record, CXTreeDoc::kLast);
        if (!node && parent->parent) {
            // The parent takes no more levels: the item joins it as a sibling at the deepest one.
            node = tree_->InsertItem(parent->parent, name, tag, record, CXTreeDoc::kLast);
            if (node) ++movedUp_;
        }
        if (!node) return;
        previousParent_ = node->parent;
        // The node opens the level below its own. Deeper entries belong to earlier groups and are
        // dropped, so that a later skipped level cannot reach into them; the root stays entry 0
        // even when a panel's first item comes with a level above 0.
        parents_.resize(size_t(node->level) + 1);
        parents_.push_back(node);
    }

private:
    CXTreeDoc* tree_ = nullptr;
    std::vector<CXTreeNode*> parents_;
    CXTreeNode* previousParent_ = nullptr;
    int movedUp_ = 0;
};

}  // namespace

int ReadPage(CXArchive& archive, CXPageBuilder& pages) {
    archive.Reset();
    pages.AddPage(archive.Value(KEY_PAG, u"noname"), archive.ItemColour());

    PanelLoader loader;
    TypeTag tag;
    int level;
    TextView name;
    while (archive.NextItem(tag, level, name)) {
        if (tag == TAG_WND) {
            loader.Start(pages.AddPanelFromData(archive, name));
        } else if (level >= 0 && loader.Active()) {
            loader.Add(tag, level, name, archive);
        }
    }
    loader.Finish();
    return loader.movedUp();
}

bool SavePage(const CXPageSource& pages, int index, const Text& path) {
    CXArchive archive;
    WritePage(pages, index, archive);
    return WriteTextFile(path, archive.text());
}

namespace {

bool IsPageKey(TypeTag key) {
    return IsItemRecordKey(key) || key == KEY_PAG || key == KEY_COL || key == KEY_POS || key == KEY_SIZ;
}

}  // namespace

bool ReadPageFile(const Text& path, CXArchive& archive) {
    if (!ReadTextFile(path, archive.text())) return false;
    archive.LoadText();
    // Every page the program writes starts with its "pag" record. A file without one record of a
    // page (another encoding, random bytes) is no page: it counts as not loaded and is kept,
    // rather than read as an empty page that the next save writes over it.
    for (size_t i = 0; i < archive.EntryCount(); ++i)
        if (IsPageKey(archive.EntryAt(i).key)) return true;
    return false;
}

bool LoadPage(CXPageBuilder& pages, const Text& path, int* movedUp) {
    CXArchive archive;
    if (!ReadPageFile(path, archive)) return false;
    const int moved = ReadPage(archive, pages);
    if (movedUp) *movedUp += moved;
    return true;
}

}  // namespace lc
