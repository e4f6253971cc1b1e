#include "win/folder_claim.h"

#include <cstdint>

#include "win/wtext.h"

namespace lc {

Text DataFolderClaimName(const Text& folder) {
    wchar_t name[80];
    BY_HANDLE_FILE_INFORMATION info{};
    const KernelHandle handle(CreateFileW(folder.empty() ? L"." : W(folder), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle && GetFileInformationByHandle(handle.get(), &info)) {
        wsprintfW(name, L"Local\\Linkcellar-%08lx-%08lx%08lx", info.dwVolumeSerialNumber, info.nFileIndexHigh,
                  info.nFileIndexLow);
    } else {
        uint32_t hash = 2166136261u;
        for (char16_t c : LowerAZ(folder)) hash = (hash ^ c) * 16777619u;
        wsprintfW(name, L"Local\\Linkcellar-%08lx", static_cast<unsigned long>(hash));
    }
    return FromW(name);
}

KernelHandle ClaimDataFolderMapping(const Text& folder, bool& first) {
    const Text name = DataFolderClaimName(folder);
    KernelHandle claim(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(HWND), W(name)));
    first = !claim || GetLastError() != ERROR_ALREADY_EXISTS;
    return claim;
}

}  // namespace lc
