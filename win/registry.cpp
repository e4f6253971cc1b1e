#include "win/registry.h"

#include <windows.h>

#include <vector>

#include "win/handles.h"
#include "win/wtext.h"

namespace lc {
namespace {

// The byte count includes the terminating null: a text of 3 characters is stored as (3 + 1) * 2 =
// 8 bytes.
bool SetString(HKEY key, const wchar_t* name, const Text& value) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

void WriteUninstallEntry(const UninstallEntry& entry) {
    RegistryKey key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, W(entry.keyPath), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_READ | KEY_WRITE, nullptr, key.Out(), nullptr) != ERROR_SUCCESS)
        return;
    SetString(key.get(), L"DisplayName", entry.displayName);
    SetString(key.get(), L"UninstallString", entry.uninstallString);
    const DWORD noModify = entry.noModify;
    RegSetValueExW(key.get(), L"NoModify", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&noModify),
                   sizeof noModify);
    SetString(key.get(), L"Publisher", entry.publisher);
}

bool DeleteUninstallEntry(const Text& parentKeyPath, const Text& name) {
    RegistryKey parent;
    // A parent key that cannot be opened gives false, even when it is missing; only the key below
    // it may be absent.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(parentKeyPath), 0, KEY_READ | KEY_WRITE, parent.Out()) !=
        ERROR_SUCCESS)
        return false;
    // RegDeleteKeyW refuses a key that still has subkeys, and the result is then false.
    const LONG result = RegDeleteKeyW(parent.get(), W(name));
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool ReadMachineString(const Text& keyPath, const Text& valueName, Text& value) {
    RegistryKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, W(keyPath), 0, KEY_READ, key.Out()) != ERROR_SUCCESS) return false;
    DWORD type = 0, bytes = 0;
    // The first query fetches only the type and the size in bytes; types other than REG_SZ are
    // turned down.
    bool ok = RegQueryValueExW(key.get(), W(valueName), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
              type == REG_SZ;
    if (ok) {
        // Stored strings need not end with a null, so one zero unit is added: 10 bytes give 5 + 1
        // = 6 units.
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        // The size is still that of the first query: a value that has grown since then makes this
        // call fail, and the caller's text stays as it was.
        ok = RegQueryValueExW(key.get(), W(valueName), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                              &bytes) == ERROR_SUCCESS;
        if (ok) value = FromW(buffer.data());
    }
    return ok;
}

namespace {

bool SetUserKeyString(const Text& keyPath, const wchar_t* name, const Text& value) {
    RegistryKey key;
    return RegCreateKeyExW(HKEY_CURRENT_USER, W(keyPath), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                           key.Out(), nullptr) == ERROR_SUCCESS &&
           SetString(key.get(), name, value);
}

}  // namespace

bool RegisterUrlScheme(const Text& keyPath, const Text& programPath) {
    const Text program = u"\"" + programPath + u"\"";
    return SetUserKeyString(keyPath, nullptr, u"URL:Linkcellar") &&
           SetUserKeyString(keyPath, L"URL Protocol", Text()) &&
           SetUserKeyString(keyPath + u"\\DefaultIcon", nullptr, program + u",0") &&
           SetUserKeyString(keyPath + u"\\shell\\open\\command", nullptr, program + u" \"%1\"");
}

bool DeleteCurrentUserKeyTree(const Text& keyPath) {
    const LONG result = RegDeleteTreeW(HKEY_CURRENT_USER, W(keyPath));
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace lc
