// The sync merge over any three record streams (the bytes split at 0x01 into base, this machine and
// the place, each byte one character): no crash, the merged workspace reads back as written, and
// when one side kept the base the merge is exactly the other side.
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/sync_merge.h"
#include "model/sync_tree.h"

namespace {

lc::SyncTree Read(std::string_view bytes) {
    // Through the writer once, as every sync stores a workspace.
    lc::SyncTree first, tree;
    lc::ReadSyncTree({lc::Widen(bytes)}, first);
    lc::ReadSyncTree(lc::WriteSyncTree(first), tree);
    return tree;
}

std::vector<lc::Text> Merged(const lc::SyncTree& b, const lc::SyncTree& l, const lc::SyncTree& r) {
    lc::SyncReport report;
    return lc::WriteSyncTree(lc::MergeSyncTrees(b, l, r, lc::SyncMachines{u"A", u"B"}, report));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t one = bytes.find('\x01');
    const size_t two = one == std::string_view::npos ? one : bytes.find('\x01', one + 1);
    if (two == std::string_view::npos) return 0;
    const lc::SyncTree base = Read(bytes.substr(0, one));
    const lc::SyncTree local = Read(bytes.substr(one + 1, two - one - 1));
    const lc::SyncTree remote = Read(bytes.substr(two + 1));

    const std::vector<lc::Text> merged = Merged(base, local, remote);
    lc::SyncTree again;
    lc::ReadSyncTree(merged, again);
    if (lc::WriteSyncTree(again) != merged) __builtin_trap();
    if (Merged(base, local, base) != lc::WriteSyncTree(local)) __builtin_trap();
    if (Merged(base, base, remote) != lc::WriteSyncTree(remote)) __builtin_trap();
    return 0;
}
