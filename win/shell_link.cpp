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

bool CreateShortcut(const ShortcutSpec& spec) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Out()))))
        return false;
    link->SetPath(W(spec.target));
    link->SetDescription(W(spec.description));
    link->SetWorkingDirectory(W(spec.workingDirectory));
    link->SetShowCmd(SW_SHOWNORMAL);
    if (!spec.arguments.empty()) link->SetArguments(W(spec.arguments));
    link->SetIconLocation(W(spec.iconPath), spec.iconIndex);
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out())))) return false;
    return SUCCEEDED(file->Save(W(spec.linkPath), TRUE));
}

}  // namespace lc
