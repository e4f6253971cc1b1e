// The system's uninstall entry under HKEY_LOCAL_MACHINE, written and read as UTF-16.
#pragma once

#include "util/text.h"

namespace lc {

// The values of the system's uninstall entry.
struct UninstallEntry {
    Text keyPath;  // under HKEY_LOCAL_MACHINE
    Text displayName;
    Text uninstallString;  // the uninstaller's path in double quotes
    Text publisher;
    unsigned noModify = 1;
};

// Creates or opens the key and sets "DisplayName", "UninstallString", "NoModify" and "Publisher" in
// this order. Failures are not reported: the installation goes on without the entry.
void WriteUninstallEntry(const UninstallEntry& entry);
// Deletes the key "name" under the parent key; a missing key is no error.
bool DeleteUninstallEntry(const Text& parentKeyPath, const Text& name);
// The linkcellar: scheme for the current user (under HKEY_CURRENT_USER at `keyPath`): opening a
// "linkcellar:" address starts the program with the address as its one argument. False when the
// keys cannot be written.
bool RegisterUrlScheme(const Text& keyPath, const Text& programPath);
// Deletes a key of the current user with everything below it; a missing key is no error.
bool DeleteCurrentUserKeyTree(const Text& keyPath);
// One string value of a key under HKEY_LOCAL_MACHINE, or false.
bool ReadMachineString(const Text& keyPath, const Text& valueName, Text& value);

}  // namespace lc
