// The uninstaller carried in the organizer's resource pack. Started from the install folder it only
// asks, copies itself into a folder of its own under the temporary folder and hands over to that
// copy, which can then remove the install folder's uninstaller file too.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "uninstaller/uninstall_model.h"
#include "util/data_names.h"
#include "win/known_folders.h"
#include "win/registry.h"
#include "win/shell.h"
#include "win/process.h"
#include "win/wtext.h"

#ifndef LC_WEB_HOST
#define LC_WEB_HOST "linkcellar.example"
#endif

namespace lc {
namespace {

constexpr wchar_t kTitle[] = L"Uninstall Linkcellar";
constexpr char16_t kUninstallKey[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr char16_t kProductKey[] = u"Linkcellar";

Text TemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH) n = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    Text folder = n == 0 || n > MAX_PATH ? Text() : FromW(buffer, n);
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/') folder += u'\\';
    return folder;
}

void Report(const UninstallResult& result) {
    const Text text = UninstallReport(result);
    MessageBoxW(nullptr, W(text), kTitle, MB_OK | (result.complete ? MB_ICONINFORMATION : MB_ICONERROR));
}

std::string LastErrorText(const char* what) {
    return std::string(what) + " (error " + std::to_string(GetLastError()) + ")";
}

// Makes a new folder of its own under the temporary folder: a name nobody else holds, so nothing
// placed there beforehand can be run in the uninstaller's place.
bool MakeOwnFolder(const Text& temporary, Text& folder) {
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[40];
        wsprintfW(name, L"lc-uninstall-%08lx\\", static_cast<unsigned long>(seed + attempt * 7919));
        folder = temporary + FromW(name);
        if (CreateDirectoryW(W(folder), nullptr)) return true;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

// First stage: ask, then hand over to a copy outside the install folder.
void FirstStage() {
    if (MessageBoxW(nullptr, L"Are you sure you want to completely remove Linkcellar from your computer?",
                    kTitle, MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    const Text self = ProgramFilePath();
    const size_t slash = self.rfind(u'\\');
    const Text installFolder = slash == Text::npos ? Text() : self.substr(0, slash + 1);
    UninstallResult failed;
    Text folder;
    if (!MakeOwnFolder(TemporaryFolder(), folder)) {
        failed.errorText = LastErrorText("Cannot create a temporary folder");
        Report(failed);
        return;
    }
    const Text copy = folder + kUninstallerFileName;
    if (!CopyFileW(W(self), W(copy), TRUE)) {
        failed.errorText = LastErrorText("Cannot copy the uninstaller");
        RemoveDirectoryW(W(folder));
        Report(failed);
        return;
    }
    if (!StartProgram(copy, SecondStageCommandLine(copy, installFolder))) {
        failed.errorText = LastErrorText("Cannot start the uninstaller");
        DeleteFileW(W(copy));
        RemoveDirectoryW(W(folder));
        Report(failed);
    }
}

// Second stage, run from the temporary copy: the install folder comes on the command line.
void SecondStage(const Text& installFolder) {
    // Log lines are followed only into the places the installation uses, as this user's shell names them.
    const UninstallResult result = UninstallFiles(installFolder, InstallPlacesOf(ShellKnownFolders()));
    if (result.errorText.empty()) DeleteUninstallEntry(kUninstallKey, kProductKey);
    if (result.removeSchemeKey) DeleteCurrentUserKeyTree(kSchemeKeyPath);
    // The copy and its folder go at the next restart; a running program cannot delete itself.
    const Text self = ProgramFilePath();
    MoveFileExW(W(self), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    const size_t slash = self.rfind(u'\\');
    if (slash != Text::npos) MoveFileExW(W(self.substr(0, slash)), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    Report(result);
    const Text page = UninstallPageUrl(u"https://" + Widen(LC_WEB_HOST));
    ShellExecuteW(nullptr, L"open", W(page), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace
}  // namespace lc

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const lc::Text installFolder = lc::InstallFolderFromCommandLine(lc::FromW(GetCommandLineW()));
    if (installFolder.empty())
        lc::FirstStage();
    else
        lc::SecondStage(installFolder);
    return 0;
}
