/*
 * Turns the record streams of pages into one tree and back. Nodes live in one array and name their
 * parent and children by index, with the root at 0. Reading rebuilds the nesting from the level
 * each entry carries; writing walks the tree depth first and derives the levels again.
 */
#include "model/sync_tree.h"

#include <algorithm>

#include "model/item.h"
#include "model/page_file.h"

namespace lc {

// The default node is the root, so 0 is a valid parent before the first Add.
SyncTree::SyncTree() {
    nodes.emplace_back();
}

// The parent must already be in the tree. Growing the array can move the nodes, so hold indexes,
// not references, across an Add.
int SyncTree::Add(int parent, SyncNode node) {
    const int index = int(nodes.size());
    node.parent = parent;
    nodes.push_back(std::move(node));
    nodes[size_t(parent)].children.push_back(index);
    return index;
}

int SyncTree::LinkCount() const {
    int count = 0;
    for (const SyncNode& n : nodes) count += n.kind == SyncKind::kItem && n.tag != TAG_GRP;
    return count;
}

namespace {

void ReadOnePage(CXArchive& archive, SyncTree& tree) {
    archive.Reset();
    SyncNode page;
    page.kind = SyncKind::kPage;
    page.name = Text(archive.Value(KEY_PAG, u"noname"));
    page.colour = archive.ItemColour();
    const int pageIndex = tree.Add(0, std::move(page));

    // The same placing as the page reader's: a level deeper than the open groups makes the item a
    // sibling of the previous one.
    std::vector<int> parents;
    int previousParent = -1;
    TypeTag tag;
    int level;
    TextView name;
    while (archive.NextItem(tag, level, name)) {
        if (tag == TAG_WND) {
            SyncNode panel;
            panel.kind = SyncKind::kPanel;
            panel.name = Text(name);
            ReadPanelRecord(archive, panel.rect, panel.colour);
            const int at = tree.Add(pageIndex, std::move(panel));
            // parents[k] takes the items of level k. A new panel leaves only itself, at level 0,
            // which closes the groups of the panel before.
            parents.assign(1, at);
            previousParent = at;
            continue;
        }
        // Without a panel there is no parent to index, so items ahead of the first one are
        // dropped.
        if (level < 0 || parents.empty()) continue;
        SyncNode item;
        item.kind = SyncKind::kItem;
        item.tag = tag;
        item.name = Text(name);
        if (tag == TAG_TXT || IsShortcutTag(tag)) item.payload = Text(archive.Value(KEY_BLOCK, TextView()));
        if (tag == TAG_TXT) item.size = ToInt(archive.Value(KEY_SIZ, TextView()));
        const size_t depth = size_t(level);
        // In panel P, A at level 0 and B at level 1 leave {P, A, B}. C at level 5 is past the end,
        // so it goes under A beside B, and the list becomes {P, A, C}.
        const int parent = depth < parents.size() ? parents[depth] : previousParent;
        const int at = tree.Add(parent, std::move(item));
        previousParent = parent;
        // The node opens the level below its own; deeper entries belong to earlier groups.
        const size_t parentDepth =
            size_t(std::find(parents.begin(), parents.end(), parent) - parents.begin());
        parents.resize(parentDepth + 1);
        parents.push_back(at);
    }
}

void WriteItems(const SyncTree& tree, const SyncNode& parent, int level, CXArchive& archive) {
    for (int c : parent.children) {
        const SyncNode& n = tree.nodes[size_t(c)];
        archive.WriteItemRecord(n.name, n.tag, level);
        WriteItemKeys(archive, n.tag, n.size, n.payload);
        WriteItems(tree, n, level + 1, archive);
    }
}

}  // namespace

void ReadSyncTree(std::vector<Text> pages, SyncTree& tree) {
    tree = SyncTree();
    std::vector<CXArchive> archives(pages.size());
    size_t entries = 1;
    for (size_t i = 0; i < pages.size(); ++i) {
        archives[i].SetText(std::move(pages[i]));
        archives[i].LoadText();
        entries += archives[i].EntryCount();
    }
    // Every archive is loaded before the first node is added, so the array can be sized once for
    // all pages.
    tree.nodes.reserve(entries);
    for (CXArchive& archive : archives) ReadOnePage(archive, tree);
}

std::vector<Text> WriteSyncTree(const SyncTree& tree) {
    std::vector<Text> pages;
    for (int p : tree.nodes[0].children) {
        const SyncNode& page = tree.nodes[size_t(p)];
        CXArchive archive;
        archive.WriteRecord(KEY_PAG, page.name);
        archive.WriteColour(page.colour);
        for (int q : page.children) {
            const SyncNode& panel = tree.nodes[size_t(q)];
            archive.WriteRecord(TAG_WND, panel.name);
            archive.WriteRect(panel.rect);
            archive.WriteColour(panel.colour);
            // Level 0 is directly in the panel, as the reader expects.
            WriteItems(tree, panel, 0, archive);
        }
        pages.push_back(std::move(archive.text()));
    }
    return pages;
}

}  // namespace lc
