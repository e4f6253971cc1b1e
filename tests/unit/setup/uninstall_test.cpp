/*
 * Checks the uninstaller's model from reading the log, through deciding which lines may be
 * followed, to removing files and wording the report. A log line passes through ParseUninstallLog,
 * is checked against the InstallPlaces of the current user, and then either leads to a removal or
 * ends up in the skipped list. Files are judged by name in a second check, and those that are not
 * the program's own are kept and reported. The removal tests work on real files below a
 * TestFolder, with logs built by the same functions that the installation uses.
 */
#include "uninstaller/uninstall_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

using test::TestFolder;

// Of the eleven lines six are returned. The letter X, the "F" without a path and the empty line
// are dropped without disturbing their neighbours. A line may end in CR LF, in a bare LF as "F a"
// does, or at the end of the log as "D xy" does.
TEST(UninstallLogReader, KnownLinesInOrder) {
    // The path is 414 characters long and ends in text that looks like a log line, "F file.lnk". A
    // reader that cut long lines into pieces could take that tail for a line of its own.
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
    EXPECT_EQ(entries[2].path, u"a");
    // A long line stays one line: no tail of it is ever read as a line of its own.
    EXPECT_EQ(entries[3].path, Widen(longPath));
    EXPECT_EQ(entries[4].letter, 'D');
    // The last character is four bytes in UTF-8 and becomes a surrogate pair in UTF-16, so this
    // also covers text outside the basic plane.
    EXPECT_EQ(entries[4].path, u"C:\\Menu\\\u65E5\U0001F600\\");
    EXPECT_EQ(entries[5].path, u"xy");
    // What the installation writes reads back.
    const Text path = u"C:\\Program Files\\Ünï\\Linkcellar.lnk";
    // Writer and reader are run against each other, once for a path with letters outside ASCII and
    // once for the registry key. A change of format on one side alone fails here.
    const auto back = ParseUninstallLog(UninstallLogLine('F', path));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].path, path);
    const auto key = ParseUninstallLog(UninstallLogLine(kLogRegistryKey, kSchemeKeyLogName));
    ASSERT_EQ(key.size(), 1u);
    EXPECT_EQ(key[0].letter, 'R');
    EXPECT_EQ(key[0].path, kSchemeKeyLogName);
}

// Applying an "R" line deletes nothing by itself. It sets a flag in the result and leaves the
// removal of the key to the caller. The places are empty here, which shows that the key is checked
// without them.
TEST(UninstallLogReader, OnlyTheSchemeKeyLineAsksForItsKeyToGo) {
    UninstallResult result;
    ApplyUninstallLogEntry({kLogRegistryKey, u"HKEY_CURRENT_USER\\Software\\Classes\\http"}, InstallPlaces(), result);
    EXPECT_FALSE(result.removeSchemeKey);
    // A refused line is kept as letter, space and path, the form in which the report quotes it.
    // The same result object goes into the next call, since results add up over the lines of a
    // log.
    EXPECT_EQ(result.skipped, std::vector<Text>{u"R HKEY_CURRENT_USER\\Software\\Classes\\http"});
    ApplyUninstallLogEntry({kLogRegistryKey, kSchemeKeyLogName}, InstallPlaces(), result);
    EXPECT_TRUE(result.removeSchemeKey);
}

// The places of a user whose name holds a letter outside A to Z.
InstallPlaces ZoePlaces() {
    // Each place ends in a backslash, so a comparison with it cannot stop in the middle of a
    // folder name: "VirtualStoreX" does not match "VirtualStore\".
    InstallPlaces p;
    p.desktop = u"C:\\Users\\Zoë\\Desktop\\";
    p.menuFolder =
        u"C:\\Users\\Zoë\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Quarnel Labs\\";
    p.virtualStore = u"C:\\Users\\Zoë\\AppData\\Local\\VirtualStore\\";
    return p;
}

// The log is an ordinary file, so a line is followed just when its text names something the
// installation makes. Paths are compared as written and not resolved:
// "Desktop\..\Documents\Linkcellar.lnk" starts with the desktop folder and is still refused. For
// links and the menu folder the whole path must match.
TEST(UninstallLogRules, FollowsOnlyWhatTheInstallationMakes) {
    const Text desk = u"C:\\Users\\Zoë\\Desktop\\";
    const Text menu = ZoePlaces().menuFolder;
    // "V" lines are the one kind with a free part, so every folder name below the store is
    // examined. At least one name and a closing backslash are required. Empty names, names of
    // dots, trailing spaces, slashes and colons are refused, because Windows reads them as
    // something other than a plain folder name: it drops trailing dots and spaces and takes "/" as
    // a separator.
    const Text store = ZoePlaces().virtualStore;
    struct Case {
        char letter;
        Text path;
        // Whether the line may be acted on when the places are those of ZoePlaces.
        bool followed;
    } cases[] = {
        // Shortcuts: only Linkcellar.lnk, only on the desktop or in the menu folder.
        {'F', desk + u"Linkcellar.lnk", true},
        {'F', menu + u"Linkcellar.lnk", true},
        {'F', u"c:\\USERS\\Zoë\\desktop\\LINKCELLAR.LNK", true},   // A to Z in either case
        {'F', u"C:\\Users\\ZOË\\Desktop\\Linkcellar.lnk", false},  // no other letters folded
        {'F', desk + u"Other.lnk", false},
        {'F', menu + u"Other Program.lnk", false},
        {'F', desk + u"report.docx", false},
        {'F', u"C:\\Users\\Zoë\\Documents\\report.docx", false},
        {'F', desk, false},
        {'F', desk + u"Sub\\Linkcellar.lnk", false},
        {'F', desk + u"..\\Documents\\Linkcellar.lnk", false},
        {'F', desk + u"Linkcellar.lnk\\..\\..\\Documents\\notes.txt", false},
        {'F', desk + u"Linkcellar.lnk:hidden", false},
        {'F', u"D:\\Users\\Zoë\\Desktop\\Linkcellar.lnk", false},
        {'F', u"\\\\server\\share\\Desktop\\Linkcellar.lnk", false},
        {'F', u"\\\\?\\C:\\Users\\Zoë\\Desktop\\Linkcellar.lnk", false},
        {'F', u"Linkcellar.lnk", false},
        // The menu folder, and nothing else.
        {'D', menu, true},
        {'D', LowerAZ(menu), true},
        {'D', menu.substr(0, menu.size() - 1), false},
        {'D', menu + u"..\\", false},
        {'D', menu + u"Sub\\", false},
        {'D', u"C:\\Users\\Zoë\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\", false},
        {'D', u"C:\\Users\\Zoë\\Documents\\", false},
        {'D', desk, false},
        {'D', u"\\\\server\\share\\Quarnel Labs\\", false},
        // Folders below the VirtualStore folder, named plainly.
        {'V', store + u"Program Files\\", true},
        {'V', store + u"Program Files (x86)\\", true},
        {'V', store + u"Program Files\\Tools\\", true},
        {'V', u"c:\\users\\Zoë\\appdata\\local\\virtualstore\\PROGRAM FILES\\", true},
        {'V', store, false},
        {'V', store + u"Program Files", false},
        {'V', store + u"..\\..\\Roaming\\", false},
        {'V', store + u"Program Files\\..\\..\\..\\", false},
        {'V', store + u"Program Files\\.\\", false},
        {'V', store + u"...\\", false},
        {'V', store + u".. \\", false},
        {'V', store + u"Program Files \\", false},
        {'V', store + u"Program Files/../../\\", false},
        {'V', store + u"\\Program Files\\", false},
        {'V', store + u"C:\\Users\\", false},
        {'V', store + u"Program Files:x\\", false},
        {'V', u"C:\\Users\\Zoë\\AppData\\Local\\VirtualStoreX\\Program Files\\", false},
        {'V', u"D:\\Users\\Zoë\\AppData\\Local\\VirtualStore\\Program Files\\", false},
        {'V', u"\\\\server\\c$\\Users\\Zoë\\AppData\\Local\\VirtualStore\\Program Files\\", false},
        {'V', u"C:\\Users\\Zoë\\Documents\\", false},
        // The key of the linkcellar: scheme of the current user, and no other key.
        {'R', u"HKEY_CURRENT_USER\\Software\\Classes\\linkcellar", true},
        {'R', u"hkey_current_user\\SOFTWARE\\classes\\LinkCellar", true},
        {'R', u"HKEY_CURRENT_USER\\Software\\Classes\\linkcellar\\", false},
        {'R', u"HKEY_CURRENT_USER\\Software\\Classes\\linkcellar\\shell", false},
        {'R', u"HKEY_CURRENT_USER\\Software\\Classes\\linkcellar\\..\\http", false},
        {'R', u"HKEY_CURRENT_USER\\Software\\Classes\\http", false},
        {'R', u"HKEY_CURRENT_USER\\Software\\Classes", false},
        {'R', u"HKEY_CURRENT_USER\\Software", false},
        {'R', u"HKEY_LOCAL_MACHINE\\Software\\Classes\\linkcellar", false},
        {'R', u"Software\\Classes\\linkcellar", false},
        {'R', desk + u"Linkcellar.lnk", false},
        // A letter the reader never returns is never followed.
        {'X', desk + u"Linkcellar.lnk", false},
    };
    for (const Case& c : cases) {
        // The entry is checked against the known places first. The letter and the path are printed
        // on failure, since the table rows have no names of their own.
        EXPECT_EQ(IsLogEntryInPlace({c.letter, c.path}, ZoePlaces()), c.followed)
            << c.letter << " " << Utf16ToUtf8(c.path);
        // A place the shell does not know takes no line at all (the registry key is no such place).
        if (c.letter != kLogRegistryKey) {
            // All places are empty here. An empty text is the beginning of every path, so a plain
            // prefix comparison would accept everything. An unknown place must therefore refuse
            // its lines.
            EXPECT_FALSE(IsLogEntryInPlace({c.letter, c.path}, InstallPlaces()));
        }
    }
}

// Two separate sets of names, one for the installation folder and one for its Backup folder. A
// name of one set is not accepted in the other: "config.ini" is no backup, and
// "2026-01-02-auto.bkp" is no program file.
TEST(UninstallLogRules, TheProgramsOwnNames) {
    // Upper and lower case are equal. Page numbers have at least two digits, so "page01.ini" and
    // "page100.ini" both belong to the program. Temporary files count when the name in front of
    // their ending does, as in "config.ini.lc-tmp".
    for (const char16_t* name :
         {u"Linkcellar.exe", u"LINKCELLAR.EXE", u"uninstall-linkcellar.exe", u"help.mht", u"uninstall.log",
          u"config.ini", u"Config.INI", u"page01.ini", u"page99.ini", u"page100.ini", u"PAGE150.INI",
          u"config.ini.lc-tmp", u"page02.ini.lc-tmp", u"help.mht.tmp4711", u"commit.ini", u"recovery.bkp"})
        EXPECT_TRUE(IsProgramFileName(name)) << Utf16ToUtf8(name);
    // "page1.ini" lacks a digit, "page001.ini" has a zero too many and "page00.ini" is below the
    // first page. An ending such as ".lc-tmp" does not help a foreign name: "mynotes.ini.lc-tmp"
    // is judged by "mynotes.ini", and ".lc-tmp" alone has no name left to judge.
    for (const char16_t* name :
         {u"mynotes.ini", u"desktop.ini", u"page1.ini", u"page001.ini", u"page00.ini", u"pageAB.ini",
          u"config.ini.bak", u"Linkcellar.exe.old", u"mynotes.ini.lc-tmp", u"notes.txt",
          u"2026-01-02-auto.bkp", u"config", u".lc-tmp"})
        EXPECT_FALSE(IsProgramFileName(name)) << Utf16ToUtf8(name);
    // A backup is a full date, a dash, one of the words auto, backup or recovery, and ".bkp", with
    // the temporary ending allowed after it.
    for (const char16_t* name : {u"2026-01-02-auto.bkp", u"2026-01-02-AUTO.BKP", u"2026-12-31-backup.bkp",
                                 u"2026-12-31-recovery.bkp", u"2026-01-02-auto.bkp.lc-tmp"})
        EXPECT_TRUE(IsProgramBackupFileName(name)) << Utf16ToUtf8(name);
    // Near misses: no date, a date without leading zeros, a letter in front of the date, an
    // unknown word and a foreign ending. Files like these are the user's and have to stay.
    for (const char16_t* name : {u"mybackup.bkp", u"2026-1-2-auto.bkp", u"x2026-01-02-auto.bkp",
                                 u"2026-01-02-manual.bkp", u"2026-01-02-auto.bkp.bak", u"config.ini"})
        EXPECT_FALSE(IsProgramBackupFileName(name)) << Utf16ToUtf8(name);
}

// An installation in a test folder: the user's profile, desktop and Start menu, and Program Files.
struct Installation {
    // Must stay the first member. The three texts below are initialised from it, and members are
    // initialised in the order of their declaration.
    TestFolder dir;
    Text install = dir.Path() + u"Program Files\\Linkcellar\\";
    Text menu = dir.Path() + u"Profile\\Start Menu\\Programs\\Quarnel Labs\\";
    // The folder that the log names. It lies one level below the VirtualStore folder that Places()
    // returns, as the rule for "V" lines demands.
    Text store = dir.Path() + u"Profile\\AppData\\Local\\VirtualStore\\Program Files\\";
    InstallPlaces Places() const {
        InstallPlaces p;
        p.desktop = dir.Path() + u"Profile\\Desktop\\";
        p.menuFolder = menu;
        p.virtualStore = dir.Path() + u"Profile\\AppData\\Local\\VirtualStore\\";
        return p;
    }
    // The log as the installation writes it.
    std::string SetupLog() const {
        // The lines come in the order that Install writes them. There is no line for the scheme
        // key, so these tests deal with files and folders alone.
        return UninstallLogLine(kLogVirtualStore, store) +
               UninstallLogLine(kLogShortcut, Places().desktop + u"Linkcellar.lnk") +
               UninstallLogLine(kLogShortcut, menu + u"Linkcellar.lnk") +
               UninstallLogLine(kLogMenuFolder, menu);
    }
};

// The regular case: everything present is the program's own, so the folder itself can go and
// nothing is listed as kept or skipped.
TEST(UninstallFiles, TheLogOfAnInstallationRemovesIt) {
    Installation in;
    TestFolder& dir = in.dir;
    for (const char* f :
         {"Linkcellar.exe", "help.mht", "uninstall-linkcellar.exe", "config.ini", "page01.ini", "PAGE02.INI",
          "page100.ini", "config.ini.lc-tmp", "Backup/2026-12-18-auto.bkp", "Backup/2026-12-19-backup.bkp"})
        dir.Write(std::string("Program Files/Linkcellar/") + f, "x");
    dir.Write("Profile/Desktop/Linkcellar.lnk", "x");
    dir.Write("Profile/Start Menu/Programs/Quarnel Labs/Linkcellar.lnk", "x");
    dir.Write("Profile/AppData/Local/VirtualStore/Program Files/Linkcellar/config.ini", "x");
    dir.Write("Program Files/Linkcellar/uninstall.log", in.SetupLog());

    // The folder is passed without its trailing backslash here and with it in the second run, and
    // both forms must work.
    const UninstallResult result = UninstallFiles(in.install.substr(0, in.install.size() - 1), in.Places());
    EXPECT_TRUE(result.complete);
    EXPECT_TRUE(result.kept.empty());
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_EQ(UninstallReport(result), u"Uninstall complete");
    EXPECT_FALSE(dir.Exists("Program Files/Linkcellar"));
    EXPECT_FALSE(dir.Exists("Profile/Desktop/Linkcellar.lnk"));
    EXPECT_FALSE(dir.Exists("Profile/Start Menu/Programs/Quarnel Labs"));
    // A "V" line does not mean that the named folder is deleted. The Linkcellar folder inside it
    // goes, while the folder itself, which other programs share, stays.
    EXPECT_FALSE(dir.Exists("Profile/AppData/Local/VirtualStore/Program Files/Linkcellar"));
    EXPECT_TRUE(dir.Exists("Profile/AppData/Local/VirtualStore/Program Files"));

    // A second run finds no log and removes nothing.
    dir.Write("Program Files/Linkcellar/Linkcellar.exe", "x");
    // The log was removed along with the folder. Without one nothing is touched, not even a file
    // that bears the program's own name, so a wrong folder on the command line does no damage.
    const UninstallResult again = UninstallFiles(in.install, in.Places());
    EXPECT_FALSE(again.complete);
    EXPECT_EQ(again.errorText, "Cannot open " + Narrow(in.install) + "uninstall.log");
    // The error text holds the path in its narrow form, and the report widens it again. The
    // expectation takes the same two steps, so that it also holds for a test folder whose path
    // does not survive them unchanged.
    EXPECT_EQ(UninstallReport(again), u"Uninstall incomplete. Some items cannot be removed\r\nCannot open " +
                                          Widen(Narrow(in.install)) + u"uninstall.log");
    EXPECT_TRUE(dir.Exists("Program Files/Linkcellar/Linkcellar.exe"));
}

// Mixes the user's files with the program's own and puts lines that must be refused in front of a
// regular log. The regular lines still have to be followed, so a refused line neither ends the run
// nor hides the ones after it.
TEST(UninstallFiles, ACraftedLogDeletesNothingButTheProgramsOwn) {
    Installation in;
    TestFolder& dir = in.dir;
    const Text root = dir.Path();
    // In the installation folder the name decides: the first three files and the dated backup go,
    // while the notes, the undated backup and the Tools folder stay.
    for (const char* f : {"Linkcellar.exe", "config.ini", "page01.ini", "mynotes.ini", "mynotes.ini.lc-tmp",
                          "Backup/2026-12-18-auto.bkp", "Backup/mybackup.bkp", "Tools/tool.exe"})
        dir.Write(std::string("Program Files/Linkcellar/") + f, "x");
    // What the lines below would reach if they were followed.
    for (const char* f :
         {"Profile/Documents/report.docx", "Profile/Documents/Linkcellar/config.ini",
          "Profile/Desktop/Other.lnk", "Profile/Start Menu/Programs/Quarnel Labs/Linkcellar.lnk",
          "Profile/AppData/Local/VirtualStore/Program Files/Linkcellar/config.ini",
          "Profile/AppData/Local/VirtualStore/Program Files/Linkcellar/mine.txt",
          "Profile/AppData/Local/VirtualStore/Tools/Linkcellar-target/page01.ini"})
        dir.Write(f, "x");
    // Empty on purpose. Removing it would succeed without any resistance from the file system, so
    // only the check of the log line can save it.
    dir.MakeFolder("Profile/Empty");
    // A Linkcellar folder in the VirtualStore that leads elsewhere is not entered.
    std::filesystem::create_directory_symlink(
        dir.Native("Profile/AppData/Local/VirtualStore/Tools/Linkcellar-target"),
        dir.Native("Profile/AppData/Local/VirtualStore/Tools/Linkcellar"));
    const Text documents = root + u"Profile\\Documents\\";
    // The first six lines break the rules. The seventh, for Tools, is well formed and accepted,
    // but the Linkcellar folder inside it is a symbolic link, so it is stopped at a later step
    // than the others.
    const std::string log =
        UninstallLogLine(kLogShortcut, documents + u"report.docx") +
        UninstallLogLine(kLogShortcut, root + u"Profile\\Desktop\\Other.lnk") +
        UninstallLogLine(kLogShortcut, root + u"Profile\\Desktop\\..\\Documents\\report.docx") +
        UninstallLogLine(kLogMenuFolder, root + u"Profile\\Empty\\") +
        UninstallLogLine(kLogVirtualStore, root + u"Profile\\") +
        UninstallLogLine(kLogVirtualStore, in.Places().virtualStore + u"..\\..\\..\\Documents\\") +
        UninstallLogLine(kLogVirtualStore, in.Places().virtualStore + u"Tools\\") + in.SetupLog();
    dir.Write("Program Files/Linkcellar/uninstall.log", log);

    const UninstallResult result = UninstallFiles(in.install, in.Places());
    EXPECT_FALSE(result.complete);
    // The page01.ini behind the link has a name of the program's own. It survives because the link
    // is not entered, not because of its name.
    for (const char* f :
         {"Profile/Documents/report.docx", "Profile/Documents/Linkcellar/config.ini",
          "Profile/Desktop/Other.lnk", "Profile/Empty",
          "Profile/AppData/Local/VirtualStore/Program Files/Linkcellar/mine.txt",
          "Profile/AppData/Local/VirtualStore/Tools/Linkcellar-target/page01.ini",
          "Program Files/Linkcellar/mynotes.ini", "Program Files/Linkcellar/mynotes.ini.lc-tmp",
          "Program Files/Linkcellar/Backup/mybackup.bkp", "Program Files/Linkcellar/Tools/tool.exe"})
        EXPECT_TRUE(dir.Exists(f)) << f;
    // The own files beside the kept ones are still removed, and so is the log, although the
    // installation folder has to stay for what is left in it.
    for (const char* f :
         {"Program Files/Linkcellar/Linkcellar.exe", "Program Files/Linkcellar/config.ini",
          "Program Files/Linkcellar/page01.ini", "Program Files/Linkcellar/uninstall.log",
          "Program Files/Linkcellar/Backup/2026-12-18-auto.bkp", "Profile/Start Menu/Programs/Quarnel Labs",
          "Profile/AppData/Local/VirtualStore/Program Files/Linkcellar/config.ini"})
        EXPECT_FALSE(dir.Exists(f)) << f;

    // Sorted before comparing because the order in which a folder lists its files is not fixed.
    // The skipped lines further down are compared as they are, in the order of the log.
    std::vector<Text> kept = result.kept;
    std::sort(kept.begin(), kept.end());
    const Text store = in.Places().virtualStore;
    // The foreign folder Tools appears once, with a trailing backslash, and tool.exe inside it is
    // not listed. The link has no backslash. In the sort capitals come before small letters, which
    // puts Backup and Tools ahead of mynotes.
    EXPECT_EQ(kept,
              (std::vector<Text>{store + u"Program Files\\Linkcellar\\mine.txt", store + u"Tools\\Linkcellar",
                                 in.install + u"Backup\\mybackup.bkp", in.install + u"Tools\\",
                                 in.install + u"mynotes.ini", in.install + u"mynotes.ini.lc-tmp"}));
    // Six lines, matching the first six of the log. The Tools line is missing because it was
    // accepted. What it could not remove is in the kept list instead.
    EXPECT_EQ(
        result.skipped,
        (std::vector<Text>{u"F " + documents + u"report.docx", u"F " + root + u"Profile\\Desktop\\Other.lnk",
                           u"F " + root + u"Profile\\Desktop\\..\\Documents\\report.docx",
                           u"D " + root + u"Profile\\Empty\\", u"V " + root + u"Profile\\",
                           u"V " + store + u"..\\..\\..\\Documents\\"}));
    const Text report = UninstallReport(result);
    // Position 0 means that the report starts with this text. The comparison stops at the opening
    // quote because it is not fixed which kept item comes first.
    EXPECT_EQ(
        report.find(u"Uninstall incomplete. Some items cannot be removed\r\n\r\nKept, not the program's own "
                    u"files:\r\n'"),
        0u)
        << Utf16ToUtf8(report);
    // Each item stands on its own line in quotes, so this finds the file wherever it falls in the
    // list.
    EXPECT_NE(report.find(u"\r\n'" + in.install + u"mynotes.ini'"), Text::npos);
    EXPECT_NE(report.find(u"\r\n\r\nLog lines skipped, outside the installation:\r\n'F " + documents +
                          u"report.docx'"),
              Text::npos);
}

// The headline follows the complete flag alone: skipped lines are still listed below "Uninstall
// complete". An empty list leaves out its whole section, heading included.
TEST(UninstallReport, NamesAFewOfMany) {
    UninstallResult result;
    result.complete = true;
    result.skipped = {u"F C:\\a.txt"};
    EXPECT_EQ(UninstallReport(result),
              u"Uninstall complete\r\n\r\nLog lines skipped, outside the installation:\r\n"
              u"'F C:\\a.txt'");
    result.complete = false;
    result.skipped.clear();
    // Ten items are named and the rest is counted: n0 to n9 appear, and 25 - 10 gives "and 15
    // more".
    for (int i = 0; i < 25; ++i) result.kept.push_back(u"C:\\L\\n" + FromInt(i));
    const Text report = UninstallReport(result);
    EXPECT_NE(report.find(u"'C:\\L\\n9'\r\nand 15 more"), Text::npos) << Utf16ToUtf8(report);
    EXPECT_EQ(report.find(u"n10"), Text::npos);
}

// The second stage gets the installation folder as the rest of the command line. The program path
// is quoted but the folder is not, although it holds a space, so the reader takes everything after
// the program as one path.
TEST(UninstallCommandLine, SecondStage) {
    const Text line =
        SecondStageCommandLine(u"C:\\Temp\\uninstall-linkcellar.exe", u"C:\\Program Files\\Linkcellar\\");
    EXPECT_EQ(line, u"\"C:\\Temp\\uninstall-linkcellar.exe\" C:\\Program Files\\Linkcellar\\");
    EXPECT_EQ(InstallFolderFromCommandLine(line), u"C:\\Program Files\\Linkcellar\\");
    // A command line with nothing after the program gives an empty folder, which tells a normal
    // start from the second stage.
    EXPECT_EQ(InstallFolderFromCommandLine(u"\"C:\\Program Files\\Linkcellar\\uninstall-linkcellar.exe\""),
              u"");
    // An unquoted program name ends at the first space, and additional spaces before the folder
    // are skipped.
    EXPECT_EQ(InstallFolderFromCommandLine(u"uninstall.exe  D:\\L\\"), u"D:\\L\\");
    EXPECT_EQ(UninstallPageUrl(u"https://site.example"), u"https://site.example/uninstall?1.0");
}

}  // namespace
}  // namespace lc
