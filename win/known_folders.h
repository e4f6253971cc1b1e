// The shell's known folders behind the portable KnownFolders interface.
#pragma once

#include "util/known_folders.h"

namespace lc {

// Each path as the shell gives it (no trailing backslash), or empty when the shell has none.
class ShellKnownFolders : public KnownFolders {
public:
    Text Favorites() const override;
    Text RoamingAppData() const override;
    Text LocalAppData() const override;
    Text Desktop() const override;
    Text Documents() const override;
    Text ProgramFiles() const override;
    Text StartMenuPrograms() const override;
    Text Profile() const override;
};

}  // namespace lc
