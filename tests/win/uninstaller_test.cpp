// The real uninstaller's second stage with a crafted uninstall log: it deletes the program's own
// files and the shortcuts and folders the installation makes, and nothing the log names elsewhere;
// its closing message names what it kept and the lines it did not follow.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/win/support/win_test.h"
#include "util/file.h"
#include "util/uninstall_log.h"
#include "win/known_folders.h"
#include "win/wtext.h"

namespace lc {
namespace {

// Bounds each of two waits separately, the one for the closing box and the one for the end of the
// process, so a stuck run can take about two minutes before the process is terminated.
constexpr DWORD kDeadlineMs = 60000;

// Wine's launcher for web addresses runs a program that does nothing while the test runs, so the
// uninstaller's closing web page opens no browser.
class QuietBrowser {
public:
    // When the key cannot be opened or created, key_ stays null and the destructor has nothing to
    // put back.
    QuietBrowser() {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS)
            return;
        // The registry counts in bytes, not characters: 512 characters make 1024 bytes here.
        DWORD size = sizeof old_;
        had_ = RegQueryValueExW(key_, L"Browsers", nullptr, nullptr, reinterpret_cast<BYTE*>(old_), &size) ==
               ERROR_SUCCESS;
        const wchar_t quiet[] = L"true";
        // The size includes the terminating zero that a REG_SZ value must store: 5 characters, 10
        // bytes.
        RegSetValueExW(key_, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(quiet), sizeof quiet);
    }
    // Runs on a failed ASSERT too, since that returns from the test body, so the user's own
    // setting comes back either way.
    ~QuietBrowser() {
        if (!key_) return;
        if (had_)
            RegSetValueExW(key_, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(old_),
                           DWORD((lstrlenW(old_) + 1) * sizeof(wchar_t)));
        else
            RegDeleteValueW(key_, L"Browsers");
        RegCloseKey(key_);
    }
    // A copy would restore the value and close the same key a second time.
    QuietBrowser(const QuietBrowser&) = delete;
    QuietBrowser& operator=(const QuietBrowser&) = delete;

private:
    HKEY key_ = nullptr;
    wchar_t old_[512] = L"";
    // Tells a value that was absent, which is deleted again, from one that was there, which is
    // written back.
    bool had_ = false;
};

// Travels through the LPARAM of EnumWindows: the process id goes in, the window comes out.
struct FindBox {
    DWORD process;
    HWND found;
};

// Returning FALSE ends the enumeration at the first match. "#32770" is the system's window class
// for dialogs, message boxes included; a longer class name is cut to 15 characters and still
// cannot equal it.
BOOL CALLBACK MatchBox(HWND window, LPARAM arg) {
    auto* find = reinterpret_cast<FindBox*>(arg);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (owner == find->process && IsWindowVisible(window) && lstrcmpW(cls, L"#32770") == 0) {
        find->found = window;
        return FALSE;
    }
    return TRUE;
}

// The message box of the process, once it shows one; null when the process ends first or the
// deadline passes.
HWND WaitForBox(const PROCESS_INFORMATION& process) {
    const DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
    // gives 0x200, or 512 ms.
    while (GetTickCount() - start < kDeadlineMs) {
        FindBox find{process.dwProcessId, nullptr};
        // EnumWindows also returns FALSE when the callback stops it, so the result is read from
        // find and not from the call.
        EnumWindows(&MatchBox, reinterpret_cast<LPARAM>(&find));
        if (find.found) return find.found;
        // Serves as the pause between two looks and notices the end of the process at once.
        if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

bool Make(const Text& path) {
    return test::WriteBytes(path, "x");
}

TEST(Uninstaller, CraftedLogDeletesOnlyWhatTheInstallationMade) {
    test::TempFolder temp;
    const Text root = temp.path();
    const ShellKnownFolders known;
    Text desktop = known.Desktop();
    EnsureTrailingSeparator(desktop);
    const Text menu = MenuFolder(known.StartMenuPrograms());
    const Text virtualStore = VirtualStoreRoot(known.Profile());
    ASSERT_FALSE(desktop.empty() || menu.empty() || virtualStore.empty());
    // The installation's own shortcuts are deleted by this test: none may be there before it.
    ASSERT_FALSE(PathExists(desktop + kShortcutFileName) || PathExists(menu)) << "an installation is present";

    // Must be asked before the loop below creates the folder; the cleanup removes it only if this
    // test made it.
    const bool madeStore = !FolderExists(virtualStore);
    const Text install = root + u"Linkcellar\\";
    // The process id keeps the folder apart from those of other runs.
    const Text store = virtualStore + u"lc-wintest-" + FromInt(GetCurrentProcessId()) + u"\\";
    // Parents stand before their children, as each folder is created singly. One that already
    // exists, as the virtual store may, is accepted.
    for (const Text& folder : {install, install + u"Backup\\", install + u"Tools\\", root + u"Documents\\",
                               root + u"Documents\\Linkcellar\\", root + u"Empty\\", virtualStore, store,
                               store + u"Linkcellar\\", menu, root + u"run\\"})
        ASSERT_TRUE(CreateOneFolder(folder) || FolderExists(folder)) << Utf16ToUtf8(folder);

    // Together with notOurs these mark the edges of the name patterns: page01.ini and PAGE12.INI
    // go, page1.ini stays; a dated backup goes, mybackup.bkp stays.
    const Text ours[] = {install + u"Linkcellar.exe",
                         install + u"uninstall-linkcellar.exe",
                         install + u"help.mht",
                         install + u"config.ini",
                         install + u"page01.ini",
                         install + u"PAGE12.INI",
                         install + u"config.ini.lc-tmp",
                         install + u"Backup\\2026-01-02-auto.bkp",
                         install + u"Backup\\2026-01-03-backup.bkp",
                         store + u"Linkcellar\\config.ini",
                         store + u"Linkcellar\\page01.ini",
                         desktop + kShortcutFileName,
                         menu + kShortcutFileName};
    // Documents\Linkcellar\config.ini bears one of the program's own names, so only its place can
    // save it; the other desktop shortcut is in the right place, so only its name can.
    const Text notOurs[] = {install + u"mynotes.ini",         install + u"notes.txt",
                            install + u"page1.ini",           install + u"Backup\\mybackup.bkp",
                            install + u"Tools\\tool.txt",     store + u"Linkcellar\\mine.txt",
                            root + u"Documents\\report.docx", root + u"Documents\\Linkcellar\\config.ini",
                            desktop + u"lc-wintest-other.lnk"};
    for (const Text& path : ours) ASSERT_TRUE(Make(path)) << Utf16ToUtf8(path);
    for (const Text& path : notOurs) ASSERT_TRUE(Make(path)) << Utf16ToUtf8(path);
    // Genuine lines stand before and after the crafted ones, so a refused line must not end the
    // reading. The paths with ".." begin with a permitted folder and then climb out of it, which a
    // plain comparison of prefixes would let through.
    const std::string log = UninstallLogLine(kLogVirtualStore, store) +
                            UninstallLogLine(kLogVirtualStore, root + u"Documents\\") +
                            UninstallLogLine(kLogVirtualStore, virtualStore + u"..\\..\\..\\") +
                            UninstallLogLine(kLogShortcut, root + u"Documents\\report.docx") +
                            UninstallLogLine(kLogShortcut, desktop + u"lc-wintest-other.lnk") +
                            UninstallLogLine(kLogShortcut, desktop + u"..\\Linkcellar.lnk") +
                            UninstallLogLine(kLogMenuFolder, root + u"Empty\\") +
                            UninstallLogLine(kLogShortcut, desktop + kShortcutFileName) +
                            UninstallLogLine(kLogShortcut, menu + kShortcutFileName) +
                            UninstallLogLine(kLogMenuFolder, menu);
    ASSERT_TRUE(test::WriteBytes(install + u"uninstall.log", log));

    // The second stage as the first starts it: a copy outside the install folder, given the folder.
    const Text copy = root + u"run\\uninstall-linkcellar.exe";
    ASSERT_TRUE(CopyFileW(W(Widen("Z:" LC_BUILD_DIR "/uninstall-linkcellar.exe")), W(copy), FALSE));
    // The folder goes unquoted: under the usual argument rules its trailing backslash would escape
    // a closing quote.
    std::wstring command = L"\"" + std::wstring(W(copy)) + L"\" " + W(install);
    // Has to be in place before the process starts and stays until the test returns.
    QuietBrowser quiet;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, hence the modifiable buffer of the string.
    ASSERT_TRUE(CreateProcessW(W(copy), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    const HWND box = WaitForBox(process);
    // The texts are read before OK is posted, because the box is gone afterwards.
    const Text report = box ? test::StaticTexts(box) : Text();
    if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
    const bool ended = WaitForSingleObject(process.hProcess, kDeadlineMs) == WAIT_OBJECT_0;
    // The process is ended and its handles are closed before the ASSERT below, which would return
    // and leave them open.
    if (!ended) TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_TRUE(box) << "no closing message";
    EXPECT_TRUE(ended);

    for (const Text& path : ours) EXPECT_FALSE(PathExists(path)) << "left: " << Utf16ToUtf8(path);
    for (const Text& path : notOurs) EXPECT_TRUE(FileExists(path)) << "deleted: " << Utf16ToUtf8(path);
    EXPECT_FALSE(PathExists(install + u"uninstall.log"));
    EXPECT_FALSE(PathExists(menu));
    // The folder is empty on purpose: nothing in it would hinder its removal, so it survives only
    // if its log line was refused.
    EXPECT_TRUE(FolderExists(root + u"Empty\\"));
    EXPECT_TRUE(FolderExists(install)) << "the user's files keep the folder";

    // Position 0 means that the message begins with this sentence.
    EXPECT_EQ(report.find(u"Uninstall incomplete. Some items cannot be removed"), 0u) << Utf16ToUtf8(report);
    // Kept files appear as quoted paths, skipped lines with their log letter in front: F for a
    // shortcut, V for the virtual store, D for the menu folder.
    for (const Text& named :
         {Text(u"Kept, not the program's own files:"), u"'" + install + u"mynotes.ini'",
          u"'" + install + u"Backup\\mybackup.bkp'", u"'" + store + u"Linkcellar\\mine.txt'",
          Text(u"Log lines skipped, outside the installation:"), u"'F " + root + u"Documents\\report.docx'",
          u"'V " + root + u"Documents\\'", u"'D " + root + u"Empty\\'"})
        EXPECT_NE(report.find(named), Text::npos) << Utf16ToUtf8(named) << "\n" << Utf16ToUtf8(report);

    // What the test made outside its own folder goes again.
    DeleteOneFile(desktop + u"lc-wintest-other.lnk");
    DeleteOneFile(store + u"Linkcellar\\mine.txt");
    // From the inside out, since only an empty folder can be removed.
    RemoveEmptyFolder(store + u"Linkcellar");
    RemoveEmptyFolder(store.substr(0, store.size() - 1));
    if (madeStore) RemoveEmptyFolder(virtualStore.substr(0, virtualStore.size() - 1));
}

}  // namespace
}  // namespace lc
