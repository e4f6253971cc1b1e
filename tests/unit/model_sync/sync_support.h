// Workspaces for the sync tests written as outlines, and random edits of them.
//
// One line a thing, indented by one space a level: "P:name #rrggbb" a page, "W:name @x,y,w,h #rrggbb"
// a panel (place and colour optional), "web:name|target", "fil:", "dir:", "txt:name|body" items,
// "grp:name" a group.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "model/sync_merge.h"
#include "model/sync_tree.h"
#include "util/text.h"

namespace lc::test {

// Packs three characters into a tag, the first in the lowest byte: "web" becomes 0x626577. Text of
// another length gives 0. TagText undoes this for a three-character kind.
inline TypeTag TagOf(const std::string& s) {
    if (s.size() != 3) return 0;
    return TypeTag(uint8_t(s[0])) | (TypeTag(uint8_t(s[1])) << 8) | (TypeTag(uint8_t(s[2])) << 16);
}

inline std::string TagText(TypeTag t) {
    return std::string{char(t & 0xFF), char((t >> 8) & 0xFF), char((t >> 16) & 0xFF)};
}

// Builds a tree from the indented text. `open` is the path to the latest node: open[0] is the
// root, and open[d] is the parent for a line at depth d. With lines at depths 0, 1, 2 and then 1,
// the last one cuts the path back to two entries and lands under the page.
inline SyncTree Outline(const std::string& text) {
    SyncTree tree;
    std::vector<int> open{0};
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Steps past the newline. For a last line without one, this puts `at` beyond the text and
        // ends the loop.
        at = end + 1;
        size_t depth = 0;
        while (depth < line.size() && line[depth] == ' ') ++depth;
        line = line.substr(depth);
        if (line.empty()) continue;
        SyncNode n;
        const size_t colon = line.find(':');
        const std::string kind = line.substr(0, colon);
        // A line without a colon gives the whole line as both kind and name, since npos + 1 wraps
        // round to 0.
        std::string rest = line.substr(colon + 1);
        // Cuts the last " #..." or " @..." off the end of `rest` and returns what followed the
        // mark, or an empty string if there is none. Because it works on `rest`, what remains at
        // the end is the name, so a page or panel name can't itself hold such a sequence.
        const auto take = [&](char mark) {
            const size_t p = rest.rfind(std::string(" ") + mark);
            if (p == std::string::npos) return std::string();
            const std::string v = rest.substr(p + 2);
            rest = rest.substr(0, p);
            return v;
        };
        if (kind == "P" || kind == "W") {
            n.kind = kind == "P" ? SyncKind::kPage : SyncKind::kPanel;
            // The colour must come off before the place. From "Tools @10,0,160,400 #ff0000" this
            // leaves "Tools @10,0,160,400", and the next cut leaves "Tools". The other way round,
            // the place would swallow the colour.
            const std::string colour = take('#');
            const std::string place = kind == "W" ? take('@') : std::string();
            n.colour = colour.empty() ? kWhite : ParseColour(Widen(colour));
            if (!place.empty()) ParseRect(Widen(place), n.rect);
        } else {
            n.kind = SyncKind::kItem;
            n.tag = TagOf(kind);
            // The first bar divides name from payload, so a payload may contain further bars but a
            // name may not.
            const size_t bar = rest.find('|');
            if (bar != std::string::npos) {
                n.payload = Utf8ToUtf16(rest.substr(bar + 1));
                rest = rest.substr(0, bar);
            }
        }
        n.name = Utf8ToUtf16(rest);
        // A line indented too deep isn't an error: min keeps the path as it is, and the node hangs
        // from the one before it.
        open.resize(std::min(open.size(), depth + 1));
        const int index = tree.Add(open.back(), std::move(n));
        open.push_back(index);
    }
    return tree;
}

// Writes the form that Outline reads, place before colour. Values Outline would fill in by itself,
// an unset place or white, are left out. A page's place and an item's colour aren't written, so
// comparing dumps doesn't see them.
inline void DumpNode(const SyncTree& t, int i, int depth, std::string& out) {
    const SyncNode& n = t.nodes[size_t(i)];
    if (i > 0) {
        out += std::string(size_t(depth), ' ');
        if (n.kind == SyncKind::kPage || n.kind == SyncKind::kPanel) {
            out += (n.kind == SyncKind::kPage ? "P:" : "W:") + Utf16ToUtf8(n.name);
            if (n.kind == SyncKind::kPanel && n.rect != Rect{}) out += " @" + Utf16ToUtf8(FormatRect(n.rect));
            if (n.colour != kWhite) out += " #" + Utf16ToUtf8(FormatColour(n.colour));
        } else {
            out += TagText(n.tag) + ":" + Utf16ToUtf8(n.name);
            if (!n.payload.empty()) out += "|" + Utf16ToUtf8(n.payload);
        }
        out += "\n";
    }
    // The root has no line of its own, so its children start at depth 0 instead of 1.
    for (int c : n.children) DumpNode(t, c, i > 0 ? depth + 1 : 0, out);
}

inline std::string Dump(const SyncTree& t) {
    std::string out;
    DumpNode(t, 0, 0, out);
    return out;
}

// Rebuilt in pre-order without the nodes marked gone, as a tree read from page files is.
inline SyncTree Compact(const SyncTree& t, const std::vector<bool>& gone = {}) {
    SyncTree out;
    std::vector<std::pair<int, int>> stack;
    // Children go on the stack last to first, so that they come off in their original order. Each
    // entry pairs an index in the old tree with the parent's index in the new one.
    for (size_t k = t.nodes[0].children.size(); k-- > 0;) stack.emplace_back(t.nodes[0].children[k], 0);
    while (!stack.empty()) {
        const auto [i, parent] = stack.back();
        stack.pop_back();
        // `gone` is indexed by the old tree and, unless empty, must cover all its nodes. Skipping
        // a node here also drops everything below it, as its children are never pushed. Nodes
        // detached from their parent aren't reached at all.
        if (!gone.empty() && gone[size_t(i)]) continue;
        SyncNode n = t.nodes[size_t(i)];
        // The copied list holds indices of the old tree. It must be emptied, and fills again as
        // the children are added to `out`.
        n.children.clear();
        const int at = out.Add(parent, std::move(n));
        const std::vector<int>& kids = t.nodes[size_t(i)].children;
        for (size_t k = kids.size(); k-- > 0;) stack.emplace_back(kids[k], at);
    }
    return out;
}

// Through the record streams and back, as every sync stores a workspace.
inline SyncTree ThroughRecords(const SyncTree& t) {
    SyncTree out;
    ReadSyncTree(WriteSyncTree(t), out);
    return out;
}

// Random edits of the kinds a user makes. Names and targets are unique per editor, so that what a
// side added or changed can be looked for in a merge.
class RandomEditor {
public:
    RandomEditor(uint32_t seed, std::string who) : rng_(seed), who_(std::move(who)) {}

    void Edit(SyncTree& t, int count) {
        for (int k = 0; k < count; ++k) {
            EditOnce(t);
            // Must run before the next edit. Detach leaves a node, its parent index and its
            // descendants in t.nodes, so Nodes would go on offering deleted things for editing.
            t = Compact(t);
        }
    }

private:
    // Gives 0 to n - 1. n must not be 0, as n - 1 would wrap, so callers check for empty lists
    // first. The standard leaves the distribution's algorithm open, so one seed may give other
    // edits with another standard library.
    int Pick(size_t n) { return int(std::uniform_int_distribution<size_t>(0, n - 1)(rng_)); }
    // One counter serves all kinds of names. For editor "A" whose first edit adds a link, the name
    // is "Alink1" and the target ends in "Asite2".
    std::string Fresh(const char* what) { return who_ + what + std::to_string(++counter_); }

    std::vector<int> Nodes(const SyncTree& t, const std::function<bool(const SyncNode&)>& want) {
        std::vector<int> out;
        for (size_t i = 1; i < t.nodes.size(); ++i)
            if (t.nodes[i].parent >= 0 && want(t.nodes[i])) out.push_back(int(i));
        return out;
    }

    // Takes a node out of its parent's list but leaves its own parent index alone. The node must
    // be in that list, since erasing at end() is undefined. Follow with Attach to move it, or with
    // Compact to delete it.
    void Detach(SyncTree& t, int i) {
        auto& siblings = t.nodes[size_t(t.nodes[size_t(i)].parent)].children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), i));
    }
    void Attach(SyncTree& t, int i, int parent) {
        auto& siblings = t.nodes[size_t(parent)].children;
        // The extra one makes the place after the last sibling possible too, and keeps Pick valid
        // for an empty list. The node must have been detached first, or it would stand in two
        // lists.
        siblings.insert(siblings.begin() + Pick(siblings.size() + 1), i);
        t.nodes[size_t(i)].parent = parent;
    }
    // Walks up from `node` until the parent is negative. A node counts as inside itself.
    bool Inside(const SyncTree& t, int node, int ancestor) {
        for (int p = node; p >= 0; p = t.nodes[size_t(p)].parent)
            if (p == ancestor) return true;
        return false;
    }

    // Makes at most one edit. An operation with nothing to work on changes nothing, as do some
    // others, such as a new target drawn for a group, so the count given to Edit is an upper
    // limit.
    void EditOnce(SyncTree& t) {
        const auto items = Nodes(t, [](const SyncNode& n) { return n.kind == SyncKind::kItem; });
        const auto holders = Nodes(t, [](const SyncNode& n) {
            return n.kind == SyncKind::kPanel || (n.kind == SyncKind::kItem && n.tag == TAG_GRP);
        });
        const auto panels = Nodes(t, [](const SyncNode& n) { return n.kind == SyncKind::kPanel; });
        const auto pages = t.nodes[0].children;
        const int op = Pick(14);
        if ((op <= 1 || holders.empty()) && !holders.empty()) {  // add a link or a group
            SyncNode n;
            n.kind = SyncKind::kItem;
            n.tag = op == 1 ? TAG_GRP : TAG_WEB;
            n.name = Widen(Fresh(op == 1 ? "group" : "link"));
            if (n.tag == TAG_WEB) n.payload = Widen("http://" + Fresh("site"));
            const int parent = holders[size_t(Pick(holders.size()))];
            const int at = t.Add(parent, std::move(n));
            // Add settles the index; detaching and attaching again moves the new node to a random
            // place among its siblings.
            Detach(t, at);
            Attach(t, at, parent);
        } else if (op == 2 && !items.empty()) {  // delete an item with what it holds
            Detach(t, items[size_t(Pick(items.size()))]);
        } else if (op == 3 && !items.empty()) {  // rename
            t.nodes[size_t(items[size_t(Pick(items.size()))])].name = Widen(Fresh("name"));
        } else if (op == 4 && !items.empty()) {  // edit a target
            SyncNode& n = t.nodes[size_t(items[size_t(Pick(items.size()))])];
            if (n.tag != TAG_GRP) n.payload = Widen("http://" + Fresh("edited"));
        } else if (op <= 6 && !items.empty() && !holders.empty()) {  // move an item anywhere
            const int i = items[size_t(Pick(items.size()))];
            const int to = holders[size_t(Pick(holders.size()))];
            // A group can't go into itself or anything it holds. That would form a ring cut off
            // from the root, and Compact would drop the whole group.
            if (Inside(t, to, i)) return;
            Detach(t, i);
            Attach(t, i, to);
        } else if (op == 7 && !panels.empty()) {  // a panel moved or resized
            SyncNode& n = t.nodes[size_t(panels[size_t(Pick(panels.size()))])];
            n.rect = Rect{Pick(50) * 15, Pick(50) * 15, Pick(50) * 15 + 200, Pick(50) * 15 + 300};
        } else if (op == 8 && !panels.empty()) {  // a panel recoloured or renamed
            SyncNode& n = t.nodes[size_t(panels[size_t(Pick(panels.size()))])];
            if (Pick(2))
                n.colour = Colour(Pick(0xFFFFFF));
            else
                n.name = Widen(Fresh("panel"));
        } else if (op == 9 && !pages.empty()) {  // a panel to another page
            if (panels.empty()) return;
            const int i = panels[size_t(Pick(panels.size()))];
            Detach(t, i);
            Attach(t, i, pages[size_t(Pick(pages.size()))]);
        } else if (op == 10 && !pages.empty()) {  // a new panel
            SyncNode n;
            n.kind = SyncKind::kPanel;
            n.name = Widen(Fresh("panel"));
            n.colour = kWhite;
            t.Add(pages[size_t(Pick(pages.size()))], std::move(n));
        } else if (op == 11 && pages.size() > 1) {  // page order
            const int i = pages[size_t(Pick(pages.size()))];
            Detach(t, i);
            Attach(t, i, 0);
        } else if (op == 12) {  // a new page, or one renamed
            if (Pick(2) || pages.empty()) {
                SyncNode n;
                n.kind = SyncKind::kPage;
                n.name = Widen(Fresh("page"));
                n.colour = kWhite;
                const int at = t.Add(0, std::move(n));
                Detach(t, at);
                Attach(t, at, 0);
            } else {
                t.nodes[size_t(pages[size_t(Pick(pages.size()))])].name = Widen(Fresh("page"));
            }
        } else if (op == 13 && pages.size() > 2 && Pick(4) == 0) {  // a page deleted, now and then
            Detach(t, pages[size_t(Pick(pages.size()))]);
        }
    }

    std::mt19937 rng_;
    std::string who_;
    int counter_ = 0;
};

// A starting workspace of about `links` links in a few pages, panels and groups.
inline SyncTree SampleWorkspace(int links, uint32_t seed = 1) {
    std::mt19937 rng(seed);
    SyncTree t;
    // A page takes up to 10 panels of 40 links, in groups of 10. For 60 links that makes one page
    // with two panels, the first with four groups and the second with two. Zero links give no
    // pages.
    const int perPanel = 40;
    int made = 0;
    for (int p = 0; made < links; ++p) {
        SyncNode page;
        page.kind = SyncKind::kPage;
        page.name = Widen("Page " + std::to_string(p));
        page.colour = 0xE0CBB0;
        const int pageAt = t.Add(0, std::move(page));
        for (int w = 0; w < 10 && made < links; ++w) {
            SyncNode panel;
            panel.kind = SyncKind::kPanel;
            panel.name = Widen("Panel " + std::to_string(p) + "." + std::to_string(w));
            panel.rect = Rect{w * 150, 0, w * 150 + 150, 400};
            panel.colour = kWhite;
            const int panelAt = t.Add(pageAt, std::move(panel));
            int group = panelAt;
            for (int k = 0; k < perPanel && made < links; ++k) {
                // Runs for k = 0 as well, so each link goes into a group and not straight into the
                // panel. Group numbers start again in every panel, so group names repeat across
                // the workspace.
                if (k % 10 == 0) {
                    SyncNode g;
                    g.kind = SyncKind::kItem;
                    g.tag = TAG_GRP;
                    g.name = Widen("Group " + std::to_string(k / 10));
                    group = t.Add(panelAt, std::move(g));
                }
                SyncNode n;
                n.kind = SyncKind::kItem;
                n.tag = TAG_WEB;
                n.name = Widen("Link " + std::to_string(made));
                n.payload = Widen("https://example.org/" + std::to_string(rng() % 100000) + "/" +
                                  std::to_string(made));
                t.Add(group, std::move(n));
                ++made;
            }
        }
    }
    return t;
}

// The text of a name without any " (from MACHINE)" the merge added.
inline Text WithoutFromSuffix(Text name) {
    // Searches from the start after every cut, so "Mail (from A) (from B)" ends as "Mail". A name
    // that had such a suffix before any merge loses it too.
    for (size_t at; (at = name.find(u" (from ")) != Text::npos;) {
        const size_t close = name.find(u')', at);
        // Without this, an unclosed suffix would be found again and again.
        if (close == Text::npos) break;
        name.erase(at, close - at + 1);
    }
    return name;
}

// Links and notes by (tag, name without suffixes, target): how many of each.
inline std::map<std::tuple<TypeTag, Text, Text>, int> LeafContents(const SyncTree& t) {
    std::map<std::tuple<TypeTag, Text, Text>, int> out;
    // Goes through the node array and not the child lists, so detached nodes would be counted.
    // Compact the tree first if it has been edited.
    for (size_t i = 1; i < t.nodes.size(); ++i) {
        const SyncNode& n = t.nodes[i];
        if (n.kind == SyncKind::kItem && n.tag != TAG_GRP)
            ++out[{n.tag, WithoutFromSuffix(n.name), n.payload}];
    }
    return out;
}

// Replicas edit at random from a common start (or, for first syncs, from copies of one workspace
// without a base) and sync in random order through one place. Whatever a side added or changed is
// in every merge it goes through, and once every replica has synced twice without edits, all hold
// the same workspace. The result is empty, or what went wrong.
inline std::string RunReplicas(uint32_t seed, int rounds, bool firstSyncs, int links = 60) {
    std::mt19937 rng(seed);
    // Two or three replicas, named from "A" on. The names also prefix what their editors make, so
    // additions from different replicas can't be mistaken for each other.
    const int replicas = 2 + int(rng() % 2);
    struct Replica {
        SyncTree tree, base;
        bool synced = false;
        std::string name;
    };
    const SyncTree start = ThroughRecords(SampleWorkspace(links, seed));
    std::vector<Replica> all;
    all.resize(size_t(replicas));
    std::vector<RandomEditor> editors;
    for (int i = 0; i < replicas; ++i) {
        all[size_t(i)].name = std::string(1, char('A' + i));
        all[size_t(i)].tree = start;
        all[size_t(i)].base = start;
        all[size_t(i)].synced = !firstSyncs;
        // A different seed for each replica, or all would make the same edits.
        editors.emplace_back(seed * 31 + uint32_t(i), all[size_t(i)].name);
    }
    SyncTree place = start;
    std::string placeWriter = "A";
    bool placeExists = !firstSyncs;
    std::string failure;

    // One sync: merge the replica with the shared place, check that nothing was lost, then store
    // the result in both. The first sync into a missing place just copies the replica there.
    const auto sync = [&](Replica& r) {
        if (!placeExists) {
            place = r.tree;
            placeExists = true;
        } else {
            SyncReport report;
            // A replica that hasn't synced yet merges against an empty tree, although its `base`
            // field is already filled.
            const SyncTree base = r.synced ? r.base : SyncTree();
            // The merge goes through the records before the check, so anything lost in writing or
            // reading counts as lost too.
            const SyncTree merged = ThroughRecords(
                MergeSyncTrees(base, r.tree, place, SyncMachines{Widen(r.name), Widen(placeWriter)}, report));
            // A link or note with a name or target the base did not have keeps it (the other side
            // may have changed the other field).
            const auto inBase = LeafContents(base);
            std::set<std::pair<TypeTag, Text>> names, targets;
            for (const auto& [content, count] : LeafContents(merged)) {
                names.emplace(std::get<0>(content), std::get<1>(content));
                targets.emplace(std::get<0>(content), std::get<2>(content));
            }
            // Must run before `place` and `r.tree` are overwritten below, as it needs both sides
            // as they were.
            for (const SyncTree* side : {&r.tree, &place}) {
                for (const auto& [content, count] : LeafContents(*side)) {
                    const auto& [tag, name, target] = content;
                    // Content known to the base is skipped, since the other side may have deleted
                    // or changed it. Otherwise the name or the target has to turn up. If one side
                    // renames a link to "Aname5" and the other edits its target, the merge may
                    // hold "Aname5" with the new target, and the name is enough. With an empty
                    // base, every link and note of both sides is checked.
                    if (inBase.count(content) || names.count({tag, name}) || targets.count({tag, target}))
                        continue;
                    if (failure.empty())
                        failure = "lost " + Utf16ToUtf8(name) + " | " + Utf16ToUtf8(target) + "\nbase:\n" +
                                  Dump(base) + "\nthis machine:\n" + Dump(r.tree) + "\nplace:\n" +
                                  Dump(place) + "\nmerged:\n" + Dump(merged);
                }
            }
            place = merged;
            r.tree = merged;
        }
        // Replica and place are equal at this point, so this is the common ancestor for the
        // replica's next merge.
        r.base = place;
        r.synced = true;
        placeWriter = r.name;
    };

    for (int round = 0; round < rounds && failure.empty(); ++round) {
        Replica& r = all[rng() % all.size()];
        const size_t index = size_t(&r - all.data());
        // Edits come in about two rounds of three and syncs in about half, so a replica may gather
        // several rounds of edits before it syncs.
        if (rng() % 3 != 0) editors[index].Edit(r.tree, 1 + int(rng() % 4));
        r.tree = ThroughRecords(r.tree);
        if (rng() % 2 == 0) sync(r);
    }
    // One pass isn't enough: with A and B, A syncs before B's last edits reach the place. After
    // the first pass the place holds everyone's edits, and the second brings them to the earlier
    // replicas.
    for (int pass = 0; pass < 2 && failure.empty(); ++pass)
        for (Replica& r : all) sync(r);
    // Compares dumps, so node indices may differ but order, nesting and written fields may not.
    for (const Replica& r : all)
        if (failure.empty() && Dump(r.tree) != Dump(place))
            failure = "replica " + r.name + " differs:\n" + Dump(r.tree) + "\nplace:\n" + Dump(place);
    return failure;
}

}  // namespace lc::test
