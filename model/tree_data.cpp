// The record text the tree writes for saving and dragging, and the insertion of dropped records.
#include "model/archive.h"
#include "model/item.h"
#include "model/tree_model.h"

namespace lc {

namespace {

// The texts of each node are copied out of the tree's store into these, reused for every node
// written: a page is written without a heap block per node (pages are written on several threads
// at once, where every allocation can mean waiting for the heap).
struct WriteBuffers {
    Text text, payload;
};

void WriteNodes(CXArchive& writer, const CXTreeNode* top, int baseLevel, bool withHidden,
                WriteBuffers& buffers) {
    for (const CXTreeNode* n = top; n; n = NextInSubtree(n, top)) {
        if (!withHidden && n->IsHidden()) continue;
        buffers.text.clear();
        n->AppendText(buffers.text);
        // A node that carries no usable item is written as a group, so that its children keep
        // their levels.
        const TypeTag tag = n->ItemTag();
        writer.WriteItemRecord(buffers.text, tag ? tag : TAG_GRP, int(n->level) - baseLevel);
        buffers.payload.clear();
        n->AppendPayload(buffers.payload);
        WriteItemKeys(writer, tag, n->NoteSize(), buffers.payload);
    }
}

}  // namespace

void CXTreeDoc::WriteSubtree(CXArchive& writer, const CXTreeNode* node, int baseLevel,
                               bool withHidden) const {
    if (!node || node == &root_) return;
    WriteBuffers buffers;
    WriteNodes(writer, node, baseLevel, withHidden, buffers);
}

void CXTreeDoc::WriteAll(CXArchive& writer, int baseLevel, bool withHidden) const {
    WriteBuffers buffers;
    for (const CXTreeNode* t = root_.firstChild; t; t = t->nextSibling)
        WriteNodes(writer, t, baseLevel, withHidden, buffers);
}

size_t CXTreeDoc::RecordTextEstimate() const {
    // A record's line end, tag, "=", level and comma, and its block's line end: 11 characters.
    size_t chars = 0;
    for (const CXTreeNode* n : AllNodes()) chars += n->TextSize() + n->PayloadSize() + 11;
    return chars;
}

void CXTreeModel::WriteSelection(CXArchive& writer) const {
    std::vector<CXTreeNode*> tops;
    GetSelectedTops(tops);
    for (const CXTreeNode* t : tops) WriteSubtree(writer, t, t->level, false);
}

void CXTreeDoc::WriteWholePanel(CXArchive& writer, const CXObjWindow& panel) const {
    writer.WriteItem(panel.name, panel, 0);
    WriteAll(writer, -1, true);
}

void CXTreeModel::MarkDragged(bool wholeTree) {
    if (wholeTree) {
        root_.SetFlag(NF_DRAGGED, true);
        for (CXTreeNode* n : AllNodes()) n->SetFlag(NF_DRAGGED, true);
    } else {
        std::vector<CXTreeNode*> tops;
        GetSelectedTops(tops);
        for (CXTreeNode* n : tops) n->SetFlag(NF_DRAGGED, true);
    }
    Redraw();
}

void CXTreeModel::ClearDraggedMarks() {
    root_.SetFlag(NF_DRAGGED, false);
    for (CXTreeNode* n : AllNodes()) n->SetFlag(NF_DRAGGED, false);
    Redraw();
}

bool CXTreeDoc::CanInsertWhole(CXArchive& records, const CXTreeNode* parent, int unwrap) const {
    if (!parent) parent = &root_;
    // Open parents as InsertFromData keeps them: entry k lies at the parent's level + k.
    const long long parentLevel = parent == &root_ ? -1 : (long long)parent->level;
    size_t open = 1;
    records.Reset();
    TypeTag tag = 0;
    int level = 0;
    TextView name;
    bool whole = true;
    while (whole && records.NextItem(tag, level, name)) {
        if (level < 0) {  // an item record without its level
            whole = false;
            break;
        }
        const long long index = (long long)level - unwrap;
        if (index < 0) continue;
        if (index >= (long long)open || parentLevel + index >= (long long)kMaxNodeLevel) {
            whole = false;
            break;
        }
        open = size_t(index) + 2;
    }
    records.Reset();
    return whole;
}

bool CXTreeModel::InsertFromData(CXArchive& records, CXTreeNode* parent, CXTreeNode* position, int unwrap) {
    if (!parent) parent = &root_;
    if (!CanInsertWhole(records, parent, unwrap)) return false;
    std::vector<CXTreeNode*> open{parent};
    CXTreeNode* p0 = position;
    CXTreeNode* previousParent = parent;
    bool first = true;
    bool complete = true;
    BeginUpdate();
    records.Reset();
    TypeTag tag = 0;
    int level = 0;
    TextView name;
    while (records.NextItem(tag, level, name)) {
        const long long index = (long long)level - unwrap;
        if (index < 0) continue;
        const bool opened = index < (long long)open.size();
        CXTreeNode* at = opened ? open[size_t(index)] : previousParent;
        previousParent = at;
        CXTreeNode* node = InsertItem(at, name, tag, records, index == 0 ? p0 : kLast);
        if (!node) {  // nested deeper than a level can count
            complete = false;
            break;
        }
        const Text cleaned = CleanName(name, node->Has(NF_PARAM));
        if (cleaned != name) SetText(node, cleaned);
        if (first) {
            if (at == &root_ || at->IsExpanded())
                SelectOnly(node, false);
            else
                node->SetFlag(NF_SELECTED, true);
            first = false;
        } else if (index == 0) {
            node->SetFlag(NF_SELECTED, true);
        }
        if (index == 0) p0 = node;
        if (!opened) {  // jumped more than one level down: stop after this record
            complete = false;
            break;
        }
        open.resize(size_t(index) + 1);
        open.push_back(node);
    }
    EndUpdate();
    return complete;
}

}  // namespace lc
