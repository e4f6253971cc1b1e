/*
 * Wraps the shell, installer and file calls that turn a path into something usable. Link
 * resolution asks the installer service first and the link object second, and writes the target
 * only on success; the other functions are single steps that share no state.
 */
#include "win/shell.h"

#include <windows.h>
#include <msi.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>

#include "win/handles.h"
#include "win/wtext.h"

namespace lc {
namespace {

// An advertised shortcut names an installed product's component; the installer service knows
// where that component lives.
bool ResolveAdvertised(const Text& path, Text& target) {
    // A product or component code is a GUID in braces, 38 characters, plus the terminating null.
    wchar_t product[39] = {}, feature[MAX_FEATURE_CHARS + 1] = {}, component[39] = {};
    if (MsiGetShortcutTargetW(W(path), product, feature, component) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    // The call without a buffer only measures, and its size leaves out the null: for a path of 10
    // characters the buffer gets 11. Only a component installed on this machine counts; in other
    // states the link object is tried.
    if (MsiGetComponentPathW(product, component, nullptr, &size) != INSTALLSTATE_LOCAL) return false;
    std::wstring installed(size + 1, L'\0');
    size = DWORD(installed.size());
    if (MsiGetComponentPathW(product, component, installed.data(), &size) != INSTALLSTATE_LOCAL) return false;
    installed.resize(size);
    target = FromW(installed.c_str());
    return true;
}

bool ResolveThroughShellLink(const Text& path, Text& target) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.OutVoid())))
        return false;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.OutVoid())) ||
        FAILED(file->Load(W(path), STGM_READ)))
        return false;
    // The shell's own limit for a link's path; longer targets cannot be stored in a link.
    wchar_t buffer[MAX_PATH + 1] = {};
    // GetPath answers S_FALSE, which SUCCEEDED would accept, when the link has no file path; hence
    // the exact comparison.
    if (link->GetPath(buffer, MAX_PATH, nullptr, SLGP_UNCPRIORITY) != S_OK || !buffer[0]) return false;
    target = FromW(buffer);
    return true;
}

}  // namespace

Text ProgramFilePath() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n == 0) return Text();
        // A full buffer means that the path was cut off. With 300 characters the first call
        // returns 260, the buffer doubles to 520, and the second call returns 300.
        if (n < path.size()) return FromW(path.c_str(), n);
        path.resize(path.size() * 2);
    }
}

void ShellOpen(const Text& target) {
    ShellExecuteW(nullptr, L"open", W(target), nullptr, nullptr, SW_SHOWNORMAL);
}

bool ResolveShellLink(const Text& path, Text& target) {
    return ResolveAdvertised(path, target) || ResolveThroughShellLink(path, target);
}

bool GetPathAttributes(const Text& path, bool& isFolder) {
    const DWORD attributes = GetFileAttributesW(W(path));
    // This value has every bit set, so without the test a missing path would pass for a folder.
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

}  // namespace lc
