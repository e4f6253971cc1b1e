// The installation on Windows: the platform behind the install engine, the wait cursor while it
// runs, and starting the installed program afterwards.
#pragma once

#include <string_view>

#include "setup/install_model.h"

namespace lc {

// A pack entry without its closing NUL (the program's own pack in the program, a fixed one in tests).
using PackEntryFn = std::string_view (*)(int number);

// Installs as the options say, under the wait cursor. Messages the engine shows on the way (a marker
// count other than one) go to the kit's information box.
bool RunInstall(InstallOptions& options, PackEntryFn pack);

// Starts the installed program with no arguments (its quoted path and one blank); the caller ends
// the setup process. False when it could not be started.
bool RunInstalledProgram(const Text& path);

}  // namespace lc
