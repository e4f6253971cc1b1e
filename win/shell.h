// The desktop shell as the organizer uses it: opening targets, and the file tests and link
// resolution that dropped files need.
#pragma once

#include "util/text.h"

namespace lc {

// Hands a document, folder or web address to the shell's "open" verb in a normal window; a
// failure of the shell is not reported. Matches model/item.h's ShellOpenFn.
void ShellOpen(const Text& target);

// The target of a shell link (.lnk): an advertised shortcut's installed path, else the link's own
// path. False, and the target unchanged, for anything else. COM must be initialised.
bool ResolveShellLink(const Text& path, Text& target);

// The full path of the running program file (empty when unknown).
Text ProgramFilePath();

// False when the path's attributes cannot be read.
bool GetPathAttributes(const Text& path, bool& isFolder);

}  // namespace lc
