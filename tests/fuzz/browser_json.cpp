// The JSON bookmark readers (Chromium's Bookmarks and Local State, Firefox's bookmark tree) over any
// bytes: no crash, a refused file leaves the tree as it was, and a read tree holds only links the
// import may take.
#include <cstdint>
#include <string_view>

#include "exchange/json_bookmarks.h"

namespace {

bool OnlyImportable(const lc::CXImportFolder& root) {
    std::vector<const lc::CXImportFolder*> pending{&root};
    while (!pending.empty()) {
        const lc::CXImportFolder* folder = pending.back();
        pending.pop_back();
        for (const auto& link : folder->links)
            if (!lc::IsImportableAddress(link.url)) return false;
        for (const auto& sub : folder->subfolders) pending.push_back(sub.get());
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto read : {ReadChromiumBookmarks, ReadFirefoxJson}) {
        CXImportFolder root;
        size_t unreadable = 0;
        if (!read(bytes, root, unreadable) && (!root.links.empty() || !root.subfolders.empty() || unreadable))
            __builtin_trap();
        if (!OnlyImportable(root)) __builtin_trap();
    }
    for (const auto& [folder, name] : ChromiumProfileNames(bytes))
        if (name.empty()) __builtin_trap();
    return 0;
}
