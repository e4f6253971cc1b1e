// An import tree as lines for comparison: "+Title" for a folder, "Name = url" for a link, indented
// by one blank per level; a folder's subfolders come before its links, as the records have them.
#pragma once

#include <string>
#include <vector>

#include "exchange/import_folder.h"

namespace lc::test {

inline void DumpInto(const CXImportFolder& f, int depth, std::vector<std::string>& out) {
    const std::string indent(size_t(depth), ' ');
    for (const auto& sub : f.subfolders) {
        out.push_back(indent + "+" + Utf16ToUtf8(sub->title));
        DumpInto(*sub, depth + 1, out);
    }
    for (const auto& link : f.links)
        out.push_back(indent + Utf16ToUtf8(link.name) + " = " + Utf16ToUtf8(link.url));
}

inline std::vector<std::string> Dump(const CXImportFolder& root) {
    std::vector<std::string> out;
    DumpInto(root, 0, out);
    return out;
}

}  // namespace lc::test
