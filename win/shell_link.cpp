/*
 * Fills a shell link object in memory and writes it out through the same object's IPersistFile
 * interface.
 */
#include "win/shell_link.h"

#include <windows.h>
#include <shlobj.h>

#include "win/handles.h"
#include "win/wtext.h"

namespace lc {

bool CreateShortcut(const ShortcutSpec& shortcut) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.OutVoid())))
        return false;
    // The results of the setters are not looked at; the return value tells only whether the file
    // was saved.
    link->SetPath(W(shortcut.target));
    link->SetDescription(W(shortcut.description));
    link->SetWorkingDirectory(W(shortcut.workingDirectory));
    link->SetShowCmd(SW_SHOWNORMAL);
    if (!shortcut.arguments.empty()) link->SetArguments(W(shortcut.arguments));
    link->SetIconLocation(W(shortcut.iconPath), shortcut.iconIndex);
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.OutVoid()))) return false;
    // Nothing reaches the disk before this call. TRUE makes the saved path the object's current
    // file.
    return SUCCEEDED(file->Save(W(shortcut.linkPath), TRUE));
}

}  // namespace lc
