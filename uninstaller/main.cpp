// The uninstaller carried in the organizer's resource pack.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MessageBoxW(nullptr, L"Remove Linkcellar from this computer?", L"Linkcellar Uninstall",
                MB_YESNO | MB_ICONQUESTION);
    return 0;
}
