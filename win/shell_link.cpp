#include "win/shell_link.h"

#include <windows.h>
#include <shlobj.h>

#include "win/wtext.h"

namespace lc {
namespace {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    T** Out() { return &p_; }
    T* get() const { return p_; }

private:
    T* p_ = nullptr;
};

}  // namespace

bool CreateShortcut(const ShortcutSpec& shortcut) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Out()))))
        return false;
    link->SetPath(W(shortcut.target));
    link->SetDescription(W(shortcut.description));
    link->SetWorkingDirectory(W(shortcut.workingDirectory));
    link->SetShowCmd(SW_SHOWNORMAL);
    if (!shortcut.arguments.empty()) link->SetArguments(W(shortcut.arguments));
    link->SetIconLocation(W(shortcut.iconPath), shortcut.iconIndex);
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())))) return false;
    return SUCCEEDED(file->Save(W(shortcut.linkPath), TRUE));
}

}  // namespace lc
