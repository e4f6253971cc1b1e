// Shell shortcuts (.lnk files) through the shell link object.
#pragma once

#include "util/text.h"

namespace lc {

// A shortcut file and what it points at; the folder ends with a backslash.
struct ShortcutSpec {
    Text linkPath;
    Text folder;
    Text target;
    Text description;
    Text workingDirectory;
    Text arguments;
    Text iconPath;
    int iconIndex = 0;
};

// Creates the shortcut described, replacing an existing file; true when it was saved. COM
// must be initialised on the calling thread.
bool CreateShortcut(const ShortcutSpec& shortcut);

}  // namespace lc
