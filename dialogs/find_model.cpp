/*
 * Walks the host's pages and panels, collects matching nodes in a table of entries, and serves
 * those entries as list rows. A search runs from StartSearch through repeated SearchStep calls;
 * duplicates, web links and rows added by hand fill the same table through AddEntry. An entry's
 * number is its position in the table and stays valid until the table is emptied, because a
 * forgotten node only leaves its entry without a node. Opening and locating go through Resolve,
 * which looks the panel and node up again in the host. CXFindList puts rows made whole after the
 * table's rows and passes questions about the latter on to CXFindResults.
 */
#include "dialogs/find_model.h"

#include "model/item.h"
#include "model/tree_model.h"

#include <algorithm>

namespace lc {

namespace {

bool HoldsNode(const CXTreeModel& tree, const CXTreeNode* node) {
    return tree.HoldsNode(node);
}

// The index of the panel among the page's panels, -1 when it is not there.
int PanelIndexOnPage(const CXFindHost& host, int page, const CXFindPanel& seen, CXFindPanel& panel) {
    // The host is asked afresh on each call, so the panel handed back carries its current name and
    // tree. On -1 the caller's panel is left untouched.
    const int count = host.PanelCount(page);
    for (int i = 0; i < count; ++i) {
        CXFindPanel p = host.PanelAt(page, i);
        if (p.SameAs(seen)) {
            panel = std::move(p);
            return i;
        }
    }
    return -1;
}

Text LinkOf(const CXTreeNode& node) {
    // Items that are not shortcuts give an empty text, which SearchDuplicates relies on to leave
    // them out.
    return IsShortcutTag(node.ItemTag()) ? node.Payload() : Text();
}

// Reads the node itself, so the node must be live; a forgotten entry's row comes from gone_
// instead.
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
    // Only one separator goes: "C:\Docs\" and "c:\docs" share the key "c:\docs", while a target
    // ending in two slashes keeps the first. The empty check must come first, since back() needs a
    // character.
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
        // The walk begins at the root's children, so the root itself is not visited. Each
        // top-level node bounds its own subtree walk, and the outer loop moves on to its next
        // sibling.
        for (CXTreeNode* top = panel.tree->Root()->firstChild; top; top = top->nextSibling)
            for (CXTreeNode* n = top; n; n = NextInSubtree(n, top)) visit(pageText, panel, n);
    });
}

}  // namespace

// Compares with the last panel only, which is enough for callers that finish one panel before they
// go to the next. Entries store the returned index, so panels_ may grow but must not be reordered
// while entries exist.
uint32_t CXFindResults::SeePanel(const CXFindPanel& panel, const Text& pageText) {
    if (!panels_.empty() && panels_.back().panel.SameAs(panel)) return uint32_t(panels_.size() - 1);
    panels_.push_back({panel, pageText});
    return uint32_t(panels_.size() - 1);
}

// For a node added by hand the panel may have been seen at any time, so the whole list is looked
// through before a page is sought. A panel found on no page is still recorded, with an empty page
// text.
uint32_t CXFindResults::SeePanel(const CXFindHost& host, const CXFindPanel& panel) {
    for (size_t i = panels_.size(); i-- > 0;)
        if (panels_[i].panel.SameAs(panel)) return uint32_t(i);
    const int pages = host.PageCount();
    for (int page = 0; page < pages; ++page) {
        CXFindPanel p;
        if (PanelIndexOnPage(host, page, panel, p) >= 0) return SeePanel(panel, host.PageText(page));
    }
    return SeePanel(panel, Text());
}

namespace {
// Declared ahead because AddEntry needs it before its definition further down. Reopening the
// unnamed namespace in the same source file continues the same one, so declaration and definition
// match.
std::uint64_t NamePrefix(const CXTreeNode& node);
}  // namespace

size_t CXFindResults::AddEntry(uint32_t panel, CXTreeNode* node) {
    // At least a step of 1024 entries, and never less than what the table holds: many matches are
    // not copied over and over.
    if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.size() + std::max(kGrowthStep, entries_.size()));
    // Once the index exists it must follow each addition, or AddRow would miss the node and give
    // it a second entry. The size before the push is the new entry's number.
    if (indexed_) byNode_[node] = entries_.size();
    // The name's key is taken now, while the search has the node's text at hand: sorting by name,
    // as the list does first, then reads no node again.
    entries_.push_back({panel, node, NamePrefix(*node)});
    return entries_.size() - 1;
}

// Uses the panel name and page text recorded when the panel was seen, without asking the host;
// RowOf takes both from the host as they are now.
CXFindRow CXFindResults::EntryRow(size_t entry) const {
    const Entry& e = entries_[entry];
    const PanelSeen& p = panels_[e.panel];
    return MakeRow(p.panel, p.page, e.node, entry);
}

// Forgotten entries are passed over, since they have no node to be found by. From here on AddEntry
// and ForgetNode keep the index up to date.
void CXFindResults::IndexNodes() {
    if (indexed_) return;
    byNode_.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].node) byNode_[entries_[i].node] = i;
    indexed_ = true;
}

void CXFindResults::Clear() {
    entries_.clear();
    panels_.clear();
    byNode_.clear();
    // An empty index is already complete for an empty table, so AddEntry maintains it from the
    // first entry. RestartSearch chooses the opposite for a search.
    indexed_ = true;
    gone_.clear();
    searching_ = false;
    matcher_.reset();
    at_.reset();
}

void CXFindResults::Search(const CXFindHost& host, TextView text, std::vector<CXFindRow>& rows) {
    StartSearch(text);
    // The largest size_t serves as the budget, so a single step runs through all the pages.
    SearchStep(host, size_t(-1));
    rows.clear();
    for (size_t i = 0; i < entries_.size(); ++i) rows.push_back(EntryRow(i));
}

void CXFindResults::StartSearch(TextView text) {
    Clear();
    // Clear leaves the search text alone; it is stored here so that RestartSearch can begin again
    // without being given it.
    searchText_ = Text(text);
    RestartSearch();
}

void CXFindResults::RestartSearch() {
    entries_.clear();
    panels_.clear();
    byNode_.clear();
    gone_.clear();
    // The index is made when a node goes or a row is added by hand, not for every match.
    indexed_ = false;
    page_ = panel_ = 0;
    inPanel_ = false;
    at_.reset();
    // With an empty text there is nothing to search, and the first SearchStep returns true at
    // once.
    searching_ = !searchText_.empty();
    matcher_ = searching_ ? std::make_unique<CXSearchText>(LowerAZ(searchText_)) : nullptr;
}

// The position lives in page_, panel_ and at_, so a step resumes where the last one stopped. With
// 100 nodes a step, a panel of 250 takes three: 100, 100, then 50, and the 50 left over go to the
// panels after it.
bool CXFindResults::SearchStep(const CXFindHost& host, size_t nodes) {
    while (searching_) {
        if (page_ >= host.PageCount()) {
            searching_ = false;
            break;
        }
        if (panel_ >= host.PanelCount(page_)) {
            ++page_;
            panel_ = 0;
            continue;
        }
        const CXFindPanel panel = host.PanelAt(page_, panel_);
        if (!panel.tree || (inPanel_ && !panel.SameAs(panelIn_))) {
            // No tree, or not the panel the step before left (which RestartSearch should have
            // been told of): go on with the next.
            inPanel_ = false;
            at_.reset();
            ++panel_;
            continue;
        }
        // Tested only after finished pages and panels without a tree are passed, so a step that
        // used up its budget on the last panel still reports the end instead of asking for one
        // more call.
        if (nodes == 0) return false;
        if (!inPanel_) {
            panelSeen_ = SeePanel(panel, host.PageText(page_));
            if (panel.tree->NodeCount() <= nodes) {
                // A panel that fits in the step is searched whole, newest first.
                found_.clear();
                panel.tree->FindNodes(searchText_, found_);
                for (CXTreeNode* node : found_) AddEntry(panelSeen_, node);
                // An empty panel also costs one, so a run of empty panels uses up the budget too.
                nodes -= std::max<size_t>(1, panel.tree->NodeCount());
                ++panel_;
                continue;
            }
            // From here the panel is searched in slices, even if a later step has budget enough
            // for the whole. Its identity is kept so that the next step can tell whether this
            // position still holds the same panel.
            inPanel_ = true;
            panelIn_ = panel;
            at_ = panel.tree->AllNodes().begin();
        }
        const CXNodeStore::Iterator end = panel.tree->AllNodes().end();
        // A reference, not a copy: advancing it moves the stored position that the next step
        // continues from.
        CXNodeStore::Iterator& at = *at_;
        for (; nodes > 0 && at != end; ++at, --nodes)
            if (matcher_->Matches(*at)) AddEntry(panelSeen_, *at);
        if (!(at != end)) {
            inPanel_ = false;
            at_.reset();
            ++panel_;
        }
    }
    return true;
}

void CXFindResults::SearchDuplicates(const CXFindHost& host, std::vector<CXFindRow>& rows) {
    Clear();
    rows.clear();
    struct Link {
        uint32_t panel;
        CXTreeNode* node;
    };
    // The hash map has no dependable order, so the order of first appearance is kept apart. For
    // targets A, B, A, C, B it holds A, B, C; the rows are then a line for A, entries 0 and 1, a
    // line for B, entries 2 and 3, and nothing for C.
    std::vector<Text> order;  // targets in the order they first appear
    std::unordered_map<Text, std::vector<Link>> byTarget;
    ForEachNode(host, [&](const Text& pageText, const CXFindPanel& panel, CXTreeNode* node) {
        Text target = LinkOf(*node);
        if (target.empty()) return;
        Text key = DuplicateKey(target);
        std::vector<Link>& links = byTarget[key];
        // The key may be moved only now: the lookup above needed it, and the map has made its own
        // copy.
        if (links.empty()) order.push_back(std::move(key));
        links.push_back({SeePanel(panel, pageText), node});
    });
    for (const Text& key : order) {
        const std::vector<Link>& links = byTarget[key];
        if (links.size() < 2) continue;
        CXFindRow line;
        line.name = LinkOf(*links.front().node);
        line.link = FromInt((long long)links.size()) + u" copies";
        line.icon = links.front().node->icon;
        line.entry = -1;
        line.groupLine = true;
        rows.push_back(std::move(line));
        // Entries are made only for targets that pass the count, so the table is ordered by target
        // here, not by page.
        for (const Link& l : links) rows.push_back(EntryRow(AddEntry(l.panel, l.node)));
    }
}

void CXFindResults::CollectWebLinks(const CXFindHost& host, std::vector<Text>& addresses) {
    Clear();
    addresses.clear();
    ForEachNode(host, [&](const Text& pageText, const CXFindPanel& panel, CXTreeNode* node) {
        if (node->ItemTag() != TAG_WEB) return;
        // Entry and address are added together into emptied containers, so addresses[i] belongs to
        // entry i. Skipping one without the other would pair later results with the wrong item.
        AddEntry(SeePanel(panel, pageText), node);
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
    IndexNodes();
    const auto it = byNode_.find(node);
    const size_t entry = it != byNode_.end() ? it->second : AddEntry(SeePanel(host, panel), node);
    return RowOf(host, int(entry), row);
}

void CXFindResults::ForgetNode(const CXTreeNode* node) {
    if (entries_.empty()) return;
    IndexNodes();
    const auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    // The row goes on showing the item as it was; the node is still whole now.
    gone_[it->second] = EntryRow(it->second);
    entries_[it->second].node = nullptr;
    // Without this, a new node at the same address would be taken for the forgotten entry.
    byNode_.erase(it);
}

Text CXFindResults::Cell(int entry, int column) const {
    if (entry < 0 || size_t(entry) >= entries_.size()) return Text();
    const Entry& e = entries_[size_t(entry)];
    // A forgotten entry is answered from its saved row alone; neither its node nor its tree is
    // touched.
    if (!e.node) {
        const auto it = gone_.find(size_t(entry));
        if (it == gone_.end()) return Text();
        const CXFindRow& r = it->second;
        switch (column) {
            case 0: return r.name;
            case 1: return r.window;
            case 2: return r.page;
            case 3: return r.link;
        }
        return Text();
    }
    const PanelSeen& p = panels_[e.panel];
    switch (column) {
        case 0: return p.panel.tree->GetNodeText(e.node, TK_NAME);
        case 1: return p.panel.name;
        case 2: return p.page;
        case 3: return LinkOf(*e.node);
    }
    return Text();
}

int CXFindResults::Icon(int entry) const {
    if (entry < 0 || size_t(entry) >= entries_.size()) return -1;
    const Entry& e = entries_[size_t(entry)];
    if (e.node) return e.node->icon;
    const auto it = gone_.find(size_t(entry));
    return it == gone_.end() ? -1 : it->second.icon;
}

namespace {

// The name part of a node's text: up to the TAB before its parameter.
size_t NameSize(const CXTreeNode& node) {
    const size_t size = node.TextSize();
    // A TAB counts as a separator only when the node is flagged as having a parameter; otherwise
    // it belongs to the name.
    if (!node.Has(NF_PARAM)) return size;
    for (size_t i = 0; i < size; ++i)
        if (node.TextAt(i) == u'\t') return i;
    return size;
}

// The sort key of a node's name, read where the tree holds it.
std::uint64_t NamePrefix(const CXTreeNode& node) {
    CXTreeNode::Bytes text, payload;
    if (node.NarrowTexts(text, payload)) {
        size_t n = std::min<size_t>(text.size, 8);
        // Setting n to i both cuts the key at the TAB and ends the loop. For "ab", a TAB and "xy",
        // n starts at 5 and becomes 2, so only "ab" enters the key.
        if (node.Has(NF_PARAM))
            for (size_t i = 0; i < n; ++i)
                if (text.data[i] == '\t') n = i;
        return FoldedPrefixOf(n, [&](size_t i) { return char16_t(text.data[i]); });
    }
    return FoldedPrefixOf(std::min<size_t>(NameSize(node), 8), [&](size_t i) { return node.TextAt(i); });
}

}  // namespace

// The first three columns are answered from stored values without reading a node, so they work for
// forgotten entries too. The link column and numbers out of range go through Cell.
std::uint64_t CXFindResults::CellPrefix(int entry, int column) const {
    if (entry >= 0 && size_t(entry) < entries_.size()) {
        const Entry& e = entries_[size_t(entry)];
        if (column == 0) return e.namePrefix;
        if (column == 1 || column == 2) {
            const PanelSeen& p = panels_[e.panel];
            return FoldedPrefix(column == 1 ? p.panel.name : p.page);
        }
    }
    return FoldedPrefix(Cell(entry, column));
}

void CXFindResults::CellPrefixes(int column, std::vector<std::uint64_t>& prefixes) const {
    if (column == 1 || column == 2) {
        // One key a panel.
        std::vector<std::uint64_t> byPanel(panels_.size());
        for (size_t p = 0; p < panels_.size(); ++p) byPanel[p] = FoldedPrefix(column == 1 ? panels_[p].panel.name : panels_[p].page);
        for (size_t i = 0; i < prefixes.size() && i < entries_.size(); ++i)
            prefixes[i] = entries_[i].node ? byPanel[entries_[i].panel] : CellPrefix(int(i), column);
        return;
    }
    // The caller sets the size of prefixes; places beyond the table are left as they are for
    // CXFindList::SortPrefixes to fill.
    const size_t n = std::min(prefixes.size(), entries_.size());
    if (column == 0) {
        for (size_t i = 0; i < n; ++i) prefixes[i] = entries_[i].namePrefix;
        return;
    }
    for (size_t i = 0; i < n; ++i) prefixes[i] = CellPrefix(int(i), column);
}

int CXFindResults::CompareCells(int a, int b, int column) const {
    const auto valid = [&](int i) { return i >= 0 && size_t(i) < entries_.size(); };
    if (valid(a) && valid(b)) {
        const Entry& ea = entries_[size_t(a)];
        const Entry& eb = entries_[size_t(b)];
        // Compares the names where they are stored, without building two texts for each
        // comparison. When one name begins the other, the shorter sorts first: "Note" comes before
        // "Notes".
        if (column == 0 && ea.node && eb.node && ea.node->HasItem() && eb.node->HasItem()) {
            const size_t na = NameSize(*ea.node), nb = NameSize(*eb.node);
            for (size_t i = 0; i < na && i < nb; ++i) {
                const char16_t x = LowerAZ(ea.node->TextAt(i)), y = LowerAZ(eb.node->TextAt(i));
                if (x != y) return x < y ? -1 : 1;
            }
            return na == nb ? 0 : (na < nb ? -1 : 1);
        }
        if (column == 1 || column == 2) {
            // Entries of one panel share its name and page, so no text needs comparing.
            if (ea.panel == eb.panel) return 0;
            const PanelSeen& pa = panels_[ea.panel];
            const PanelSeen& pb = panels_[eb.panel];
            return CompareNoCaseAZ(column == 1 ? pa.panel.name : pa.page, column == 1 ? pb.panel.name : pb.page);
        }
    }
    return CompareNoCaseAZ(Cell(a, column), Cell(b, column));
}

bool CXFindResults::Resolve(const CXFindHost& host, int entry, Live& live) const {
    if (entry < 0 || size_t(entry) >= entries_.size()) return false;
    const Entry& e = entries_[size_t(entry)];
    if (!e.node) return false;
    const CXFindPanel& seen = panels_[e.panel].panel;
    const int pages = host.PageCount();
    for (int page = 0; page < pages; ++page) {
        CXFindPanel panel;
        if (PanelIndexOnPage(host, page, seen, panel) < 0) continue;
        // Once the panel is found the answer is final: a node missing from its tree ends the
        // search instead of trying later pages.
        if (!panel.tree || !HoldsNode(*panel.tree, e.node)) return false;
        live.page = page;
        live.panel = std::move(panel);
        live.node = e.node;
        return true;
    }
    return false;
}

// ---- the list's rows

void CXFindList::Clear() {
    entryRows_ = 0;
    made_.clear();
}

int CXFindList::EntryOf(int row) const {
    // Rows from the table are numbered as their entries. A row made whole carries its own entry
    // number, which is -1 for a group line.
    if (row >= 0 && size_t(row) < entryRows_) return row;
    const Made* m = MadeAt(row);
    return m ? m->row.entry : -1;
}

int CXFindList::GroupOf(int row) const {
    const Made* m = MadeAt(row);
    return m ? m->group : -1;
}

int CXFindList::AddRow(CXFindRow row, int group) {
    const int index = Count();
    Made made;
    // A group line is its own group, so its row number is what the rows under it must pass as
    // their group. The index is taken before the push and is therefore the new row's number.
    made.group = row.groupLine ? index : group;
    made.row = std::move(row);
    made_.push_back(std::move(made));
    return index;
}

void CXFindList::Pin(int row, std::uint32_t background) {
    // Rows that come straight from the table have nowhere to keep a colour or pin, so they are
    // ignored, as are numbers out of range.
    if (!MadeAt(row)) return;
    made_[size_t(row) - entryRows_].pinned = true;
    SetBackground(row, background);
}

void CXFindList::SetBackground(int row, std::uint32_t background) {
    if (!MadeAt(row)) return;
    Made& m = made_[size_t(row) - entryRows_];
    m.coloured = true;
    m.background = background;
}

Text CXFindList::CellText(int row, int column) const {
    const Made* m = MadeAt(row);
    // Not a made row, so the row number is used as the entry number; Cell returns an empty text if
    // it is out of range.
    if (!m) return results_.Cell(row, column);
    switch (column) {
        case 0: return m->row.name;
        case 1: return m->row.window;
        case 2: return m->row.page;
        case 3: return m->row.link;
        case 4: return m->row.reason;
    }
    return Text();
}

int CXFindList::RowImage(int row) const {
    const Made* m = MadeAt(row);
    return m ? m->row.icon : results_.Icon(row);
}

bool CXFindList::RowPinned(int row) const {
    const Made* m = MadeAt(row);
    return m && m->pinned;
}

bool CXFindList::RowBackground(int row, std::uint32_t& colour) const {
    const Made* m = MadeAt(row);
    // The caller's colour is changed only when the result is true.
    if (m && m->coloured) colour = m->background;
    return m && m->coloured;
}

std::uint64_t CXFindList::SortPrefix(int row, int column) const {
    return MadeAt(row) ? FoldedPrefix(CellText(row, column)) : results_.CellPrefix(row, column);
}

void CXFindList::SortPrefixes(int column, std::vector<std::uint64_t>& prefixes) const {
    // The entries' rows come first and are numbered as the entries.
    results_.CellPrefixes(column, prefixes);
    // Must run after the call above, which fills as many keys as the table has entries, even
    // beyond entryRows_. With 4 entries, no entry rows and 6 made rows, the first 4 keys would be
    // those of entries, and this loop replaces all 6.
    for (size_t i = entryRows_; i < prefixes.size(); ++i) prefixes[i] = SortPrefix(int(i), column);
}

bool CXFindList::AnyPinnedOrGrouped() const {
    // Only made rows can be pinned or grouped, so the table's rows need no look.
    return std::any_of(made_.begin(), made_.end(), [](const Made& m) { return m.pinned || m.group >= 0; });
}

int CXFindList::CompareCells(int a, int b, int column) const {
    if (!MadeAt(a) && !MadeAt(b)) return results_.CompareCells(a, b, column);
    // With at least one made row there is no pair of entries to compare, so the displayed texts
    // decide.
    return CompareNoCaseAZ(CellText(a, column), CellText(b, column));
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
    // The page count is tested first because the page number may no longer exist after the
    // selection. The panel passed on is the one just fetched, and the node is used only once that
    // panel's tree is found to hold it.
    if (live.page >= host.PageCount() || PanelIndexOnPage(host, live.page, live.panel, panel) < 0)
        return false;
    if (!panel.tree || !HoldsNode(*panel.tree, live.node)) return false;
    host.RevealNode(panel, live.node);
    return true;
}

Text FindResultLine(TextView searchText, size_t count) {
    // An empty text means no search was made, which differs from a search without matches: that
    // one gives "0 item(s) found".
    if (searchText.empty()) return Text();
    return FromInt(static_cast<long long>(count)) + u" item(s) found";
}

Rect DefaultFindRect(const Rect& main) {
    constexpr int kWidth = 550, kHeight = 250;
    // For a main window from 0,0 to 1920,1040 this gives left 685 and top 395, so the dialog ends
    // at 1235,645. A main window smaller than the dialog gives a negative offset, and the dialog
    // extends past it on both sides.
    const int left = main.left + (main.Width() - kWidth) / 2;
    const int top = main.top + (main.Height() - kHeight) / 2;
    return {left, top, left + kWidth, top + kHeight};
}

}  // namespace lc
