// Shell shortcuts (.lnk files) through the shell link object.
#pragma once

#include "setup/install_model.h"

namespace lc {

// Creates the shortcut described, replacing an existing file; true when it was saved. COM
// must be initialised on the calling thread.
bool CreateShortcut(const ShortcutSpec& shortcut);

}  // namespace lc
