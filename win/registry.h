// The system's uninstall entry under HKEY_LOCAL_MACHINE, written and read as UTF-16.
#pragma once

#include "setup/install_model.h"

namespace lc {

// Creates or opens the key and sets "DisplayName", "UninstallString", "NoModify" and "Publisher" in
// this order. Failures are not reported: the installation goes on without the entry.
void WriteUninstallEntry(const UninstallEntry& entry);
// Deletes the key "name" under the parent key; a missing key is no error.
bool DeleteUninstallEntry(const Text& parentKeyPath, const Text& name);
// One string value of a key under HKEY_LOCAL_MACHINE, or false.
bool ReadMachineString(const Text& keyPath, const Text& valueName, Text& value);

}  // namespace lc
