#include "app/tray_icon.h"

#include <cstring>

#include "resources/resource.h"
#include "win/gdi.h"

namespace lc {

static_assert(sizeof(NOTIFYICONDATAA) >= CXSysTrayIcon::kRecordSize, "the record holds the fields used");

CXSysTrayIcon::CXSysTrayIcon() : NOTIFYICONDATAA{} {
    cbSize = kRecordSize;
}

CXSysTrayIcon::~CXSysTrayIcon() {
    if (hWnd) Remove();
}

bool CXSysTrayIcon::Add(HWND owner) {
    const HINSTANCE module = GetModuleHandleW(nullptr);
    // A copy of our own at the small icon's size: the shell copies it on NIM_ADD, and an icon
    // LoadIcon shares may not be destroyed.
    const auto load = [module](int id) {
        return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
    };
    Icon icon(load(IDI_TRAY));
    if (!icon.get()) icon.Reset(load(IDI_PROGRAM));
    hWnd = owner;
    uID = kIconId;
    uFlags = NIF_MESSAGE | NIF_ICON;
    uCallbackMessage = kCallbackMessage;
    hIcon = icon.get();
    const bool added = Shell_NotifyIconA(NIM_ADD, this) != FALSE;
    icon.Reset();
    hIcon = nullptr;
    uFlags = NIF_TIP;
    std::strncpy(szTip, kTip, sizeof szTip - 1);
    szTip[sizeof szTip - 1] = '\0';
    Shell_NotifyIconA(NIM_MODIFY, this);
    return added;
}

bool CXSysTrayIcon::ShowBalloon(const std::wstring& text) {
    if (!hWnd) return false;
    uFlags = NIF_INFO;
    // The record is the 8-bit one: the text goes over in the system's code page.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), int(text.size()), szInfo, sizeof szInfo - 1,
                                      nullptr, nullptr);
    szInfo[n > 0 ? n : 0] = '\0';
    std::strncpy(szInfoTitle, kTip, sizeof szInfoTitle - 1);
    szInfoTitle[sizeof szInfoTitle - 1] = '\0';
    dwInfoFlags = NIIF_INFO;
    uTimeout = kBalloonTimeout;
    return Shell_NotifyIconA(NIM_MODIFY, this) != FALSE;
}

void CXSysTrayIcon::Remove() {
    uFlags = 0;
    Shell_NotifyIconA(NIM_DELETE, this);
    hWnd = nullptr;
}

}  // namespace lc
