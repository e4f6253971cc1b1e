// Process start: the setup marker and the data folder.
#pragma once

#include <windows.h>

#include "util/text.h"

namespace lc {

// Non-zero marker: this copy is the installer. The installed copy carries zero in its place.
bool IsSetupMode();

// The folder of the running program file, ending with a backslash (empty when unknown).
Text DataFolder();
Text ConfigFilePath();
Text PageFilePath(int index);
Text BackupFolderPath();

}  // namespace lc
