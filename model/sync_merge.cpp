#include "model/sync_merge.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace lc {
namespace {

uint64_t HashText(uint64_t h, TextView text) {
    // The library's hash takes several characters a step; a key is hashed for most nodes a merge
    // sees once an edit breaks the step-by-step match of a panel.
    return (h ^ std::hash<TextView>{}(text)) * 1099511628211ull;
}

// What a thing is, apart from where it is: a container by its name, a link or note by everything.
uint64_t KeyHash(const SyncNode& n) {
    uint64_t h = 1469598103934665603ull ^ (uint64_t(n.kind) << 32) ^ n.tag;
    h = HashText(h, n.name);
    if (n.kind == SyncKind::kItem) h = HashText(h, n.payload) ^ uint64_t(uint32_t(n.size)) * 31;
    return h;
}

// Texts compared as blocks of memory: the library compares char16_t texts a character at a time,
// and a merge compares most fields of most things.
bool Equal(const Text& a, const Text& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}
template <class T>
bool Equal(const T& a, const T& b) {
    return a == b;
}

bool SameKey(const SyncNode& a, const SyncNode& b) {
    if (a.kind != b.kind || a.tag != b.tag || !Equal(a.name, b.name)) return false;
    return a.kind != SyncKind::kItem || (Equal(a.payload, b.payload) && a.size == b.size);
}

bool IsLeaf(const SyncNode& n) {
    return !n.IsContainer();
}

class Matcher {
public:
    Matcher(const SyncTree& base, const SyncTree& other)
        : b_(base), x_(other), toBase_(other.nodes.size(), -1), fromBase_(base.nodes.size(), -1) {}

    std::vector<int> Run() {
        Pair(0, 0);
        MatchDown(0, 0);
        MatchMovedLeaves(true);
        MatchContainers();
        MatchMovedLeaves(false);
        MatchContainers();
        MatchEditedLeaves();
        return std::move(toBase_);
    }

private:
    void Pair(int x, int b) {
        toBase_[size_t(x)] = b;
        fromBase_[size_t(b)] = x;
    }
    const SyncNode& X(int i) const { return x_.nodes[size_t(i)]; }
    const SyncNode& B(int i) const { return b_.nodes[size_t(i)]; }

    // The children of matched pairs by key, the n-th of equal keys with the n-th, all the way down.
    void MatchDown(int x0, int b0) {
        std::vector<std::pair<int, int>> pending{{x0, b0}};
        std::unordered_map<uint64_t, std::vector<int>> byKey;
        while (!pending.empty()) {
            const auto [x, b] = pending.back();
            pending.pop_back();
            const std::vector<int>& xs = X(x).children;
            const std::vector<int>& bs = B(b).children;
            // Most children stand as they stood: those are taken in step, without a lookup.
            size_t same = 0;
            while (same < xs.size() && same < bs.size() && toBase_[size_t(xs[same])] < 0 &&
                   fromBase_[size_t(bs[same])] < 0 && SameKey(X(xs[same]), B(bs[same]))) {
                Pair(xs[same], bs[same]);
                if (!X(xs[same]).children.empty()) pending.emplace_back(xs[same], bs[same]);
                ++same;
            }
            if (same == xs.size() || same == bs.size()) continue;
            byKey.clear();
            for (size_t k = same; k < bs.size(); ++k)
                if (fromBase_[size_t(bs[k])] < 0) byKey[KeyHash(B(bs[k]))].push_back(bs[k]);
            for (size_t k = same; k < xs.size(); ++k) {
                const int xc = xs[k];
                if (toBase_[size_t(xc)] >= 0) continue;
                auto it = byKey.find(KeyHash(X(xc)));
                if (it == byKey.end()) continue;
                for (int& bc : it->second) {
                    if (bc < 0 || fromBase_[size_t(bc)] >= 0 || !SameKey(X(xc), B(bc))) continue;
                    Pair(xc, bc);
                    pending.emplace_back(xc, bc);
                    bc = -1;
                    break;
                }
            }
        }
    }

    // Links and notes found elsewhere with the same key: moved. The first round takes only keys that
    // are unique on both sides, so that duplicates elsewhere do not steal a renamed group's items.
    void MatchMovedLeaves(bool uniqueOnly) {
        std::unordered_map<uint64_t, std::vector<int>> baseByKey;
        for (size_t i = 1; i < b_.nodes.size(); ++i)
            if (fromBase_[i] < 0 && IsLeaf(B(int(i)))) baseByKey[KeyHash(B(int(i)))].push_back(int(i));
        if (baseByKey.empty()) return;
        std::unordered_map<uint64_t, int> otherCount;
        if (uniqueOnly) {
            for (size_t i = 1; i < x_.nodes.size(); ++i)
                if (toBase_[i] < 0 && IsLeaf(X(int(i)))) ++otherCount[KeyHash(X(int(i)))];
        }
        for (size_t i = 1; i < x_.nodes.size(); ++i) {
            const int x = int(i);
            if (toBase_[i] >= 0 || !IsLeaf(X(x))) continue;
            const uint64_t h = KeyHash(X(x));
            auto it = baseByKey.find(h);
            if (it == baseByKey.end()) continue;
            if (uniqueOnly && (it->second.size() != 1 || otherCount[h] != 1)) continue;
            // Where one is under the same (matched) parent, that one.
            const int wantParent = toBase_[size_t(X(x).parent)];
            int chosen = -1;
            for (int b : it->second) {
                if (fromBase_[size_t(b)] >= 0 || !SameKey(X(x), B(b))) continue;
                if (chosen < 0) chosen = b;
                if (B(b).parent == wantParent) {
                    chosen = b;
                    break;
                }
            }
            if (chosen >= 0) Pair(x, chosen);
        }
    }

    // Groups, panels and pages not matched by name: the one whose children most of theirs are.
    void MatchContainers() {
        std::unordered_map<int, int> votes;
        for (size_t i = x_.nodes.size(); i-- > 1;) {
            const int x = int(i);
            if (toBase_[i] >= 0 || !X(x).IsContainer() || X(x).children.empty()) continue;
            votes.clear();
            for (int xc : X(x).children) {
                const int bc = toBase_[size_t(xc)];
                if (bc < 0) continue;
                const int candidate = B(bc).parent;
                if (candidate <= 0 || fromBase_[size_t(candidate)] >= 0) continue;
                if (B(candidate).kind != X(x).kind || B(candidate).tag != X(x).tag) continue;
                ++votes[candidate];
            }
            int best = -1, bestVotes = 0;
            for (const auto& [candidate, count] : votes)
                if (count > bestVotes || (count == bestVotes && candidate < best))
                    best = candidate, bestVotes = count;
            if (best < 0) continue;
            const size_t shared = size_t(bestVotes) * 2;
            if (shared < X(x).children.size() && shared < B(best).children.size()) continue;
            Pair(x, best);
            MatchDown(x, best);
        }
    }

    // A link or note under the same parent with the same type and either the same name (its target
    // or note was edited) or the same target or body (it was renamed).
    void MatchEditedLeaves() {
        for (size_t i = 1; i < x_.nodes.size(); ++i) {
            const int x = int(i);
            if (toBase_[i] >= 0 || !IsLeaf(X(x))) continue;
            const int bp = toBase_[size_t(X(x).parent)];
            if (bp < 0) continue;
            int byPayload = -1;
            int chosen = -1;
            for (int b : B(bp).children) {
                if (fromBase_[size_t(b)] >= 0 || !IsLeaf(B(b)) || B(b).tag != X(x).tag) continue;
                if (Equal(B(b).name, X(x).name)) {
                    chosen = b;
                    break;
                }
                if (byPayload < 0 && !X(x).payload.empty() && Equal(B(b).payload, X(x).payload)) byPayload = b;
            }
            if (chosen < 0) chosen = byPayload;
            if (chosen >= 0) Pair(x, chosen);
        }
    }

    const SyncTree& b_;
    const SyncTree& x_;
    std::vector<int> toBase_;
    std::vector<int> fromBase_;
};

// One thing across the three versions.
struct Entity {
    int b = -1, l = -1, r = -1;
    int parent = -1;  // the merged parent entity
    bool survives = false;
    bool copyFromRemote = false;  // changed two ways: the remote version goes beside it
};

template <class T>
bool Merge3(const T* base, const T& local, const T& remote, T& out) {
    if (local == remote || (base && remote == *base)) {
        out = local;
        return true;
    }
    if (base && local == *base) {
        out = remote;
        return true;
    }
    out = local;
    return false;
}

class Merger {
public:
    Merger(const SyncTree& base, const SyncTree& local, const SyncTree& remote, const SyncMachines& machines,
           SyncReport& report)
        : b_(base), l_(local), r_(remote), machines_(machines), report_(report) {}

    SyncTree Run() {
        report_ = SyncReport();
        BuildEntities();
        ChooseParents();
        DecideSurvival();
        DecideConflicts();
        SyncTree out;
        Emit(out);
        Count();
        return out;
    }

private:
    const SyncNode* BaseNode(const Entity& e) const { return e.b >= 0 ? &b_.nodes[size_t(e.b)] : nullptr; }
    const SyncNode* LocalNode(const Entity& e) const { return e.l >= 0 ? &l_.nodes[size_t(e.l)] : nullptr; }
    const SyncNode* RemoteNode(const Entity& e) const { return e.r >= 0 ? &r_.nodes[size_t(e.r)] : nullptr; }
    int BaseParent(const Entity& e) const { return e.b > 0 ? b_.nodes[size_t(e.b)].parent : -1; }
    int LocalParent(const Entity& e) const {
        return e.l > 0 ? ofLocal_[size_t(l_.nodes[size_t(e.l)].parent)] : -1;
    }
    int RemoteParent(const Entity& e) const {
        return e.r > 0 ? ofRemote_[size_t(r_.nodes[size_t(e.r)].parent)] : -1;
    }

    void BuildEntities() {
        const std::vector<int> localToBase = MatchSyncTrees(b_, l_);
        const std::vector<int> remoteToBase = MatchSyncTrees(b_, r_);
        ents_.resize(b_.nodes.size());
        for (size_t i = 0; i < b_.nodes.size(); ++i) ents_[i].b = int(i);
        ofLocal_.assign(l_.nodes.size(), -1);
        ofRemote_.assign(r_.nodes.size(), -1);
        // Adds of this machine by parent and key, for the same thing added on both sides.
        std::unordered_multimap<uint64_t, int> localAdds;
        for (size_t i = 0; i < l_.nodes.size(); ++i) {
            int e = localToBase[i];
            if (e < 0) {
                e = int(ents_.size());
                ents_.emplace_back();
            }
            ents_[size_t(e)].l = int(i);
            ofLocal_[i] = e;
            if (ents_[size_t(e)].b < 0)
                localAdds.emplace(AddKey(LocalParent(ents_[size_t(e)]), l_.nodes[i]), e);
        }
        for (size_t i = 0; i < r_.nodes.size(); ++i) {
            int e = remoteToBase[i];
            if (e < 0) {
                const int parent = ofRemote_[size_t(r_.nodes[i].parent)];
                auto [it, end] = localAdds.equal_range(AddKey(parent, r_.nodes[i]));
                for (; it != end; ++it) {
                    Entity& candidate = ents_[size_t(it->second)];
                    if (candidate.r < 0 && LocalParent(candidate) == parent &&
                        SameKey(l_.nodes[size_t(candidate.l)], r_.nodes[i])) {
                        e = it->second;
                        break;
                    }
                }
            }
            if (e < 0) {
                e = int(ents_.size());
                ents_.emplace_back();
            }
            ents_[size_t(e)].r = int(i);
            ofRemote_[i] = e;
        }
    }

    static uint64_t AddKey(int parent, const SyncNode& n) {
        return KeyHash(n) ^ (uint64_t(uint32_t(parent)) * 0x9E3779B97F4A7C15ull);
    }

    void ChooseParents() {
        for (size_t i = 1; i < ents_.size(); ++i) {
            Entity& e = ents_[i];
            const int pl = LocalParent(e), pr = RemoteParent(e), pb = BaseParent(e);
            if (e.l > 0 && e.r > 0) {
                if (!Merge3(e.b > 0 ? &pb : nullptr, pl, pr, e.parent)) ++report_.keptThisMachines;
            } else {
                e.parent = e.l > 0 ? pl : pr;
            }
        }
        // Moves on both sides can make a group its own ancestor (each moved into the other): this
        // machine's place breaks the ring, as this machine's places alone never form one.
        std::vector<size_t> seen(ents_.size(), 0);
        size_t stamp = 0;
        for (size_t i = 1; i < ents_.size(); ++i) {
            for (bool ring = true; ring;) {
                ring = false;
                seen[i] = ++stamp;
                for (int p = ents_[i].parent; p > 0; p = ents_[size_t(p)].parent) {
                    if (seen[size_t(p)] != stamp) {
                        seen[size_t(p)] = stamp;
                        continue;
                    }
                    BreakRing(p);
                    ring = true;
                    break;
                }
            }
        }
    }

    void BreakRing(int member) {
        int q = member;
        for (size_t steps = 0; steps <= ents_.size(); ++steps, q = ents_[size_t(q)].parent) {
            Entity& m = ents_[size_t(q)];
            if (m.l > 0 && m.parent != LocalParent(m)) {
                m.parent = LocalParent(m);
                return;
            }
        }
        Entity& m = ents_[size_t(member)];
        m.parent = m.l > 0 ? LocalParent(m) : RemoteParent(m);
    }

    // Changed on that side since the base: its own fields or its place.
    bool ChangedOn(const Entity& e, const SyncNode* side, int sideParent) const {
        const SyncNode* base = BaseNode(e);
        if (!base || !side) return side != nullptr;
        return !Equal(side->name, base->name) || !Equal(side->payload, base->payload) || side->size != base->size ||
               side->rect != base->rect || side->colour != base->colour || sideParent != BaseParent(e);
    }

    void DecideSurvival() {
        kids_.assign(ents_.size(), {});
        for (size_t i = 1; i < ents_.size(); ++i)
            if (ents_[i].parent >= 0 && (ents_[i].l > 0 || ents_[i].r > 0))
                kids_[size_t(ents_[i].parent)].push_back(int(i));
        // Pre-order over the merged places: a thing deleted on one side and changed on the other
        // comes back whole, as the side that changed it has it ("revived" holds that side).
        enum Revive : uint8_t { kNone, kLocal, kRemote };
        std::vector<std::pair<int, Revive>> stack{{0, kNone}};
        std::vector<int> order;
        ents_[0].survives = true;
        while (!stack.empty()) {
            const auto [i, inherited] = stack.back();
            stack.pop_back();
            order.push_back(i);
            Entity& e = ents_[size_t(i)];
            Revive revive = kNone;
            if (i > 0) {
                if (e.l > 0 && e.r > 0) {
                    e.survives = true;
                } else if (e.l > 0) {
                    const bool changed = e.b < 0 || ChangedOn(e, LocalNode(e), LocalParent(e));
                    e.survives = changed || inherited == kLocal;
                    if (e.survives && e.b >= 0) revive = kLocal;
                } else if (e.r > 0) {
                    const bool changed = e.b < 0 || ChangedOn(e, RemoteNode(e), RemoteParent(e));
                    e.survives = changed || inherited == kRemote;
                    if (e.survives && e.b >= 0) revive = kRemote;
                }
            }
            for (int k : kids_[size_t(i)]) stack.emplace_back(k, revive);
        }
        // A container stays while anything in it stays.
        for (size_t n = order.size(); n-- > 1;) {
            const Entity& e = ents_[size_t(order[n])];
            if (e.survives) ents_[size_t(e.parent)].survives = true;
        }
    }

    void DecideConflicts() {
        std::unordered_multimap<uint64_t, int> remoteAdds;
        for (size_t i = 1; i < ents_.size(); ++i) {
            const Entity& e = ents_[i];
            if (e.b < 0 && e.l < 0 && e.r > 0)
                remoteAdds.emplace(AddKey(RemoteParent(e), *RemoteNode(e)), int(i));
        }
        for (size_t i = 1; i < ents_.size(); ++i) {
            Entity& e = ents_[i];
            if (!e.survives || e.l <= 0 || e.r <= 0) continue;
            const Clean clean = Cleanness(e);
            if (!clean.look) ++report_.keptThisMachines;
            if (clean.content) continue;
            const SyncNode& local = *LocalNode(e);
            if (local.IsContainer()) {
                ++report_.keptThisMachines;
                continue;
            }
            // The other machine met the same conflict first and kept this machine's version beside
            // its own: that is the merged state already.
            SyncNode ours = local;
            ours.name = WithSuffix(local.name, FromMachineSuffix(machines_.local));
            auto [it, end] = remoteAdds.equal_range(AddKey(RemoteParent(e), ours));
            bool alreadyKept = false;
            for (; it != end && !alreadyKept; ++it)
                alreadyKept = SameKey(*RemoteNode(ents_[size_t(it->second)]), ours);
            if (alreadyKept) {
                takeRemote_.push_back(int(i));
                continue;
            }
            e.copyFromRemote = true;
            report_.keptTwice.push_back(local.name);
        }
        std::sort(takeRemote_.begin(), takeRemote_.end());
    }

    static Text WithSuffix(const Text& name, TextView suffix) {
        // A parameter stays after its TAB.
        const size_t tab = name.find(u'\t');
        Text out = name;
        out.insert(tab == Text::npos ? out.size() : tab, suffix);
        return out;
    }

    // Whether the fields of a thing on both sides merge without a field changed two ways: its
    // name, target and body (content) and its place, size, colour and a note's height (look).
    struct Clean {
        bool content;
        bool look;
    };
    template <class T>
    static bool Clean3(const T* base, const T& local, const T& remote) {
        return Equal(local, remote) || (base && (Equal(local, *base) || Equal(remote, *base)));
    }
    Clean Cleanness(const Entity& e) const {
        const SyncNode* base = BaseNode(e);
        const SyncNode& l = *LocalNode(e);
        const SyncNode& r = *RemoteNode(e);
        return Clean{Clean3(base ? &base->name : nullptr, l.name, r.name) &&
                         Clean3(base ? &base->payload : nullptr, l.payload, r.payload),
                     Clean3(base ? &base->rect : nullptr, l.rect, r.rect) &&
                         Clean3(base ? &base->colour : nullptr, l.colour, r.colour) &&
                         Clean3(base ? &base->size : nullptr, l.size, r.size)};
    }
    // The merged value of one field: the side that changed it, this machine's when both did.
    template <class T>
    static const T& Pick3(const T* base, const T& local, const T& remote) {
        return (base && Equal(local, *base)) ? remote : local;
    }
    // The merged node without its children.
    void MergeFields(const Entity& e, SyncNode& out) const {
        const SyncNode* base = BaseNode(e);
        const SyncNode& l = *LocalNode(e);
        const SyncNode& r = *RemoteNode(e);
        out.kind = l.kind;
        out.tag = l.tag;
        out.name = Pick3(base ? &base->name : nullptr, l.name, r.name);
        out.payload = Pick3(base ? &base->payload : nullptr, l.payload, r.payload);
        out.size = Pick3(base ? &base->size : nullptr, l.size, r.size);
        out.rect = Pick3(base ? &base->rect : nullptr, l.rect, r.rect);
        out.colour = Pick3(base ? &base->colour : nullptr, l.colour, r.colour);
    }
    // Whether the merged node differs from this machine's.
    bool DiffersFromLocal(const Entity& e) const {
        const SyncNode* base = BaseNode(e);
        const SyncNode& l = *LocalNode(e);
        const SyncNode& r = *RemoteNode(e);
        const auto differs = [&](const auto& bf, const auto& lf, const auto& rf) {
            return !(base && Equal(lf, bf)) ? false : !Equal(rf, lf);
        };
        return differs(base ? base->name : l.name, l.name, r.name) ||
               differs(base ? base->payload : l.payload, l.payload, r.payload) ||
               differs(base ? base->size : l.size, l.size, r.size) ||
               differs(base ? base->rect : l.rect, l.rect, r.rect) ||
               differs(base ? base->colour : l.colour, l.colour, r.colour);
    }

    // Copies a side's node without its children.
    static void CopyFields(const SyncNode& from, SyncNode& out) {
        out.kind = from.kind;
        out.tag = from.tag;
        out.name = from.name;
        out.payload = from.payload;
        out.size = from.size;
        out.rect = from.rect;
        out.colour = from.colour;
    }

    bool TakesRemote(int i) const { return std::binary_search(takeRemote_.begin(), takeRemote_.end(), i); }

    SyncNode MergedNode(int i) const {
        const Entity& e = ents_[size_t(i)];
        SyncNode out;
        if (e.l > 0 && e.r > 0 && !TakesRemote(i))
            MergeFields(e, out);
        else
            CopyFields(e.l > 0 && e.r <= 0 ? *LocalNode(e) : *RemoteNode(e), out);
        return out;
    }

    // The children of a merged container in order. The side that did not reorder the ones the
    // base had follows the side that did; the other side's own children go after the one they
    // follow there.
    std::vector<int> OrderChildren(int i) {
        const Entity& e = ents_[size_t(i)];
        std::vector<int> seqLocal, seqRemote;
        if (e.l >= 0)
            for (int c : l_.nodes[size_t(e.l)].children) seqLocal.push_back(ofLocal_[size_t(c)]);
        if (e.r >= 0)
            for (int c : r_.nodes[size_t(e.r)].children) seqRemote.push_back(ofRemote_[size_t(c)]);
        bool localFirst = e.l >= 0;
        if (e.l >= 0 && e.r >= 0 && e.b >= 0) {
            const std::vector<int>& seqBase = b_.nodes[size_t(e.b)].children;
            for (size_t k = 0; k < seqBase.size(); ++k) posInBase_[size_t(seqBase[k])] = int(k);
            localFirst = Reordered(seqLocal) || !Reordered(seqRemote);
            for (int c : seqBase) posInBase_[size_t(c)] = -1;
        }
        const std::vector<int>& primary = localFirst ? seqLocal : seqRemote;
        const std::vector<int>& secondary = localFirst ? seqRemote : seqLocal;
        const auto belongs = [&](int c) { return ents_[size_t(c)].survives && ents_[size_t(c)].parent == i; };

        std::vector<int> firsts;  // the secondary's own children before any placed one
        std::unordered_map<int, std::vector<int>> after;
        std::vector<int> placedHere;
        for (int c : primary)
            if (belongs(c) && !placed_[size_t(c)]) {
                placed_[size_t(c)] = true;
                placedHere.push_back(c);
            }
        const std::vector<int> main = placedHere;
        int previous = -1;
        for (int c : secondary) {
            if (belongs(c) && !placed_[size_t(c)]) {
                placed_[size_t(c)] = true;
                (previous < 0 ? firsts : after[previous]).push_back(c);
            }
            if (placed_[size_t(c)] && belongs(c)) previous = c;
        }
        // Each one placed is followed by the ones that follow it on the secondary side.
        std::vector<int> out, todo;
        const auto put = [&](const std::vector<int>& list) {
            for (size_t k = list.size(); k-- > 0;) todo.push_back(list[k]);
            while (!todo.empty()) {
                const int c = todo.back();
                todo.pop_back();
                out.push_back(c);
                auto it = after.find(c);
                if (it == after.end()) continue;
                for (size_t k = it->second.size(); k-- > 0;) todo.push_back(it->second[k]);
                after.erase(it);
            }
        };
        put(firsts);
        put(main);
        for (int c : kids_[size_t(i)])
            if (belongs(c) && !placed_[size_t(c)]) {
                placed_[size_t(c)] = true;
                out.push_back(c);
            }
        if (e.l >= 0 && out != seqLocal) ++report_.reordered;
        return out;
    }

    // Whether the side changed the order of the children it shares with the base.
    bool Reordered(const std::vector<int>& seq) const {
        int last = -1;
        for (int c : seq) {
            const int at = posInBase_[size_t(c)];
            if (at < 0) continue;
            if (at < last) return true;
            last = at;
        }
        return false;
    }

    void Emit(SyncTree& out) {
        posInBase_.assign(ents_.size(), -1);
        placed_.assign(ents_.size(), false);
        // (entity, parent in the output, a copy of the remote version)
        struct Step {
            int entity;
            int outParent;
            bool copy;
        };
        std::vector<Step> stack;
        const auto pushChildren = [&](int i, int outIndex) {
            const std::vector<int> children = OrderChildren(i);
            for (size_t k = children.size(); k-- > 0;) {
                if (ents_[size_t(children[k])].copyFromRemote) stack.push_back({children[k], outIndex, true});
                stack.push_back({children[k], outIndex, false});
            }
        };
        out.nodes[0].kind = SyncKind::kRoot;
        // Every entity at most once, and a copy beside each changed two ways.
        out.nodes.reserve(ents_.size() + report_.keptTwice.size());
        pushChildren(0, 0);
        while (!stack.empty()) {
            const Step s = stack.back();
            stack.pop_back();
            if (s.copy) {
                SyncNode copy;
                CopyFields(*RemoteNode(ents_[size_t(s.entity)]), copy);
                copy.name = WithSuffix(copy.name, FromMachineSuffix(machines_.remote));
                out.Add(s.outParent, std::move(copy));
                ++report_.added;
                continue;
            }
            const int at = out.Add(s.outParent, MergedNode(s.entity));
            pushChildren(s.entity, at);
        }
    }

    void Count() {
        for (size_t i = 1; i < ents_.size(); ++i) {
            const Entity& e = ents_[i];
            if (e.b > 0 && IsLeaf(b_.nodes[size_t(e.b)])) {
                ++report_.baseLinks;
                report_.remoteLost += e.r < 0;
            }
            if (e.l > 0 && !e.survives) ++report_.removed;
            if (e.l <= 0 && e.survives) ++report_.added;
            if (e.l > 0 && e.survives && e.r > 0 &&
                (TakesRemote(int(i)) || e.parent != LocalParent(e) || DiffersFromLocal(e)))
                ++report_.changed;
        }
    }

    const SyncTree& b_;
    const SyncTree& l_;
    const SyncTree& r_;
    const SyncMachines& machines_;
    SyncReport& report_;
    std::vector<Entity> ents_;
    std::vector<int> ofLocal_, ofRemote_;
    std::vector<std::vector<int>> kids_;
    std::vector<int> takeRemote_;
    std::vector<int> posInBase_;
    std::vector<bool> placed_;
};

}  // namespace

std::vector<int> MatchSyncTrees(const SyncTree& base, const SyncTree& other) {
    return Matcher(base, other).Run();
}

Text FromMachineSuffix(TextView machine) {
    return Text(u" (from ") + Text(machine) + u")";
}

SyncTree MergeSyncTrees(const SyncTree& base, const SyncTree& local, const SyncTree& remote,
                        const SyncMachines& machines, SyncReport& report) {
    return Merger(base, local, remote, machines, report).Run();
}

}  // namespace lc
