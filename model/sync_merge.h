// The three-way merge of sync: the workspace as it was at the last sync (the base), as this machine
// has it and as the place's copy has it, merged into one workspace.
//
// Page files carry no identifiers, so things are matched between two versions by what they are:
// top-down, the children of matched parents by their key (pages and panels by name, items by type,
// name, target or body and size), the n-th of equal keys with the n-th; then links and notes that
// moved (between groups, panels and pages) by their key alone, first where it is unique, then in
// document order; then renamed or recoloured containers (groups, panels, pages) by the children
// they still share; then edited links and notes under the same parent by type and name (an edited
// target or note) or type and target (a rename). What stays unmatched is an add or a delete. Things
// added on both sides are one where they have the same key under the same parent.
//
// The rules, field by field: what one side changed is taken; a name, target or body changed two
// ways keeps both links or notes, the other machine's beside this one's with " (from MACHINE)"
// added to its name (a container keeps this machine's name: doubling it would double all it
// holds); a place, size, colour or parent changed two ways keeps this machine's. A thing deleted on
// one side and changed on the other stays, with what it holds as the changing side has it; a
// container stays while anything in it stays. The order of a container's children follows the
// side that reordered the ones the base had, and each side's new ones go after the one they follow
// there. With one side unchanged the merge is exactly the other side, so machines that sync twice
// without edits between end with the same workspace.
#pragma once

#include <vector>

#include "model/sync_tree.h"
#include "util/text.h"

namespace lc {

// For every node of `other`, the node of `base` it is taken to be, or -1 (added).
std::vector<int> MatchSyncTrees(const SyncTree& base, const SyncTree& other);

struct SyncReport {
    // This machine's workspace against the merged one.
    int added = 0;
    int removed = 0;
    int changed = 0;
    int reordered = 0;  // containers whose children (or pages) now stand in another order
    // Things changed two ways whose other version was kept beside this machine's, by name.
    std::vector<Text> keptTwice;
    // Names, places, sizes and colours changed two ways where this machine's was kept (a container
    // is not doubled for its name, nor anything for its place).
    int keptThisMachines = 0;
    // Links and notes of the base that the place's copy no longer has, of how many.
    int remoteLost = 0;
    int baseLinks = 0;

    bool ChangesThisMachine() const { return added + removed + changed + reordered > 0; }
};

struct SyncMachines {
    Text local;   // this machine's name
    Text remote;  // the machine that wrote the place's copy
};

// The suffix a kept-twice thing gets: " (from MACHINE)".
Text FromMachineSuffix(TextView machine);

// Both sides' changes since the base. An empty base (no pages) is a first sync.
SyncTree MergeSyncTrees(const SyncTree& base, const SyncTree& local, const SyncTree& remote,
                        const SyncMachines& machines, SyncReport& report);

}  // namespace lc
