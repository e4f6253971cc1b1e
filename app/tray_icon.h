// The organizer's icon in the notification area: the platform's icon record with the program's
// fixed values. The icon is removed when the record goes (with the main window).
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace lc {

class CXSysTrayIcon : public NOTIFYICONDATAA {
public:
    static constexpr UINT kIconId = 1;
    static constexpr UINT kCallbackMessage = WM_USER + 123;
    static constexpr UINT kRecordSize = 488;  // the record without the fields of later systems
    static constexpr char kTip[] = "Linkcellar";
    static constexpr UINT kBalloonTimeout = 10000;

    CXSysTrayIcon();
    ~CXSysTrayIcon();
    CXSysTrayIcon(const CXSysTrayIcon&) = delete;
    CXSysTrayIcon& operator=(const CXSysTrayIcon&) = delete;

    // Adds the icon for the window (again after the taskbar was made anew), then gives it its tip.
    bool Add(HWND owner);
    void Remove();
    // A balloon tip over the icon, titled with the tip; false when the icon is not there.
    bool ShowBalloon(const std::wstring& text);
};

}  // namespace lc
