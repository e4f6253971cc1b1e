// One node of a panel's tree: its links, its row height, its text and the data of the item it
// carries. Nodes and their texts live in their tree's own storage (tree_store.h): a node is a few
// links and numbers, its texts one block beside the others, so that a loaded tree costs little
// more than its characters.
#pragma once

#include <cstdint>

#include "model/archive.h"
#include "model/item.h"
#include "util/text.h"

namespace lc {

// Node flags; NF_NOTE (0x08, a text note: title line and body box) and NF_PARAM (0x40, the row has
// a parameter column) come with the items, which set them.
constexpr uint16_t NF_SELECTED = 0x01;
constexpr uint16_t NF_EXPANDED = 0x02;
constexpr uint16_t NF_CURRENT = 0x04;
constexpr uint16_t NF_HIDDEN = 0x10;   // hidden by the quick filter
constexpr uint16_t NF_DRAGGED = 0x20;  // part of the data being dragged out
constexpr uint16_t NF_PARTIAL = 0x80;  // some node below it is hidden by the filter

// The root's level; its children get 0. A node at kMaxNodeLevel takes no children, so that levels
// never wrap around into the root's.
constexpr uint16_t kRootLevel = 0xFFFF;
constexpr uint16_t kMaxNodeLevel = 0xFFFE;

// The texts of one node in one block: its text, then the item's payload (a shortcut's target, a
// note's body), one byte a character when every character of both is below 0x100, two otherwise.
// A note's size comes first.
struct CXNodeTexts {
    uint32_t textSize;
    uint32_t payloadSize;
};

class CXTreeNode {
public:
    CXTreeNode() = default;
    CXTreeNode(const CXTreeNode&) = delete;
    CXTreeNode& operator=(const CXTreeNode&) = delete;

    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
    void SetFlag(uint16_t flag, bool on) { flags = on ? uint16_t(flags | flag) : uint16_t(flags & ~flag); }
    bool IsExpanded() const { return Has(NF_EXPANDED); }
    bool IsHidden() const { return Has(NF_HIDDEN); }
    bool IsSelected() const { return Has(NF_SELECTED); }

    // The node text; for a node with NF_PARAM: name, TAB, parameter. The tree changes it.
    Text text() const;
    void AppendText(Text& out) const;
    size_t TextSize() const { return texts_ ? texts_->textSize : 0; }
    char16_t TextAt(size_t i) const;

    // The item: none until one is bound; its type tag is 0 for none or an unknown type.
    bool HasItem() const { return kind_ != kNoItem; }
    TypeTag ItemTag() const {
        static constexpr TypeTag kTags[] = {0, 0, TAG_GRP, TAG_TXT, TAG_FIL, TAG_DIR, TAG_WEB};
        return kTags[kind_];
    }
    // A shortcut's target or a note's body; empty for other items.
    Text Payload() const;
    void AppendPayload(Text& out) const;
    size_t PayloadSize() const { return texts_ ? texts_->payloadSize : 0; }
    // A text note's extra row height in pixels.
    int NoteSize() const;

    // The characters as held, when they take a byte each (false when they take two).
    struct Bytes {
        const unsigned char* data;
        size_t size;
    };
    bool NarrowTexts(Bytes& text, Bytes& payload) const;

    CXTreeNode* prevSibling = nullptr;
    CXTreeNode* nextSibling = nullptr;
    CXTreeNode* firstChild = nullptr;
    CXTreeNode* lastChild = nullptr;  // kept so that appending is O(1)
    CXTreeNode* parent = nullptr;
    // The first later sibling that the quick filter shows; kept by a filtered tree so that its rows
    // are walked past the hidden ones in one step (see CXTreeModel::NextShownSibling).
    CXTreeNode* nextShown = nullptr;

private:
    friend class CXTreeDoc;
    friend class CXNodeStore;

    enum Kind : uint8_t { kNoItem, kUnknown, kGroup, kNote, kFile, kFolder, kWeb };
    static Kind KindOf(TypeTag tag);
    size_t HeadBytes() const { return sizeof(CXNodeTexts) + (kind_ == kNote ? sizeof(int32_t) : 0); }
    const unsigned char* Chars() const {
        return reinterpret_cast<const unsigned char*>(texts_) + HeadBytes();
    }
    void AppendChars(Text& out, size_t from, size_t count) const;

    CXNodeTexts* texts_ = nullptr;  // none: no text, no payload, note size 0
    uint32_t stamp_ = 0;            // insertion order within the tree, newest highest

public:
    int height = 0;  // wanted row height; the view limits it to its drawing height
    uint16_t level = 0;
    uint16_t flags = 0;
    int8_t icon = -1;

private:
    Kind kind_ = kNoItem;
    bool wide_ = false;  // the texts take two bytes a character
};

// The node after n in pre-order within top's subtree, or none after the subtree's last node.
inline CXTreeNode* NextInSubtree(const CXTreeNode* n, const CXTreeNode* top) {
    if (n->firstChild) return n->firstChild;
    while (n != top && !n->nextSibling) n = n->parent;
    return n == top ? nullptr : n->nextSibling;
}

}  // namespace lc
