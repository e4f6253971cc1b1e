#include "app/startup.h"

#include <cstdint>

#include "app/paths_model.h"

// The setup marker lives in initialised data as the bytes 77 EE EE 11. The installer finds it by
// those bytes and writes zeros over them in the installed copy.
extern "C" {
__attribute__((used)) std::uint32_t lc_setup_marker = 0x11EEEE77u;
}

namespace lc {

bool IsSetupMode() {
    // A volatile read: the value is decided by the program file, not by the compiler.
    return *static_cast<volatile std::uint32_t*>(&lc_setup_marker) != 0;
}

Text DataFolder() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return Text();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return DataFolderOf(Text(reinterpret_cast<const char16_t*>(path.c_str()), path.size()));
}

Text ConfigFilePath() { return ConfigFilePath(DataFolder()); }
Text PageFilePath(int index) { return PageFilePath(index, DataFolder()); }
Text BackupFolderPath() { return BackupFolderPath(DataFolder()); }

CXSerializedAccessInt& ModifiedFlag() {
    static CXSerializedAccessInt flag;
    return flag;
}

}  // namespace lc
