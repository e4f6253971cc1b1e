// The data folder and the fixed file names inside it.
#pragma once

#include "util/data_names.h"
#include "util/text.h"

namespace lc {

// The folder of a program file's full path: everything up to and including its last backslash
// (empty when there is none, which makes every file name relative to the current directory).
Text DataFolderOf(TextView programPath);

// Plain joins: the folder must already end with a backslash.
Text ConfigFilePath(TextView folder);
Text PageFilePath(int index, TextView folder);  // index 0 is page01.ini
Text BackupFolderPath(TextView folder);

// One past the highest page file index in the folder (0: no page file); the files below it may
// have gaps. A folder that cannot be listed is probed from page01.ini up while the files exist.
int PageFilesPresent(const Text& folder);

// Finishes (or drops) the save of config.ini and the page files that a kill interrupted; before
// anything in the folder is read, and only while no other organizer can be writing in it.
void FinishInterruptedSaveIn(const Text& folder);
// Removes the temporary files that a process killed while saving left beside config.ini, the page
// files and the backups. Only while no other organizer can be writing in the folder.
void RemoveStaleTemporaries(const Text& folder);

}  // namespace lc
