#include "setup/install_platform.h"

#include <windows.h>

#include "uikit/message_box.h"
#include "win/known_folders.h"
#include "win/process.h"
#include "win/registry.h"
#include "win/shell.h"
#include "win/shell_link.h"

namespace lc {
namespace {

class WindowsInstallPlatform : public InstallPlatform {
public:
    explicit WindowsInstallPlatform(PackEntryFn pack) : pack_(pack) {}

    Text RunningProgramPath() override { return ProgramFilePath(); }
    const KnownFolders& Folders() override { return folders_; }
    std::string_view PackEntry(int number) override { return pack_(number); }
    bool CreateShortcut(const ShortcutSpec& shortcut) override { return lc::CreateShortcut(shortcut); }
    void WriteUninstallEntry(const UninstallEntry& entry) override { lc::WriteUninstallEntry(entry); }
    bool RegisterScheme(const Text& programPath) override { return RegisterUrlScheme(kSchemeKeyPath, programPath); }
    void ShowInformation(const std::string& message) override {
        CXMessageBox::Show(std::string_view(message), kBoxOk, kIconInfo);
    }

private:
    PackEntryFn pack_;
    ShellKnownFolders folders_;
};

// The installation blocks the message loop, so the cursor set here stays until it is put back.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace

bool RunInstall(InstallOptions& options, PackEntryFn pack) {
    // Declared first and so destroyed last; the old cursor comes back on success and failure
    // alike.
    WaitCursor wait;
    WindowsInstallPlatform platform(pack);
    return Install(options, platform);
}

bool RunInstalledProgram(const Text& path) {
    return StartProgram(path, u"\"" + path + u"\" ");
}

}  // namespace lc
