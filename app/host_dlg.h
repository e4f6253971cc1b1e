// The two ways the program runs: the setup wizard, or the hidden host window that runs the
// organizer's main window modally.
#pragma once

#include <windows.h>

namespace lc {

int RunSetupMode(HINSTANCE instance);
int RunNormalMode(HINSTANCE instance);

}  // namespace lc
