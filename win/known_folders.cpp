#include "win/known_folders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "win/handles.h"
#include "win/wtext.h"

namespace lc {
namespace {

// The folder's current path, and its default path when it has no current one.
Text KnownFolderPath(REFKNOWNFOLDERID id) {
    for (DWORD flags : {DWORD(0), DWORD(KF_FLAG_DEFAULT_PATH)}) {
        // Declared inside the loop, so that each attempt starts with an empty holder for the
        // shell's allocation.
        CoTaskMemory<wchar_t> path;
        const HRESULT hr = SHGetKnownFolderPath(id, flags, nullptr, path.Out());
        const Text result = SUCCEEDED(hr) && path ? FromW(path.get()) : Text();
        if (!result.empty()) return result;
    }
    return Text();
}

}  // namespace

Text ShellKnownFolders::Favorites() const {
    return KnownFolderPath(FOLDERID_Favorites);
}
Text ShellKnownFolders::RoamingAppData() const {
    return KnownFolderPath(FOLDERID_RoamingAppData);
}
Text ShellKnownFolders::LocalAppData() const {
    return KnownFolderPath(FOLDERID_LocalAppData);
}
Text ShellKnownFolders::Desktop() const {
    return KnownFolderPath(FOLDERID_Desktop);
}
Text ShellKnownFolders::Documents() const {
    return KnownFolderPath(FOLDERID_Documents);
}
Text ShellKnownFolders::ProgramFiles() const {
    return KnownFolderPath(FOLDERID_ProgramFiles);
}
Text ShellKnownFolders::StartMenuPrograms() const {
    return KnownFolderPath(FOLDERID_Programs);
}
Text ShellKnownFolders::Profile() const {
    return KnownFolderPath(FOLDERID_Profile);
}

}  // namespace lc
