// The data folder and the fixed file names inside it.
#pragma once

#include "util/text.h"

namespace lc {

// The folder of a program file's full path: everything up to and including its last backslash
// (empty when there is none, which makes every file name relative to the current directory).
Text DataFolderOf(TextView programPath);

// Plain joins: the folder must already end with a backslash.
Text ConfigFilePath(TextView folder);
Text PageFilePath(int index, TextView folder);  // index 0 is page01.ini
Text BackupFolderPath(TextView folder);

}  // namespace lc
