// The document part of a panel's tree: the nodes and the items they own, their expand state and
// wanted row heights, their texts, the quick filter's marks, the search, and the record text that
// page files and dragging write and read. It needs no text measure: a row is the tree font's
// height plus 4, given as a number. CXTreeModel adds the view part and hears of every change
// through the protected hooks.
#pragma once

#include <memory>
#include <vector>

#include "model/tree_geometry.h"
#include "model/tree_node.h"
#include "model/tree_store.h"
#include "util/text.h"

namespace lc {

class CXArchive;
class CXObject;
class CXObjWindow;

// What one node holds that a page file keeps, as undo puts it back.
struct CXNodeContent {
    Text text, payload;
    int noteSize = 0;
    int height = 0;
    uint16_t itemFlags = 0;  // NF_NOTE, NF_PARAM
    int8_t icon = -1;
    uint8_t kind = 0;

    bool operator==(const CXNodeContent&) const = default;
    size_t Bytes() const { return sizeof(*this) + (text.capacity() + payload.capacity()) * sizeof(char16_t); }
};

enum class CXTreeChangeKind : uint8_t { kAdded, kRemoved, kContent };

// One change of a tree's saved part, told after it happened.
struct CXTreeChange {
    CXTreeChangeKind kind;
    CXTreeNode* node;    // the top of the subtree added or removed, or the node changed
    CXTreeNode* parent;  // added, removed: where the subtree is or was
    CXTreeNode* after;   // the sibling before it there, or none
    const CXNodeContent* before = nullptr;  // changed: what the node held before
};

// What the document hears of a tree whether or not a window shows it.
class CXTreeWatcher {
public:
    virtual ~CXTreeWatcher() = default;
    // The node is about to be freed or parked; `treeGoing` when the whole tree is (no change of
    // its own).
    virtual void OnNodeDeleting(CXTreeNode* node, bool treeGoing) = 0;
    // For a removal, true keeps the subtree parked: unlinked, not freed, its nodes no longer the
    // tree's, until RelinkSubtree puts it back or FreeDetached lets it go. False frees it.
    virtual bool OnTreeChange(const CXTreeChange&) { return false; }
};

class CXTreeDoc {
public:
    // Insert position of InsertNode: append as the last child. nullptr inserts as the first child.
    static CXTreeNode* const kLast;
    // The text height rows are given without a measure (the tree font's in the program).
    static constexpr int kDefaultFontHeight = 13;

    explicit CXTreeDoc(int fontHeight = kDefaultFontHeight);
    virtual ~CXTreeDoc();  // frees every node, telling the watcher about each
    CXTreeDoc(const CXTreeDoc&) = delete;
    CXTreeDoc& operator=(const CXTreeDoc&) = delete;

    void SetWatcher(CXTreeWatcher* watcher) { watcher_ = watcher; }

    int FontHeight() const { return fontHeight_; }                       // h0
    int StandardRowHeight() const { return fontHeight_ + kRowPadding; }  // h0 + 4

    // ---- Nodes (tree_doc.cpp)
    CXTreeNode* Root() { return &root_; }
    const CXTreeNode* Root() const { return &root_; }
    // Every node but the root, in no particular order: for (CXTreeNode* n : tree.AllNodes()).
    const CXNodeStore& AllNodes() const { return store_; }
    size_t NodeCount() const { return nodeCount_; }
    // Whether the node is one of this tree's (a node deleted since is not).
    bool HoldsNode(const CXTreeNode* node) const { return node && store_.Holds(node); }

    // parent: a node or Root(); position: kLast, nullptr (first child) or a child of parent to insert
    // after (a node that is not parent's child appends). Returns none without a parent or when the
    // parent is at kMaxNodeLevel.
    CXTreeNode* InsertNode(CXTreeNode* parent, TextView text, CXTreeNode* position);
    CXTreeNode* AppendNode(CXTreeNode* parent, TextView text) { return InsertNode(parent, text, kLast); }
    // The node takes the item's data and its icon, and the item adjusts the node; the object is
    // freed. A null item leaves the node without one.
    void BindItem(CXTreeNode* node, std::unique_ptr<CXObject> item);
    // InsertNode and BindItem in one step, the item made from the current record of the archive
    // as MakeItem makes it (loading and dropping records).
    CXTreeNode* InsertItem(CXTreeNode* parent, TextView text, TypeTag tag, const CXArchive& record,
                           CXTreeNode* position);
    // The node text as given (SetNodeText cleans it).
    void SetText(CXTreeNode* node, TextView text);
    // A shortcut's new target; the node is adjusted as when the item was bound.
    void SetTarget(CXTreeNode* node, TextView target);
    // A text note's extra row height, as its grip left it (the row height is the view's).
    void SetNoteSize(CXTreeNode* node, int size);
    // Deletes the node and its subtree; every reference the tree holds to a deleted node is cleared.
    void DeleteNode(CXTreeNode* node);
    // The delete used for selected items: keeps what the filter hides.
    void DeleteVisible(CXTreeNode* node);
    void Expand(CXTreeNode* node, bool on);
    void SetRowHeight(CXTreeNode* node, int height);

    // ---- Undo's side (tree_doc.cpp). A parked subtree keeps its nodes, links and texts.
    CXNodeContent ContentOf(const CXTreeNode* node) const;
    // Puts the content back, telling the change like the setters do.
    void SetContent(CXTreeNode* node, const CXNodeContent& content);
    // Removes the subtree and parks it whatever the watcher says (told as a removal).
    void DetachSubtree(CXTreeNode* node);
    // A parked subtree back under parent after `after` (none: first), told as an addition.
    void RelinkSubtree(CXTreeNode* node, CXTreeNode* parent, CXTreeNode* after);
    // Frees a parked subtree.
    void FreeDetached(CXTreeNode* node);

    // Loading many nodes: while an update runs, the layout of every InsertNode, BindItem and
    // SetRowHeight is put off and done once at the end. Calls nest.
    void BeginUpdate() { ++updateDepth_; }
    void EndUpdate();

    // ---- Texts (tree_doc.cpp); kinds as the items' text kinds. Without an item: the node text.
    Text GetNodeText(const CXTreeNode* node, int kind) const;
    // Names and parameters lose their CR, LF and TAB characters (each becomes a space).
    void SetNodeText(CXTreeNode* node, int kind, TextView text);

    // ---- Filter and search (tree_filter.cpp, tree_find.cpp)
    void ApplyFilter(TextView text);
    bool FilterActive() const { return filterActive_; }
    const Text& FilterText() const { return filterText_; }
    // Appends every node, newest first, whose search text contains the text; A to Z fold.
    void FindNodes(TextView text, std::vector<CXTreeNode*>& list) const;

    // ---- Record text (tree_data.cpp)
    // The node and its descendants in pre-order, levels counted from baseLevel.
    void WriteSubtree(CXArchive& writer, const CXTreeNode* node, int baseLevel, bool withHidden) const;
    // Every top-level node with its subtree (a page: base 0 with hidden; a whole panel: base -1).
    void WriteAll(CXArchive& writer, int baseLevel, bool withHidden) const;
    // About the characters WriteAll writes, so that a writer can size its text once.
    size_t RecordTextEstimate() const;
    // A panel dragged whole: its panel record, then all its items from level 1 on.
    void WriteWholePanel(CXArchive& writer, const CXObjWindow& panel) const;
    // Whether InsertFromData would insert every record under that parent.
    bool CanInsertWhole(CXArchive& records, const CXTreeNode* parent, int unwrap) const;

protected:
    // What a view hears. Changed: the rows changed (relayout) or only their look.
    virtual void Changed(bool) {}
    virtual void Redraw() {}
    // The outermost update ended.
    virtual void OnUpdateEnded() {}
    virtual void OnNodeInserted(CXTreeNode*) {}
    // The subtree under top (top first) is unlinked and about to be freed.
    virtual void OnSubtreeDeleting(CXTreeNode*, const std::vector<CXTreeNode*>&) {}
    // The node is about to collapse.
    virtual void OnCollapsing(CXTreeNode*) {}
    virtual void OnRowHeightChanged(CXTreeNode*) {}
    // The filter marks were set anew.
    virtual void OnFilterApplied() {}

    // The view's measure sets the text height its rows are laid out with.
    void SetFontHeight(int height) { fontHeight_ = height; }

    CXTreeNode root_;
    int updateDepth_ = 0;

private:
    CXTreeNode* NewNode(CXTreeNode* parent, CXTreeNode* position);
    void UnlinkFromParent(CXTreeNode* node);
    // Writes the node's texts into a new block, giving up the old one. True when the payload holds
    // a "$".
    bool StoreTexts(CXTreeNode* node, uint8_t kind, TextView text, TextView payload, int noteSize);
    // The item's flags, row height and icon on the node.
    void ApplyItem(CXTreeNode* node, TypeTag tag, TextView payload);
    void Renumber();
    void Link(CXTreeNode* node, CXTreeNode* parent, CXTreeNode* after);
    // Unlinks the subtree, tells everyone, then parks it (`keep`, or when the watcher asks) or frees it.
    void RemoveSubtree(CXTreeNode* node, bool keep);
    void TellAdded(CXTreeNode* node);
    // The content before a setter runs, when someone hears of it; TellContent tells it when it changed.
    bool ContentChanging(const CXTreeNode* node, CXNodeContent& before) const;
    void TellContent(CXTreeNode* node, const CXNodeContent& before);

    CXNodeStore store_;
    uint32_t lastStamp_ = 0;
    int fontHeight_;
    CXTreeWatcher* watcher_ = nullptr;
    size_t nodeCount_ = 0;
    bool filterActive_ = false;
    Text filterText_;
};

}  // namespace lc
