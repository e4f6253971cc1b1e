// The running program and the programs it starts.
#pragma once

#include "util/text.h"

namespace lc {

// The full path of the running program file, however long; empty when the platform cannot say.
Text RunningProgramPath();

// Starts the program file with the command line (the program's quoted path comes first, as the
// started program expects) and lets it run on its own. False when it could not be started.
bool StartProgram(const Text& programPath, const Text& commandLine);

}  // namespace lc
