// Starting other programs.
#pragma once

#include "util/text.h"

namespace lc {

// Starts the program file with the command line (the program's quoted path comes first, as the
// started program expects) and lets it run on its own. False when it could not be started.
bool StartProgram(const Text& programPath, const Text& commandLine);

}  // namespace lc
