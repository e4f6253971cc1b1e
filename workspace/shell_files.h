// Dropped files as the Windows file system and shell see them.
#pragma once

#include "model/drop_data.h"
#include "win/shell.h"

namespace lc {

class CXShellFileSystem : public CXDropFileSystem {
public:
    bool GetAttributes(const Text& path, bool& isFolder) override { return GetPathAttributes(path, isFolder); }
    bool ResolveShellLink(const Text& path, Text& target) override { return lc::ResolveShellLink(path, target); }
};

}  // namespace lc
