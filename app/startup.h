// Process start: the setup marker, the data folder and the process-wide modified flag.
#pragma once

#include <windows.h>

#include "util/serialized_access.h"
#include "util/text.h"

namespace lc {

// Non-zero marker: this copy is the installer. The installed copy carries zero in its place.
bool IsSetupMode();

// The folder of the running program file, ending with a backslash (empty when unknown).
Text DataFolder();
Text ConfigFilePath();
Text PageFilePath(int index);
Text BackupFolderPath();

// Set by every change to pages, panels and items; the main window saves within a minute of it.
CXSerializedAccessInt& ModifiedFlag();

}  // namespace lc
