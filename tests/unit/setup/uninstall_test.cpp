/*
 * Checks how an uninstallation reads its log, deletes what the log names, cleans the program
 * folder and hands over to its second stage. ParseUninstallLog is fed both hand-written bytes and
 * lines from UninstallLogLine, so the writer and the reader are held to one format. The file tests
 * build a small tree in a TestFolder, run the real deletion on it and then look at what is left.
 * UninstallFiles depends on uninstall.log lying in the install folder, so that log has to be
 * written before the call.
 */
#include "uninstaller/uninstall_model.h"

#include <gtest/gtest.h>

#include "setup/install_model.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

using test::TestFolder;

TEST(UninstallLogReader, KnownLinesInOrder) {
    // The tail "F file.lnk" looks like a log line itself, so a reader that cut this 414 character
    // path into pieces could report a file that was never logged.
    const std::string longPath = "C:\\" + std::string(400, 'x') + "\\F file.lnk";
    const std::string log =
        "V C:\\VS\\\r\n"
        "F C:\\Users\\Zo\xC3\xAB\\Desktop\\Linkcellar.lnk\r\n"
        "X C:\\older\\entry\r\n"
        "F \r\n"  // three characters before the line end: too short
        "F a\n"
        "\r\n"
        "F " +
        longPath +
        "\r\n"
        "D C:\\Menu\\\xE6\x97\xA5\xF0\x9F\x98\x80\\\r\n"
        "D xy";
    const std::vector<UninstallLogEntry> entries = ParseUninstallLog(log);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].letter, 'V');
    EXPECT_EQ(entries[0].path, u"C:\\VS\\");
    EXPECT_EQ(entries[1].path, u"C:\\Users\\Zoë\\Desktop\\Linkcellar.lnk");
    // The X line and the F line without a path give no entry, which is why the one-letter path
    // comes third.
    EXPECT_EQ(entries[2].path, u"a");
    // A long line stays one line: no tail of it is ever read as a line of its own.
    EXPECT_EQ(entries[3].path, Widen(longPath));
    EXPECT_EQ(entries[4].letter, 'D');
    // The log bytes are UTF-8; the last character before the backslash needs four bytes there and
    // a surrogate pair in the UTF-16 path.
    EXPECT_EQ(entries[4].path, u"C:\\Menu\\\u65E5\U0001F600\\");
    // The last line has no line end and must still count.
    EXPECT_EQ(entries[5].path, u"xy");
    // What the installation writes reads back.
    const Text path = u"C:\\Program Files\\Ünï\\Linkcellar.lnk";
    const auto back = ParseUninstallLog(UninstallLogLine('F', path));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].path, path);
}

TEST(UninstallClean, RemovesWhatTheProgramMadeInItsOrder) {
    TestFolder dir;
    // PAGE02.INI and old.BKP are in capitals because the name patterns have to match without
    // regard to case.
    for (const char* f : {"Linkcellar.exe", "help.mht", "uninstall-linkcellar.exe", "config.ini",
                          "page01.ini", "PAGE02.INI", "backup/2026-12-18-x.bkp", "backup/old.BKP"})
        dir.Write(std::string("Linkcellar/") + f, "x");
    EXPECT_TRUE(CleanInstallFolder(dir.Path() + u"Linkcellar\\"));
    EXPECT_FALSE(dir.Exists("Linkcellar"));

    // A file the user added keeps the folder: the rest goes, the result is incomplete.
    dir.Write("Kept/config.ini", "x");
    dir.Write("Kept/backup/a.bkp", "x");
    dir.Write("Kept/backup/notes.txt", "x");
    dir.Write("Kept/mine.txt", "x");
    EXPECT_FALSE(CleanInstallFolder(dir.Path() + u"Kept\\"));
    EXPECT_FALSE(dir.Exists("Kept/config.ini"));
    EXPECT_FALSE(dir.Exists("Kept/backup/a.bkp"));
    EXPECT_TRUE(dir.Exists("Kept/backup/notes.txt"));
    EXPECT_TRUE(dir.Exists("Kept/mine.txt"));
}

TEST(UninstallFiles, FollowsTheLogThenCleans) {
    TestFolder dir;
    const Text install = dir.Path() + u"Program Files\\Linkcellar\\";
    dir.Write("Program Files/Linkcellar/Linkcellar.exe", "x");
    dir.Write("Program Files/Linkcellar/page01.ini", "x");
    dir.Write("Desktop/Linkcellar.lnk", "x");
    dir.Write("Menu/Quarnel Labs/Linkcellar.lnk", "x");
    dir.Write("Menu/Quarnel Labs/Other.lnk", "x");  // another program's shortcut keeps the folder
    // A V line names the parent folder: the Linkcellar folder below it is removed. VS2 has none,
    // and that must not make the result incomplete.
    dir.Write("VS/Linkcellar/config.ini", "x");
    dir.MakeFolder("VS2");
    const std::string log = UninstallLogLine('V', dir.Path() + u"VS\\") +
                            UninstallLogLine('V', dir.Path() + u"VS2\\") +
                            UninstallLogLine('F', dir.Path() + u"Desktop\\Linkcellar.lnk") +
                            UninstallLogLine('F', dir.Path() + u"Menu\\Quarnel Labs\\Linkcellar.lnk") +
                            UninstallLogLine('D', dir.Path() + u"Menu\\Quarnel Labs\\");
    dir.Write("Program Files/Linkcellar/uninstall.log", log);

    // Passed without its closing backslash here and with it in the second run; both forms must
    // find the log.
    const UninstallResult result = UninstallFiles(install.substr(0, install.size() - 1));
    // Complete although the menu folder stays: a D folder that still holds another file is no
    // failure.
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(UninstallReport(result), "Uninstall complete");
    EXPECT_FALSE(dir.Exists("Program Files/Linkcellar"));
    EXPECT_FALSE(dir.Exists("Desktop/Linkcellar.lnk"));
    EXPECT_FALSE(dir.Exists("Menu/Quarnel Labs/Linkcellar.lnk"));
    EXPECT_TRUE(dir.Exists("Menu/Quarnel Labs/Other.lnk"));
    EXPECT_FALSE(dir.Exists("VS/Linkcellar"));
    EXPECT_TRUE(dir.Exists("VS2"));

    // A second run finds no log and removes nothing.
    dir.Write("Program Files/Linkcellar/Linkcellar.exe", "x");
    const UninstallResult again = UninstallFiles(install);
    EXPECT_FALSE(again.complete);
    EXPECT_EQ(again.errorText, "Cannot open " + Narrow(install) + "uninstall.log");
    EXPECT_EQ(UninstallReport(again), "Uninstall incomplete. Some items cannot be removed\r\nCannot open " +
                                          Narrow(install) + "uninstall.log");
    EXPECT_TRUE(dir.Exists("Program Files/Linkcellar/Linkcellar.exe"));
}

TEST(UninstallCommandLine, SecondStage) {
    const Text line =
        SecondStageCommandLine(u"C:\\Temp\\uninstall-linkcellar.exe", u"C:\\Program Files\\Linkcellar\\");
    // The folder is not quoted despite its space, so the reader has to take all that follows the
    // program name as one path.
    EXPECT_EQ(line, u"\"C:\\Temp\\uninstall-linkcellar.exe\" C:\\Program Files\\Linkcellar\\");
    EXPECT_EQ(InstallFolderFromCommandLine(line), u"C:\\Program Files\\Linkcellar\\");
    EXPECT_EQ(InstallFolderFromCommandLine(u"\"C:\\Program Files\\Linkcellar\\uninstall-linkcellar.exe\""),
              u"");
    // An unquoted program name ends at the first space, and further spaces before the folder are
    // skipped.
    EXPECT_EQ(InstallFolderFromCommandLine(u"uninstall.exe  D:\\L\\"), u"D:\\L\\");
    EXPECT_EQ(UninstallPageUrl(u"https://site.example"), u"https://site.example/uninstall?1.0");
}

}  // namespace
}  // namespace lc
