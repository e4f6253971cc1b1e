/*
 * Nodes live in a store and are linked into a tree under a root that is a plain member, outside
 * that store. Every edit follows one path: the old content is captured if a watcher listens, the
 * node's text block is rewritten, item flags and height are derived again where needed, and the
 * watcher is told last. Removal unlinks and parks a subtree before the watcher decides whether it
 * is kept for undo or freed. View hooks run along the way, so a derived class can keep its layout
 * and references in step.
 */
#include "model/tree_doc.h"

#include <algorithm>
#include <cstring>

#include "model/item.h"
#include "model/tree_geometry.h"

namespace lc {
namespace {

// Only the address matters: kLast points here and NewNode compares against it. The marker is never
// linked into a tree.
CXTreeNode lastMarker;

// Children first, so that no node outlives the parent it points to.
void FreeParkedSubtree(CXNodeStore& store, const std::vector<CXTreeNode*>& subtree) {
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) store.FreeParked(*it);
    store.PackTextsIfWasteful();
}

}  // namespace

CXTreeNode* const CXTreeDoc::kLast = &lastMarker;

CXTreeDoc::CXTreeDoc(int fontHeight) : fontHeight_(fontHeight) {
    root_.level = kRootLevel;
    root_.flags = NF_EXPANDED;
}

// The nodes are still readable while the watcher hears of them, because store_ is destroyed only
// after this body has run.
CXTreeDoc::~CXTreeDoc() {
    if (watcher_) {
        for (CXTreeNode* n : store_) watcher_->OnNodeDeleting(n, true);
    }
}

void CXTreeDoc::EndUpdate() {
    // An unmatched call at depth 0 is ignored, so the depth cannot go negative; with nested
    // updates only the outermost end reaches the hook.
    if (updateDepth_ == 0 || --updateDepth_ > 0) return;
    OnUpdateEnded();
}

// ---- nodes

CXTreeNode* CXTreeDoc::NewNode(CXTreeNode* parent, CXTreeNode* position) {
    // Checked before anything is allocated, so a refused insertion leaves the tree untouched.
    if (!parent || parent->level == kMaxNodeLevel) return nullptr;
    // Stamps grow with each new node and give the creation order. Renumbering before the counter
    // would wrap keeps that order true.
    if (lastStamp_ == UINT32_MAX) Renumber();
    CXTreeNode* node = store_.New();
    node->stamp_ = ++lastStamp_;
    node->height = StandardRowHeight();
    node->level = uint16_t(parent->level + 1);
    CXTreeNode* after = position;
    // A null position stays null here and makes the node the first child; kLast or a child of some
    // other parent appends.
    if (position == kLast || (position && position->parent != parent)) after = parent->lastChild;
    Link(node, parent, after);
    ++nodeCount_;
    return node;
}

// `after` must be null or a child of `parent`. With children A and B, linking X after A sets X's
// neighbours to A and B, then points A forward and B back to X. Levels and nodeCount_ are left to
// the callers.
void CXTreeDoc::Link(CXTreeNode* node, CXTreeNode* parent, CXTreeNode* after) {
    node->parent = parent;
    node->prevSibling = after;
    node->nextSibling = after ? after->nextSibling : parent->firstChild;
    if (node->prevSibling)
        node->prevSibling->nextSibling = node;
    else
        parent->firstChild = node;
    if (node->nextSibling)
        node->nextSibling->prevSibling = node;
    else
        parent->lastChild = node;
}

void CXTreeDoc::TellAdded(CXTreeNode* node) {
    if (watcher_) watcher_->OnTreeChange(CXTreeChange{CXTreeChangeKind::kAdded, node, node->parent, node->prevSibling});
}

// The copy of the texts is made only when there is a watcher. The result tells the setter whether
// `before` was filled and TellContent has to follow.
bool CXTreeDoc::ContentChanging(const CXTreeNode* node, CXNodeContent& before) const {
    if (!watcher_) return false;
    before = ContentOf(node);
    return true;
}

void CXTreeDoc::TellContent(CXTreeNode* node, const CXNodeContent& before) {
    // A setter that ends with the same content as it began stays silent, so no empty change is
    // reported.
    if (!watcher_ || ContentOf(node) == before) return;
    CXTreeChange change{CXTreeChangeKind::kContent, node, node->parent, node->prevSibling};
    change.before = &before;
    watcher_->OnTreeChange(change);
}

CXNodeContent CXTreeDoc::ContentOf(const CXTreeNode* node) const {
    CXNodeContent c;
    if (!node || node == &root_) return c;
    c.text = node->text();
    c.payload = node->Payload();
    c.noteSize = node->NoteSize();
    c.height = node->height;
    c.itemFlags = uint16_t(node->flags & (NF_NOTE | NF_PARAM));
    c.icon = node->icon;
    c.kind = node->kind_;
    return c;
}

void CXTreeDoc::SetContent(CXTreeNode* node, const CXNodeContent& content) {
    if (!node || node == &root_) return;
    CXNodeContent before;
    const bool told = ContentChanging(node, before);
    StoreTexts(node, content.kind, content.text, content.payload, content.noteSize);
    // Only the two flags that belong to the content are replaced; selection, expansion and filter
    // marks stay as they are now.
    node->flags = uint16_t((node->flags & ~(NF_NOTE | NF_PARAM)) | content.itemFlags);
    node->icon = content.icon;
    Redraw();
    // The height comes from the saved content and is not derived through ApplyItem, so a height
    // differing from the item's default comes back too.
    SetRowHeight(node, content.height);
    if (told) TellContent(node, before);
}

CXTreeNode* CXTreeDoc::InsertNode(CXTreeNode* parent, TextView text, CXTreeNode* position) {
    CXTreeNode* node = NewNode(parent, position);
    if (!node) return nullptr;
    StoreTexts(node, CXTreeNode::kNoItem, text, TextView(), 0);
    OnNodeInserted(node);
    Changed(true);
    // Told last, when the node is linked and has its text, so the watcher can read it complete.
    TellAdded(node);
    return node;
}

CXTreeNode* CXTreeDoc::InsertItem(CXTreeNode* parent, TextView text, TypeTag tag, const CXArchive& record,
                                  CXTreeNode* position) {
    CXTreeNode* node = NewNode(parent, position);
    if (!node) return nullptr;
    const CXTreeNode::Kind kind = CXTreeNode::KindOf(tag);
    // Only notes and shortcuts take a payload from the record; with other tags the node keeps just
    // its name.
    const TextView payload =
        kind == CXTreeNode::kNote || IsShortcutTag(tag) ? record.Value(KEY_BLOCK, TextView()) : TextView();
    const int noteSize = kind == CXTreeNode::kNote ? NoteSizeOfRecord(record.Value(KEY_SIZ, TextView())) : 0;
    const bool dollar = StoreTexts(node, kind, text, payload, noteSize);
    OnNodeInserted(node);
    Changed(true);
    // Only a target with a "$" can hold the parameter placeholder.
    ApplyItem(node, node->ItemTag(), dollar ? payload : TextView());
    // The watcher hears one addition with the item already in place, not an addition followed by a
    // content change.
    TellAdded(node);
    return node;
}

void CXTreeDoc::BindItem(CXTreeNode* node, std::unique_ptr<CXObject> item) {
    if (!node || node == &root_) return;
    const TypeTag tag = item ? item->TypeTag() : 0;
    const uint8_t kind = item ? CXTreeNode::KindOf(tag) : CXTreeNode::kNoItem;
    // This may view memory owned by `item`, which lives until the function returns, so both uses
    // below come in time.
    const TextView payload = item ? item->Payload() : TextView();
    CXNodeContent before;
    const bool told = ContentChanging(node, before);
    StoreTexts(node, kind, node->text(), payload, item ? item->NoteSize() : 0);
    ApplyItem(node, tag, payload);
    if (told) TellContent(node, before);
}

// StoreTexts must have run before this, since the item and note size are read back from the node.
void CXTreeDoc::ApplyItem(CXTreeNode* node, TypeTag tag, TextView payload) {
    node->icon = int8_t(node->HasItem() ? ItemIcon(tag) : kIconNone);
    const bool wasNote = node->Has(NF_NOTE);
    // The flags that describe the item come from the item alone.
    uint16_t flags = uint16_t(node->flags & ~(NF_NOTE | NF_PARAM));
    // A height that came from a note does not carry over to whatever replaces it; otherwise the
    // node's present height is the starting point.
    int height = wasNote ? StandardRowHeight() : node->height;
    if (node->HasItem()) ApplyItemToNode(tag, payload, node->NoteSize(), flags, height, StandardRowHeight());
    node->flags = flags;
    Redraw();
    SetRowHeight(node, height);
}

namespace {

// Copies the characters one byte each; returns all their bits together, so that a character above
// 0xFF shows, and whether a "$" was among them. One pass without a branch.
char16_t NarrowInto(unsigned char* to, TextView from, bool& dollar) {
    char16_t any = 0;
    unsigned char dollars = 0;
    const char16_t* p = from.data();
    for (size_t i = 0, n = from.size(); i < n; ++i) {
        any |= p[i];
        dollars |= p[i] == u'$';
        to[i] = static_cast<unsigned char>(p[i]);
    }
    dollar = dollars != 0;
    return any;
}

}  // namespace

// `text` and `payload` must not point into the node's own block, because that block is released
// before they are read. Callers that keep one of the texts pass a copy of it.
bool CXTreeDoc::StoreTexts(CXTreeNode* node, uint8_t kind, TextView text, TextView payload, int noteSize) {
    // Released while kind_ and wide_ still describe the old block.
    store_.ReleaseTexts(node);
    node->texts_ = nullptr;
    node->kind_ = CXTreeNode::Kind(kind);
    node->wide_ = false;
    const bool note = kind == CXTreeNode::kNote;
    // A node with nothing to store has no block at all. A note with a nonzero size still needs
    // one, because the size is kept in it.
    if (text.empty() && payload.empty() && !(note && noteSize != 0)) {
        store_.PackTextsIfWasteful();
        return false;
    }
    const size_t chars = text.size() + payload.size();
    const auto blockBytes = [&] {
        // Rounds up to a multiple of 4: 13 bytes become (13 + 3) & ~3 = 16, while 12 stay 12.
        return (node->HeadBytes() + chars * (node->wide_ ? 2 : 1) + 3) & ~size_t(3);
    };
    // Uses the current wide_ for the size, so the width has to be set before each call. The note
    // size goes right behind the two lengths.
    const auto newBlock = [&] {
        CXNodeTexts* block = store_.AllocateTexts(blockBytes());
        *block = CXNodeTexts{uint32_t(text.size()), uint32_t(payload.size())};
        if (note) std::memcpy(block + 1, &noteSize, sizeof noteSize);
        node->texts_ = block;
        return const_cast<unsigned char*>(node->Chars());
    };
    // Most texts fit in a byte a character: written so at once, and again in two bytes otherwise.
    unsigned char* to = newBlock();
    bool dollar = false, inText = false;
    // A "$" in the name lands in inText and is dropped; only one in the payload is returned. The
    // two calls write separate ranges, so their order does not matter.
    const char16_t any = NarrowInto(to, text, inText) | NarrowInto(to + text.size(), payload, dollar);
    // The combined bits exceed 0xFF exactly when some character does: 0x41 | 0x20AC gives 0x20ED.
    // The narrow copy has then lost bits and is thrown away.
    if (any > 0xFF) {
        store_.ReleaseTexts(node);
        node->wide_ = true;
        to = newBlock();
        // Empty views are skipped because their data pointer may be null, which memcpy does not
        // allow even for zero bytes.
        if (!text.empty()) std::memcpy(to, text.data(), 2 * text.size());
        if (!payload.empty()) std::memcpy(to + 2 * text.size(), payload.data(), 2 * payload.size());
    }
    store_.PackTextsIfWasteful();
    return dollar;
}

// Closes the gaps left by deleted nodes without changing the order: stamps 5, 90 and 4294967295
// become 1, 2 and 3, and the next new node gets 4.
void CXTreeDoc::Renumber() {
    std::vector<CXTreeNode*> nodes;
    nodes.reserve(nodeCount_);
    for (CXTreeNode* n : store_) nodes.push_back(n);
    std::sort(nodes.begin(), nodes.end(),
              [](const CXTreeNode* a, const CXTreeNode* b) { return a->stamp_ < b->stamp_; });
    lastStamp_ = 0;
    for (CXTreeNode* n : nodes) n->stamp_ = ++lastStamp_;
}

void CXTreeDoc::SetText(CXTreeNode* node, TextView text) {
    if (!node || node == &root_) return;
    CXNodeContent before;
    const bool told = ContentChanging(node, before);
    StoreTexts(node, node->kind_, text, node->Payload(), node->NoteSize());
    if (told) TellContent(node, before);
}

void CXTreeDoc::SetTarget(CXTreeNode* node, TextView target) {
    if (!node || !IsShortcutTag(node->ItemTag())) return;
    CXNodeContent before;
    const bool told = ContentChanging(node, before);
    StoreTexts(node, node->kind_, node->text(), target, 0);
    // The flags depend on the target, which may have gained or lost its placeholder, so they are
    // derived again.
    ApplyItem(node, node->ItemTag(), target);
    if (told) TellContent(node, before);
}

void CXTreeDoc::SetNoteSize(CXTreeNode* node, int size) {
    if (!node || node->kind_ != CXTreeNode::kNote) return;
    CXNodeContent before;
    const bool told = ContentChanging(node, before);
    // The size is part of the text block, so changing it means writing the whole block anew. The
    // row height is not touched here.
    StoreTexts(node, node->kind_, node->text(), node->Payload(), size);
    if (told) TellContent(node, before);
}

// Needs a node with a parent, so never the root. The node's own parent and sibling pointers keep
// their old values.
void CXTreeDoc::UnlinkFromParent(CXTreeNode* node) {
    CXTreeNode* parent = node->parent;
    if (node->prevSibling)
        node->prevSibling->nextSibling = node->nextSibling;
    else
        parent->firstChild = node->nextSibling;
    if (node->nextSibling)
        node->nextSibling->prevSibling = node->prevSibling;
    else
        parent->lastChild = node->prevSibling;
}

void CXTreeDoc::DeleteNode(CXTreeNode* node) {
    if (!node || node == &root_) return;
    RemoveSubtree(node, false);
}

void CXTreeDoc::DetachSubtree(CXTreeNode* node) {
    // A parked subtree is no longer held, and removing it again would unlink it and lower
    // nodeCount_ a second time.
    if (!node || node == &root_ || !HoldsNode(node)) return;
    RemoveSubtree(node, true);
}

void CXTreeDoc::RemoveSubtree(CXTreeNode* node, bool keep) {
    // Both are taken before unlinking, since together they tell the watcher where the subtree can
    // be put back.
    CXTreeNode* const parent = node->parent;
    CXTreeNode* const after = node->prevSibling;
    UnlinkFromParent(node);
    std::vector<CXTreeNode*> subtree;
    for (CXTreeNode* n = node; n; n = NextInSubtree(n, node)) subtree.push_back(n);
    // The nodes are unlinked but still intact, so the view can drop its references to them while
    // they can be read.
    OnSubtreeDeleting(node, subtree);
    if (watcher_) {
        for (CXTreeNode* n : subtree) watcher_->OnNodeDeleting(n, false);
    }
    // The links inside the subtree stay, so that it can go back whole.
    for (CXTreeNode* n : subtree) store_.Park(n);
    nodeCount_ -= subtree.size();
    // The watcher call stands before `|| keep` on purpose: the other way round, `keep` would
    // short-circuit it and a detached subtree would go unreported.
    const bool kept =
        (watcher_ && watcher_->OnTreeChange(CXTreeChange{CXTreeChangeKind::kRemoved, node, parent, after})) || keep;
    if (!kept) FreeParkedSubtree(store_, subtree);
    Changed(true);
}

// The subtree must be parked. No levels are rewritten, so the parent has to lie at the same depth
// as the one it was taken from.
void CXTreeDoc::RelinkSubtree(CXTreeNode* node, CXTreeNode* parent, CXTreeNode* after) {
    if (!node || !parent) return;
    size_t count = 0;
    for (CXTreeNode* n = node; n; n = NextInSubtree(n, node)) {
        store_.Unpark(n);
        ++count;
    }
    // A sibling that is not under this parent puts the subtree first, whereas NewNode would
    // append.
    Link(node, parent, after && after->parent == parent ? after : nullptr);
    nodeCount_ += count;
    OnNodeInserted(node);
    Changed(true);
    TellAdded(node);
}

// Neither nodeCount_ nor the watcher is involved: the count was lowered and the removal told when
// the subtree was parked.
void CXTreeDoc::FreeDetached(CXTreeNode* node) {
    if (!node) return;
    std::vector<CXTreeNode*> subtree;
    for (CXTreeNode* n = node; n; n = NextInSubtree(n, node)) subtree.push_back(n);
    FreeParkedSubtree(store_, subtree);
}

void CXTreeDoc::DeleteVisible(CXTreeNode* node) {
    if (!node || node == &root_ || node->IsHidden()) return;
    // Without the partial mark the whole subtree goes at once; with it the node itself stays and
    // the loop below picks out what to delete.
    if (!node->Has(NF_PARTIAL)) {
        DeleteNode(node);
        return;
    }
    BeginUpdate();
    std::vector<CXTreeNode*> searched{node};
    while (!searched.empty()) {
        CXTreeNode* at = searched.back();
        searched.pop_back();
        for (CXTreeNode* c = at->firstChild; c;) {
            // Read before the child may be deleted, as its links cannot be relied on afterwards.
            CXTreeNode* next = c->nextSibling;
            // With children A (plain), B (hidden) and C (partial), A is deleted with its subtree,
            // while B and C stay and are searched in turn if they have children.
            if (!c->IsHidden() && !c->Has(NF_PARTIAL))
                DeleteNode(c);
            else if (c->firstChild)
                searched.push_back(c);
            c = next;
        }
    }
    EndUpdate();
}

void CXTreeDoc::Expand(CXTreeNode* node, bool on) {
    // A node without children cannot change its state, and a repeated request causes no relayout.
    if (!node || node == &root_ || node->IsExpanded() == on || !node->firstChild) return;
    // Runs before the flag is cleared, so the view still sees the node expanded.
    if (!on) OnCollapsing(node);
    node->SetFlag(NF_EXPANDED, on);
    Changed(true);
}

void CXTreeDoc::SetRowHeight(CXTreeNode* node, int height) {
    // An unchanged height ends here, so callers can set it freely without causing a relayout.
    if (!node || node == &root_ || node->height == height) return;
    node->height = height;
    OnRowHeightChanged(node);
    Changed(true);
}

// ---- texts

Text CXTreeDoc::GetNodeText(const CXTreeNode* node, int kind) const {
    Text out;
    if (!node) return out;
    // Without an item the node text is the answer for every kind.
    if (!node->HasItem()) return node->text();
    GetItemText(node->ItemTag(), node->text(), node->flags, node->Payload(), kind, out);
    return out;
}

void CXTreeDoc::SetNodeText(CXTreeNode* node, int kind, TextView text) {
    if (!node || node == &root_) return;
    if (!node->HasItem()) {
        SetText(node, CleanName(text));
    } else {
        CXNodeContent before;
        const bool told = ContentChanging(node, before);
        // Working copies: SetItemText edits them, and StoreTexts then releases the block they came
        // from.
        Text nodeText = node->text(), payload = node->Payload();
        // Other kinds, such as a note's body, keep their line breaks and tabs.
        const Text edited = kind == TK_NAME || kind == TK_PARAM ? CleanName(text) : Text(text);
        SetItemText(node->ItemTag(), edited, nodeText, node->flags, payload, kind);
        StoreTexts(node, node->kind_, nodeText, payload, node->NoteSize());
        if (told) TellContent(node, before);
    }
    Redraw();
}

}  // namespace lc
