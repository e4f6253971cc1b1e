#include "dialogs/find_model.h"

#include "model/item.h"
#include "model/tree_model.h"

namespace lc {

namespace {

bool HoldsNode(const CXTreeModel& tree, const CXTreeNode* node) {
    return tree.HoldsNode(node);
}

// The index of the panel among the page's panels, -1 when it is not there.
int PanelIndexOnPage(const CXFindHost& host, int page, const void* key, CXFindPanel& panel) {
    const int count = host.PanelCount(page);
    for (int i = 0; i < count; ++i) {
        CXFindPanel p = host.PanelAt(page, i);
        if (p.key == key) {
            panel = std::move(p);
            return i;
        }
    }
    return -1;
}

Text LinkOf(const CXTreeNode& node) {
    return IsShortcutTag(node.ItemTag()) ? node.Payload() : Text();
}

CXFindRow MakeRow(const CXFindPanel& panel, const Text& pageText, const CXTreeNode* node, size_t entry) {
    CXFindRow row;
    row.name = panel.tree->GetNodeText(node, TK_NAME);
    row.window = panel.name;
    row.page = pageText;
    row.link = LinkOf(*node);
    row.icon = node->icon;
    row.entry = int(entry);
    return row;
}

// The form in which two targets count as the same.
Text DuplicateKey(TextView target) {
    if (!target.empty() && (target.back() == u'/' || target.back() == u'\\')) target.remove_suffix(1);
    return LowerAZ(target);
}

// Calls visit(pageText, panel) for every panel with a tree, page by page.
template <typename Visit>
void ForEachPanel(const CXFindHost& host, Visit visit) {
    const int pages = host.PageCount();
    for (int page = 0; page < pages; ++page) {
        const Text pageText = host.PageText(page);
        const int panels = host.PanelCount(page);
        for (int i = 0; i < panels; ++i) {
            const CXFindPanel panel = host.PanelAt(page, i);
            if (panel.tree) visit(pageText, panel);
        }
    }
}

// Calls visit(pageText, panel, node) for every node of every panel, page by page, each tree from top
// to bottom.
template <typename Visit>
void ForEachNode(const CXFindHost& host, Visit visit) {
    ForEachPanel(host, [&](const Text& pageText, const CXFindPanel& panel) {
        for (CXTreeNode* top = panel.tree->Root()->firstChild; top; top = top->nextSibling)
            for (CXTreeNode* n = top; n; n = NextInSubtree(n, top)) visit(pageText, panel, n);
    });
}

}  // namespace

size_t CXFindResults::AddEntry(const CXFindPanel& panel, CXTreeNode* node) {
    if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() + kGrowthStep);
    byNode_[node] = entries_.size();
    entries_.push_back({panel.key, node});
    return entries_.size() - 1;
}

void CXFindResults::Clear() {
    entries_.clear();
    byNode_.clear();
}

void CXFindResults::Search(const CXFindHost& host, TextView text, std::vector<CXFindRow>& rows) {
    Clear();
    rows.clear();
    if (text.empty()) return;
    std::vector<CXTreeNode*> found;
    ForEachPanel(host, [&](const Text& pageText, const CXFindPanel& panel) {
        found.clear();
        panel.tree->FindNodes(text, found);
        for (CXTreeNode* node : found) rows.push_back(MakeRow(panel, pageText, node, AddEntry(panel, node)));
    });
}

void CXFindResults::SearchDuplicates(const CXFindHost& host, std::vector<CXFindRow>& rows) {
    Clear();
    rows.clear();
    struct Link {
        Text pageText;
        CXFindPanel panel;
        CXTreeNode* node;
    };
    std::vector<Text> order;  // targets in the order they first appear
    std::unordered_map<Text, std::vector<Link>> byTarget;
    ForEachNode(host, [&](const Text& pageText, const CXFindPanel& panel, CXTreeNode* node) {
        const Text target = LinkOf(*node);
        if (target.empty()) return;
        Text key = DuplicateKey(target);
        std::vector<Link>& links = byTarget[key];
        if (links.empty()) order.push_back(std::move(key));
        links.push_back({pageText, panel, node});
    });
    for (const Text& key : order) {
        const std::vector<Link>& links = byTarget[key];
        if (links.size() < 2) continue;
        for (const Link& l : links) rows.push_back(MakeRow(l.panel, l.pageText, l.node, AddEntry(l.panel, l.node)));
    }
}

void CXFindResults::CollectWebLinks(const CXFindHost& host, std::vector<Text>& addresses) {
    Clear();
    addresses.clear();
    ForEachNode(host, [&](const Text&, const CXFindPanel& panel, CXTreeNode* node) {
        if (node->ItemTag() != TAG_WEB) return;
        AddEntry(panel, node);
        // A shortcut with a parameter is checked with it empty: the site is what is asked about,
        // and the terms typed last are sent nowhere the user did not ask.
        addresses.push_back(ReplaceParam(node->Payload(), TextView()));
    });
}

bool CXFindResults::RowOf(const CXFindHost& host, int entry, CXFindRow& row) const {
    Live live;
    if (!Resolve(host, entry, live)) return false;
    row = MakeRow(live.panel, host.PageText(live.page), live.node, size_t(entry));
    return true;
}

bool CXFindResults::AddRow(const CXFindHost& host, const CXFindPanel& panel, CXTreeNode* node, CXFindRow& row) {
    // One entry per node, so that forgetting the node kills every row of it.
    const auto it = byNode_.find(node);
    const size_t entry = it != byNode_.end() ? it->second : AddEntry(panel, node);
    return RowOf(host, int(entry), row);
}

void CXFindResults::ForgetNode(const CXTreeNode* node) {
    if (byNode_.empty()) return;
    const auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    entries_[it->second].node = nullptr;
    byNode_.erase(it);
}

bool CXFindResults::Resolve(const CXFindHost& host, int entry, Live& live) const {
    if (entry < 0 || size_t(entry) >= entries_.size()) return false;
    const Entry& e = entries_[size_t(entry)];
    if (!e.node) return false;
    const int pages = host.PageCount();
    for (int page = 0; page < pages; ++page) {
        CXFindPanel panel;
        if (PanelIndexOnPage(host, page, e.panel, panel) < 0) continue;
        if (!panel.tree || !HoldsNode(*panel.tree, e.node)) return false;
        live.page = page;
        live.panel = std::move(panel);
        live.node = e.node;
        return true;
    }
    return false;
}

bool OpenMatch(CXFindHost& host, const CXFindResults& results, int entry) {
    CXFindResults::Live live;
    if (!results.Resolve(host, entry, live)) return false;
    host.OpenNode(live.panel, live.node);
    return true;
}

bool LocateMatch(CXFindHost& host, const CXFindResults& results, int entry) {
    CXFindResults::Live live;
    if (!results.Resolve(host, entry, live)) return false;
    host.SelectPage(live.page);
    // Selecting a page runs the program's own code; look for the panel (and its node) again.
    CXFindPanel panel;
    if (live.page >= host.PageCount() || PanelIndexOnPage(host, live.page, live.panel.key, panel) < 0)
        return false;
    if (!panel.tree || !HoldsNode(*panel.tree, live.node)) return false;
    host.RevealNode(panel, live.node);
    return true;
}

Text FindResultLine(TextView searchText, size_t count) {
    if (searchText.empty()) return Text();
    return FromInt(static_cast<long long>(count)) + u" item(s) found";
}

Rect DefaultFindRect(const Rect& main) {
    constexpr int kWidth = 550, kHeight = 250;
    const int left = main.left + (main.Width() - kWidth) / 2;
    const int top = main.top + (main.Height() - kHeight) / 2;
    return {left, top, left + kWidth, top + kHeight};
}

}  // namespace lc
