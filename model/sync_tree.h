// The workspace as the sync merge sees it: one tree of pages, panels and items, read from and
// written to the pages' record streams (what page files and backups hold), nothing else.
#pragma once

#include <cstdint>
#include <vector>

#include "model/archive.h"
#include "util/text.h"

namespace lc {

enum class SyncKind : uint8_t { kRoot, kPage, kPanel, kItem };

struct SyncNode {
    SyncKind kind = SyncKind::kRoot;
    TypeTag tag = 0;    // items only
    Text name;          // page name, panel name, node text (with its TAB and parameter)
    Text payload;       // a shortcut's target, a note's body
    int size = 0;       // a note's size
    Rect rect;          // panels
    Colour colour = 0;  // pages and panels
    int parent = -1;
    std::vector<int> children;

    bool IsContainer() const { return kind != SyncKind::kItem || tag == TAG_GRP; }
};

// nodes[0] is the root; its children are the pages in order.
struct SyncTree {
    std::vector<SyncNode> nodes;

    SyncTree();
    int Add(int parent, SyncNode node);
    // Items that are not groups: the links and notes.
    int LinkCount() const;
};

// Reads the pages' record streams as the page reader builds pages from them.
void ReadSyncTree(std::vector<Text> pages, SyncTree& tree);
// The record streams of the tree's pages, as the page writer writes them.
std::vector<Text> WriteSyncTree(const SyncTree& tree);

}  // namespace lc
