// The Windows pieces of the installation: shortcuts, the uninstall entry and the known folders.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include "exchange/favorites.h"
#include "exchange/import_sources.h"
#include "setup/install_model.h"
#include "setup/install_platform.h"
#include "util/file.h"
#include "win/com.h"
#include "win/known_folders.h"
#include "win/registry.h"
#include "win/shell_link.h"
#include "win/wtext.h"

namespace lc {
namespace {

// GetTempPathW gives a path that ends with a backslash, so callers append a name to the result
// directly.
Text TempFolder() {
    wchar_t buf[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    return FromW(buf, n);
}

TEST(SetupPlatform, ShortcutResolvesToItsTarget) {
    OleSession ole;
    ASSERT_TRUE(ole.ok());
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const Text folder = TempFolder() + u"lc-shortcut-" + FromInt(GetCurrentProcessId()) + u"\\";
    ASSERT_TRUE(CreateOneFolder(folder));
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const ShortcutSpec shortcut = MakeShortcutSpec(folder, FromW(self));
    ASSERT_TRUE(CreateShortcut(shortcut));
    ASSERT_TRUE(CreateShortcut(shortcut));  // replaces the file it made

    IShellLinkW* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&link))));
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    // The link object is filled from the file on disk, so the getters below report what was really
    // stored and not what the spec holds.
    ASSERT_TRUE(SUCCEEDED(file->Load(W(shortcut.linkPath), STGM_READ)));
    // The buffers start empty, so a getter that fails leaves text that cannot match the expected
    // value.
    wchar_t target[MAX_PATH] = L"", description[MAX_PATH] = L"", directory[MAX_PATH] = L"";
    link->GetPath(target, MAX_PATH, nullptr, 0);
    link->GetDescription(description, MAX_PATH);
    link->GetWorkingDirectory(directory, MAX_PATH);
    file->Release();
    link->Release();
    EXPECT_TRUE(EqualsNoCaseAZ(FromW(target), shortcut.target)) << Utf16ToUtf8(FromW(target));
    EXPECT_EQ(FromW(description), u"Linkcellar");
    EXPECT_TRUE(EqualsNoCaseAZ(FromW(directory), shortcut.workingDirectory));

    // The file goes first, because only an empty folder can be removed. The last check then names
    // a folder whose parent is gone too, so saving the link has to fail.
    EXPECT_TRUE(DeleteOneFile(shortcut.linkPath));
    EXPECT_TRUE(RemoveEmptyFolder(folder));
    EXPECT_FALSE(CreateShortcut(MakeShortcutSpec(folder + u"missing\\", FromW(self))));
}

TEST(SetupPlatform, UninstallEntryInUtf16) {
    const Text parent = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    const Text name = u"LinkcellarTest" + FromInt(GetCurrentProcessId());
    UninstallEntry entry =
        MakeUninstallEntry(parent, u"v1.0", u"C:\\Program Files\\Ünï 日本\\uninstall-linkcellar.exe");
    // The key path made for the product is replaced by one with the process id, so the test
    // neither overwrites nor deletes the entry of a real installation. The key lies under
    // HKEY_LOCAL_MACHINE, so the test needs the right to write there.
    entry.keyPath = parent + u"\\" + name;
    WriteUninstallEntry(entry);
    Text value;
    ASSERT_TRUE(ReadMachineString(entry.keyPath, u"UninstallString", value));
    // The path has spaces, so the command is stored inside quotes. Its accented and Japanese
    // letters must come back unchanged.
    EXPECT_EQ(value, u"\"C:\\Program Files\\Ünï 日本\\uninstall-linkcellar.exe\"");
    ASSERT_TRUE(ReadMachineString(entry.keyPath, u"DisplayName", value));
    EXPECT_EQ(value, u"Linkcellar v1.0");
    ASSERT_TRUE(ReadMachineString(entry.keyPath, u"Publisher", value));
    EXPECT_EQ(value, u"Quarnel Labs");
    DWORD noModify = 0, size = sizeof noModify, type = 0;
    // RRF_RT_REG_DWORD makes the call fail when the value is stored as another type, such as a
    // string holding "1".
    EXPECT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, W(entry.keyPath), L"NoModify", RRF_RT_REG_DWORD, &type,
                           &noModify, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(noModify, 1u);

    EXPECT_TRUE(DeleteUninstallEntry(parent, name));
    EXPECT_FALSE(ReadMachineString(entry.keyPath, u"DisplayName", value));
    EXPECT_TRUE(DeleteUninstallEntry(parent, name));  // already gone
}

TEST(SetupPlatform, KnownFolders) {
    OleSession ole;
    const ShellKnownFolders known;
    for (const Text& folder : {known.Desktop(), known.ProgramFiles(), known.Profile(), known.RoamingAppData(),
                               known.LocalAppData(), known.StartMenuPrograms(), known.Favorites(),
                               known.Documents()}) {
        // This has to be an ASSERT: calling back() on an empty text is undefined.
        ASSERT_FALSE(folder.empty());
        EXPECT_NE(folder.back(), u'\\') << Utf16ToUtf8(folder);
    }
    EXPECT_TRUE(FolderExists(known.Profile()));
    EXPECT_TRUE(FolderExists(known.ProgramFiles()));
    const Text favorites = FavoritesFolder(known);
    // The known folders come without a closing backslash, and FavoritesFolder adds it so that
    // names can be appended.
    EXPECT_EQ(favorites, known.Favorites() + u"\\");
}

TEST(SetupPlatform, InstalledProgramStartsOnItsOwn) {
    wchar_t system[MAX_PATH];
    const UINT n = GetSystemDirectoryW(system, MAX_PATH);
    // hostname.exe is part of Windows, prints one line and ends by itself, so the test leaves no
    // program running.
    EXPECT_TRUE(RunInstalledProgram(FromW(system, n) + u"\\hostname.exe"));
    EXPECT_FALSE(RunInstalledProgram(TempFolder() + u"lc-missing\\Linkcellar.exe"));
}

// In the real 32-bit process: a backup whose stated size the process cannot hold is unreadable,
// for the setup's Firefox group and for the import, and the program goes on.
TEST(SetupPlatform, ABackupLargerThanTheProcessHoldsIsUnreadable) {
    const Text profile = TempFolder() + u"lc-profile-" + FromInt(GetCurrentProcessId()) + u"\\";
    ASSERT_TRUE(CreateOneFolder(profile));
    ASSERT_TRUE(CreateOneFolder(profile + u"bookmarkbackups\\"));
    const Text backup = profile + u"bookmarkbackups\\bookmarks-2026-12-18_1_a.jsonlz4";
    // 2 GB stated, which a block of 9 MB could hold, but no 32-bit process can take in one piece.
    std::string bytes("mozLz40\0\xF0\xFF\xFF\x7F", 12);
    // An LZ4 block can grow to about 255 times its size. Here 9 MB is 9,437,184 bytes, times 255
    // about 2.41 billion, which is more than the 2,147,483,632 stated. With 8 MB the product would
    // be about 2.14 billion, just too little, and the file could be refused as implausible before
    // its size in memory mattered.
    bytes.resize(12 + (9u << 20), '\0');
    ASSERT_TRUE(WriteFileAtomic(backup, bytes));
    CXImportFolder root;
    size_t unreadable = 0;
    EXPECT_FALSE(ReadFirefoxProfile(profile, root, unreadable));
    // The backup is counted as unreadable, which tells a profile with a damaged backup from one
    // with no bookmarks at all.
    EXPECT_EQ(unreadable, 1u);
    const ImportResult result = ReadImportSource(BookmarksFileSource(backup), nullptr);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(result.counts.unreadable, 1u);
    DeleteOneFile(backup);
    RemoveEmptyFolder(profile + u"bookmarkbackups\\");
    RemoveEmptyFolder(profile);
}

}  // namespace
}  // namespace lc
