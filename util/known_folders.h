// The user's and the system's folders, as the platform names them. The Windows build fills this in
// from the shell's known folders; tests give fixed paths. Each path is empty when the platform has none.
#pragma once

#include "util/text.h"

namespace lc {

class KnownFolders {
public:
    virtual ~KnownFolders() = default;
    virtual Text Favorites() const = 0;
    virtual Text RoamingAppData() const = 0;
    // Where the Chromium-family browsers keep their profiles; none unless the platform says.
    virtual Text LocalAppData() const { return Text(); }
    virtual Text Desktop() const = 0;
    // The user's documents; none unless the platform says.
    virtual Text Documents() const { return Text(); }
    virtual Text ProgramFiles() const = 0;
    virtual Text StartMenuPrograms() const = 0;
    virtual Text Profile() const = 0;
};

}  // namespace lc
