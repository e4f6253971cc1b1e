/*
 * Checks the setup model from its pure parts up to a whole installation. Path building, marker
 * clearing, placeholder filling and log lines are first tested alone, then Install runs them
 * together against a TestPlatform that stands in for the shell, the registry and the packed files.
 * Files are really written, below a TestFolder that each test makes for itself, while shortcuts,
 * registry entries and messages are merely recorded for comparison. Several tests run in steps
 * that build on each other: the page file, the options and the folder carry over, so the order of
 * the lines within a test matters.
 */
#include "setup/install_model.h"

#include <gtest/gtest.h>

#include <map>

#include "model/archive.h"
#include "util/read_limits.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

using test::TestFolder;

// The tests below overwrite four bytes per marker and expect four zero bytes in return, so they
// rely on this string being four bytes long.
std::string Marker() {
    return SetupMarkerBytes();
}

// Folder members keep a trailing backslash so that a file name can be appended directly, and the
// base folder is passed in with one too.
TEST(InstallPaths, FromTheBaseFolder) {
    const InstallPaths p = MakeInstallPaths(u"C:\\Program Files\\");
    EXPECT_EQ(p.installFolder, u"C:\\Program Files\\Linkcellar\\");
    EXPECT_EQ(p.programFile, u"C:\\Program Files\\Linkcellar\\Linkcellar.exe");
    EXPECT_EQ(p.helpDocument, u"C:\\Program Files\\Linkcellar\\help.mht");
    EXPECT_EQ(p.configuration, u"C:\\Program Files\\Linkcellar\\config.ini");
    EXPECT_EQ(p.defaultPage, u"C:\\Program Files\\Linkcellar\\page01.ini");
    EXPECT_EQ(p.backupFolder, u"C:\\Program Files\\Linkcellar\\Backup\\");
    EXPECT_EQ(p.uninstallLog, u"C:\\Program Files\\Linkcellar\\uninstall.log");
    EXPECT_EQ(p.uninstaller, u"C:\\Program Files\\Linkcellar\\uninstall-linkcellar.exe");
    // The Start menu folder comes in without a trailing backslash and the separator is added.
    // TestPlatform returns its folders in that same form.
    EXPECT_EQ(MenuFolder(u"C:\\Start\\Programs"), u"C:\\Start\\Programs\\Quarnel Labs\\");

    // The desktop folder also gains its backslash here. The working directory is the one folder
    // given without it: the program file's path cut before the last separator.
    const ShortcutSpec s = MakeShortcutSpec(u"C:\\Desktop", p.programFile);
    EXPECT_EQ(s.folder, u"C:\\Desktop\\");
    EXPECT_EQ(s.linkPath, u"C:\\Desktop\\Linkcellar.lnk");
    EXPECT_EQ(s.target, p.programFile);
    EXPECT_EQ(s.description, u"Linkcellar");
    EXPECT_EQ(s.workingDirectory, u"C:\\Program Files\\Linkcellar");
    EXPECT_EQ(s.arguments, u"");
    EXPECT_EQ(s.iconPath, p.programFile);
    EXPECT_EQ(s.iconIndex, 0);

    // The product name is appended to the key path and, together with the version text, forms the
    // display name. The uninstall command is wrapped in quotes because the path holds a space and
    // would otherwise be split at "Program".
    const UninstallEntry e = MakeUninstallEntry(u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                                                u"v1.0", p.uninstaller);
    EXPECT_EQ(e.keyPath, u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Linkcellar");
    EXPECT_EQ(e.displayName, u"Linkcellar v1.0");
    EXPECT_EQ(e.uninstallString, u"\"C:\\Program Files\\Linkcellar\\uninstall-linkcellar.exe\"");
    EXPECT_EQ(e.publisher, u"Quarnel Labs");
    EXPECT_EQ(e.noModify, 1u);
}

// Missing parents are made in one call, with or without a trailing backslash on the path. A plain
// file in the middle of the path makes the call fail, since nothing can be created below it.
TEST(InstallFolders, CreatedWithAllParents) {
    TestFolder dir;
    EXPECT_TRUE(CreateFolderPath(dir.Path() + u"a\\b\\c"));
    EXPECT_TRUE(dir.Exists("a/b/c"));
    EXPECT_TRUE(CreateFolderPath(dir.Path() + u"a\\b\\c\\"));  // existing folders count as created
    dir.Write("file", "x");
    EXPECT_FALSE(CreateFolderPath(dir.Path() + u"file\\sub\\"));

    // An empty text is the answer when neither folder exists. With just the x86 folder present
    // that one is found, and once both exist the plain Program Files folder wins, so the order in
    // which the two are made here matters.
    EXPECT_EQ(FindVirtualStoreFolder(dir.Path() + u"none"), u"");
    dir.MakeFolder("AppData/Local/VirtualStore/Program Files (x86)");
    EXPECT_EQ(FindVirtualStoreFolder(dir.Path()),
              dir.Path() + u"AppData\\Local\\VirtualStore\\Program Files (x86)\\");
    dir.MakeFolder("AppData/Local/VirtualStore/Program Files");
    EXPECT_EQ(FindVirtualStoreFolder(dir.Path()),
              dir.Path() + u"AppData\\Local\\VirtualStore\\Program Files\\");
}

// The offsets aim at the edges. 0 and 2996 are the first and the last four bytes of the 3000, 1022
// covers bytes 1022 to 1025 and so crosses 1024, and 1021 with 2046 cross 1024 and 2048 in one
// file. The empty case must return 0 and change nothing.
TEST(SetupMarker, ClearedWhereverItLies) {
    struct Case {
        std::vector<size_t> at;  // offsets of the markers in a 3000-byte file
    } cases[] = {{{}}, {{100}}, {{0, 2996}}, {{1022}}, {{1021, 2046}}};
    for (const auto& c : cases) {
        std::string bytes(3000, 'x');
        for (size_t at : c.at) bytes.replace(at, 4, Marker());
        std::string expected = bytes;
        // This overload takes position, length to remove, repeat count and character. Four bytes
        // go and four zeros come, so the size stays 3000 and later offsets remain valid.
        for (size_t at : c.at) expected.replace(at, 4, 4, '\0');
        // The call edits its argument in place and returns the number of markers cleared, which is
        // why the bytes are compared after it.
        EXPECT_EQ(ClearSetupMarkers(bytes), int(c.at.size()));
        EXPECT_EQ(bytes, expected);
    }
}

// The copy must equal the source in every byte except the markers. The second marker, at 4000,
// lies wholly inside the fourth 1024-byte block (3072 to 4095), so one crossing and one ordinary
// marker are counted together.
TEST(CopyProgramFile, CopiesAndCounts) {
    TestFolder dir;
    std::string program(5000, 'p');
    program.replace(1022, 4, Marker());  // straddles the first two 1024-byte blocks
    program.replace(4000, 4, Marker());
    dir.Write("setup.exe", program);
    InstallOptions options;
    // A start value that no copy can report shows whether the count is really written.
    int count = -1;
    ASSERT_TRUE(CopyProgramFile(dir.Path() + u"setup.exe", dir.Path() + u"Linkcellar.exe", options, count));
    EXPECT_EQ(count, 2);
    std::string expected = program;
    expected.replace(1022, 4, 4, '\0');
    expected.replace(4000, 4, 4, '\0');
    EXPECT_EQ(dir.Read("Linkcellar.exe"), expected);
    EXPECT_EQ(MarkerCountMessage(dir.Path() + u"Linkcellar.exe", count),
              Narrow(dir.Path()) + "Linkcellar.exe 2");

    // A source that cannot be opened and a target that cannot be created give different messages,
    // each naming the path concerned. The options object is reused, so each failure has to replace
    // the previous error text.
    EXPECT_FALSE(CopyProgramFile(dir.Path() + u"missing.exe", dir.Path() + u"x.exe", options, count));
    EXPECT_EQ(options.errorText, "Cannot open file\n" + Narrow(dir.Path()) + "missing.exe");
    // The folder "no" does not exist, and the copy does not make it. Install therefore has to
    // create its folders before it copies.
    EXPECT_FALSE(CopyProgramFile(dir.Path() + u"setup.exe", dir.Path() + u"no\\x.exe", options, count));
    EXPECT_EQ(options.errorText, "Cannot create file\n" + Narrow(dir.Path()) + "no\\x.exe");

    // The length is given explicitly because the zero byte would end the literal after "MZ".
    // Reading back four bytes shows that a pack entry is written as binary data.
    ASSERT_TRUE(WritePackEntry(std::string("MZ\0\1", 4), dir.Path() + u"u.exe", options));
    EXPECT_EQ(dir.Read("u.exe"), std::string("MZ\0\1", 4));
    // Here the path follows on the same line after a space, while the copy above puts it on a new
    // line. Both texts are compared exactly.
    EXPECT_FALSE(WritePackEntry("x", dir.Path() + u"no\\u.exe", options));
    EXPECT_EQ(options.errorText, "Cannot create file " + Narrow(dir.Path()) + "no\\u.exe");
}

// A page with one placeholder for each browser, each as the name in a "grp=0," line. The last line
// has no line end, so the second placeholder is also the end of the text.
const Text kDefaultPage =
    u"pag=Main\r\ncol=b0cbe0\r\nwnd=Internet Explorer\r\npos=0,15,225,150\r\ncol=9db1cf\r\ngrp=0,ins-ie\r\n"
    u"wnd=Mozilla Firefox\r\npos=240,15,225,150\r\ncol=9db1cf\r\ngrp=0,ins-mf";

// Each placeholder has three outcomes. A disabled fill turns the name into "Not imported", an
// enabled one without page lines turns it into "Cannot import", and page lines replace the whole
// "grp=0,..." line instead of the name alone.
TEST(ImportPlaceholders, FilledOnceEach) {
    const PlaceholderFill off;
    // Enabled but with no page lines: this is how an import that was asked for and brought nothing
    // is expressed.
    PlaceholderFill failed;
    failed.enabled = true;
    EXPECT_EQ(FillPlaceholderText(kDefaultPage, off, off),
              ReplaceAll(ReplaceAll(kDefaultPage, u"ins-ie", u"Not imported"), u"ins-mf", u"Not imported"));
    EXPECT_EQ(FillPlaceholderText(kDefaultPage, failed, off),
              ReplaceAll(ReplaceAll(kDefaultPage, u"ins-ie", u"Cannot import"), u"ins-mf", u"Not imported"));
    // A link named after the other placeholder is not rewritten.
    PlaceholderFill ie;
    ie.enabled = true;
    // Page lines start with their own line break. The placeholder already stands on a new line, so
    // the filled page has an empty line in front of the first imported entry.
    ie.pageLines = u"\r\nweb=0,grp=0,ins-mf\r\nhttp://ins-mf.example/";
    PlaceholderFill firefox = failed;
    const Text filled = FillPlaceholderText(kDefaultPage, ie, firefox);
    // The expected text replaces the Firefox name first. The other order would also hit the two
    // "ins-mf" inside the imported link, which is the very mistake this case guards against.
    EXPECT_EQ(filled, ReplaceAll(ReplaceAll(kDefaultPage, u"ins-mf", u"Cannot import"), u"grp=0,ins-ie",
                                 u"\r\nweb=0,grp=0,ins-mf\r\nhttp://ins-mf.example/"));
}

// Every line is preceded by a line break and none is followed by one, so an empty tree gives an
// empty text. A subfolder without links still gets its "grp" line, and a link takes two lines, its
// name and then its address.
TEST(ImportPlaceholders, PageLinesOfAnImportTree) {
    CXImportFolder root;
    EXPECT_EQ(ImportTreeAsPageLines(root), u"");
    root.AddSubfolder(u"Empty");
    EXPECT_EQ(ImportTreeAsPageLines(root), u"\r\ngrp=0,Empty");
    root.AddLink(u"a", u"http://a/");
    EXPECT_EQ(ImportTreeAsPageLines(root), u"\r\ngrp=0,Empty\r\nweb=0,a\r\nhttp://a/");
}

// Runs the filling on a real page file with real import sources. A fill consumes the placeholders,
// so the default page is written anew before each further round, while the options and the source
// folders carry over.
TEST(ImportPlaceholders, InThePageFile) {
    TestFolder dir;
    const Text page = dir.Path() + u"page01.ini";
    ASSERT_TRUE(WriteTextFile(page, kDefaultPage));
    dir.Write("Favorites/A.url", "[InternetShortcut]\r\nURL=http://a.example/\r\n");
    InstallOptions options;
    options.importIE = true;
    options.favoritesFolder = dir.Path() + u"Favorites\\";
    options.importFirefox = true;
    // This folder is never created. A missing profile counts as a failed import, not as one that
    // was not asked for, and does not disturb the Favorites import.
    options.firefoxProfileFolder = dir.Path() + u"NoProfile\\";
    FillImportPlaceholders(page, options);
    Text text;
    ASSERT_TRUE(ReadTextFile(page, text));
    EXPECT_EQ(text, ReplaceAll(ReplaceAll(kDefaultPage, u"grp=0,ins-ie", u"\r\nweb=0,A\r\nhttp://a.example/"),
                               u"ins-mf", u"Cannot import"));

    // A current Firefox keeps no bookmarks.html: its newest bookmark backup fills the placeholder.
    const std::string tree = R"({"root":"placesRoot","children":[{"root":"bookmarksMenuFolder","typeCode":2,)"
                             R"("children":[{"title":"Fox","typeCode":1,"uri":"http://f.example/"}]}]})";
    // The explicit length keeps the zero byte that belongs to the eight-byte file header.
    std::string backup("mozLz40\0", 8);
    // The decoded size follows as four bytes, lowest first. The tree is 146 bytes long, so they
    // are 92 00 00 00 in hex. The block after them starts with F0, whose high half 15 says that
    // more length bytes follow. (146 - 15) / 255 gives no FF byte and the rest is 131, and 15 +
    // 131 is 146 again.
    for (int i = 0; i < 4; ++i) backup.push_back(char((tree.size() >> (8 * i)) & 0xFF));
    // One LZ4 sequence of literals only: a length of 15 + 255 * n + rest.
    backup += char(0xF0) + std::string((tree.size() - 15) / 255, char(0xFF)) +
              char((tree.size() - 15) % 255) + tree;
    dir.Write("Fx/bookmarkbackups/bookmarks-2026-12-18_1_a.jsonlz4", backup);
    ASSERT_TRUE(WriteTextFile(page, kDefaultPage));
    // The Favorites folder stays set, so this round also shows that the flag, not the folder,
    // decides about the import.
    options.importIE = false;
    options.firefoxProfileFolder = dir.Path() + u"Fx\\";
    FillImportPlaceholders(page, options);
    ASSERT_TRUE(ReadTextFile(page, text));
    EXPECT_EQ(text, ReplaceAll(ReplaceAll(kDefaultPage, u"ins-ie", u"Not imported"), u"grp=0,ins-mf",
                               u"\r\nweb=0,Fox\r\nhttp://f.example/"));

    // A newer backup too large to hold (it says it decodes past 64 MB) imports nothing, and the
    // panel says so as for an import not asked for, while the other browser is still imported.
    std::string bomb("mozLz40\0", 8);
    // The declared size is one byte above the limit, the smallest value that must be refused.
    for (int i = 0; i < 4; ++i) bomb.push_back(char(((kMaxDecodedBytes + 1) >> (8 * i)) & 0xFF));
    // The first FF is the token and each further one adds 255 to the literal length. There are
    // enough of them that the length in the data exceeds the limit as well, not just the size
    // declared in the header.
    bomb += std::string(kMaxDecodedBytes / 255 + 64, char(0xFF));
    // The name carries a later date than the good backup, which is still in the folder. The result
    // shows that the older one is not used as a substitute when the newest fails.
    dir.Write("Fx/bookmarkbackups/bookmarks-2026-12-19_1_b.jsonlz4", bomb);
    ASSERT_TRUE(WriteTextFile(page, kDefaultPage));
    options.importIE = true;
    FillImportPlaceholders(page, options);
    ASSERT_TRUE(ReadTextFile(page, text));
    EXPECT_EQ(text, ReplaceAll(ReplaceAll(kDefaultPage, u"grp=0,ins-ie", u"\r\nweb=0,A\r\nhttp://a.example/"),
                               u"ins-mf", u"Not imported"));

    // A page file that cannot be read is left alone.
    FillImportPlaceholders(dir.Path() + u"missing.ini", options);
    EXPECT_FALSE(dir.Exists("missing.ini"));
}

// A line is one letter, a space, the path in UTF-8 and CR LF. The uninstaller's reader takes the
// same form apart, so the two have to change together.
TEST(UninstallLog, LinesInUtf8WithCrLf) {
    EXPECT_EQ(UninstallLogLine('F', u"C:\\Users\\Zoë\\Desktop\\Linkcellar.lnk"),
              "F C:\\Users\\Zo\xC3\xAB\\Desktop\\Linkcellar.lnk\r\n");
    TestFolder dir;
    UninstallLogWriter log;
    // Creating the log leaves an empty file on disk before any line is added.
    ASSERT_TRUE(log.Create(dir.Path() + u"uninstall.log"));
    EXPECT_EQ(dir.Read("uninstall.log"), "");
    // The file is read back while the writer is still open, so each added line must reach the disk
    // at once. An installation that stops halfway then still leaves a usable log.
    log.Add('V', u"C:\\VS\\");
    log.Add('D', u"C:\\Menu\\\u65E5\u672C\\");
    EXPECT_EQ(dir.Read("uninstall.log"), "V C:\\VS\\\r\nD C:\\Menu\\\xE6\x97\xA5\xE6\x9C\xAC\\\r\n");
    UninstallLogWriter none;
    EXPECT_FALSE(none.Create(dir.Path() + u"no\\uninstall.log"));
}

// The platform of an installation into a test folder.
class TestPlatform : public InstallPlatform, public KnownFolders {
public:
    // The folder is held by reference, so it must outlive the platform. The tests declare the
    // TestFolder first for this reason.
    explicit TestPlatform(const TestFolder& dir) : dir_(dir) {}
    Text RunningProgramPath() override { return dir_.Path() + u"setup.exe"; }
    // The object plays both roles, so one instance answers for the platform and for the known
    // folders.
    const KnownFolders& Folders() override { return *this; }
    // The view points into a static map and stays valid after the return. A number that is not in
    // the map throws from at(), which fails the test instead of yielding an empty entry.
    std::string_view PackEntry(int number) override {
        static const std::map<int, std::string> entries = {
            {2, "MIME help"},
            {3,
             "\xFF\xFE"
             "c\0"},
            {4, TextFileBytes(kDefaultPage)},
            {5, "MZ uninstaller"},
            {6, "v1.0"},
            {27, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall"}};
        return entries.at(number);
    }
    // The link is recorded but no file is made, so the tests can check the order of the requests,
    // not a link on disk.
    bool CreateShortcut(const ShortcutSpec& shortcut) override {
        shortcuts.push_back(shortcut.linkPath);
        return true;
    }
    void WriteUninstallEntry(const UninstallEntry& e) override { entry = e; }
    bool RegisterScheme(const Text& programPath) override {
        schemeProgram = programPath;
        return true;
    }
    void ShowInformation(const std::string& message) override { messages.push_back(message); }

    // Favorites and the roaming folder are unknown to this shell, so an import that relies on them
    // has nothing to read.
    Text Favorites() const override { return Text(); }
    Text RoamingAppData() const override { return Text(); }
    // Without a trailing backslash, like the Start menu folder below. An empty text means that the
    // shell does not know the folder.
    Text Desktop() const override { return noShellFolders ? Text() : dir_.Path() + u"Desktop"; }
    Text ProgramFiles() const override { return dir_.Path() + u"Program Files"; }
    Text StartMenuPrograms() const override {
        return noShellFolders ? Text() : dir_.Path() + u"Start\\Programs";
    }
    Text Profile() const override { return dir_.Path() + u"Profile"; }

    bool noShellFolders = false;  // the shell knows no desktop and no Start menu
    std::vector<Text> shortcuts;
    UninstallEntry entry;
    Text schemeProgram;  // the program the linkcellar: scheme starts
    std::vector<std::string> messages;

private:
    const TestFolder& dir_;
};

// The full run with everything present. The VirtualStore folder is made beforehand because the log
// gets its "V" line just when such a folder is found.
TEST(Install, WritesTheFilesTheLogAndTheEntry) {
    TestFolder dir;
    dir.Write("setup.exe", "MZ" + Marker() + "code");
    dir.MakeFolder("Profile/AppData/Local/VirtualStore/Program Files");
    TestPlatform platform(dir);
    InstallOptions options;
    options.baseFolder = dir.Path() + u"Program Files\\";
    options.importIE = false;
    options.importFirefox = false;
    ASSERT_TRUE(Install(options, platform)) << options.errorText;

    const Text folder = options.baseFolder + u"Linkcellar\\";
    EXPECT_EQ(options.installedProgramPath, folder + u"Linkcellar.exe");
    // Two letters, four zeros in place of the marker and "code" make ten bytes. The length is
    // needed because the text holds zero bytes.
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/Linkcellar.exe"), std::string("MZ\0\0\0\0code", 10));
    // Exactly one marker is the normal case and stays silent. Two are reported in the next test,
    // and none makes the installation fail.
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/help.mht"), "MIME help");
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/uninstall-linkcellar.exe"), "MZ uninstaller");
    Text page;
    ASSERT_TRUE(ReadTextFile(folder + u"page01.ini", page));
    EXPECT_EQ(page,
              ReplaceAll(ReplaceAll(kDefaultPage, u"ins-ie", u"Not imported"), u"ins-mf", u"Not imported"));
    EXPECT_TRUE(dir.Exists("Program Files/Linkcellar/Backup"));
    EXPECT_TRUE(dir.Exists("Start/Programs/Quarnel Labs"));

    const Text menu = dir.Path() + u"Start\\Programs\\Quarnel Labs\\";
    EXPECT_EQ(platform.shortcuts,
              (std::vector<Text>{dir.Path() + u"Desktop\\Linkcellar.lnk", menu + u"Linkcellar.lnk"}));
    // The order is part of the expectation: the VirtualStore folder, the desktop link, the menu
    // link, the menu folder and the scheme key. The menu folder comes after the link inside it, so
    // a reader going from top to bottom meets the link first. The last line is spelled out to pin
    // the text behind kSchemeKeyLogName.
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/uninstall.log"),
              UninstallLogLine('V', dir.Path() + u"Profile\\AppData\\Local\\VirtualStore\\Program Files\\") +
                  UninstallLogLine('F', dir.Path() + u"Desktop\\Linkcellar.lnk") +
                  UninstallLogLine('F', menu + u"Linkcellar.lnk") + UninstallLogLine('D', menu) +
                  "R HKEY_CURRENT_USER\\Software\\Classes\\linkcellar\r\n");
    EXPECT_EQ(platform.schemeProgram, folder + u"Linkcellar.exe");
    EXPECT_EQ(platform.entry.displayName, u"Linkcellar v1.0");
    EXPECT_EQ(platform.entry.uninstallString, u"\"" + folder + u"uninstall-linkcellar.exe\"");
}

// Three installations share one platform and one options object. The first succeeds, and the two
// after it fail at different steps, each replacing the error text.
TEST(Install, WithoutDesktopIconOrVirtualStoreAndOnFailure) {
    TestFolder dir;
    dir.Write("setup.exe", "MZ" + Marker() + "code" + Marker());
    TestPlatform platform(dir);
    InstallOptions options;
    options.baseFolder = dir.Path() + u"Program Files\\";
    options.createDesktopIcon = false;
    ASSERT_TRUE(Install(options, platform));
    const Text menu = dir.Path() + u"Start\\Programs\\Quarnel Labs\\";
    // The log then starts with the menu line; two markers are both cleared and reported with their count.
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/uninstall.log"),
              UninstallLogLine('F', menu + u"Linkcellar.lnk") + UninstallLogLine('D', menu) +
                  UninstallLogLine('R', kSchemeKeyLogName));
    EXPECT_EQ(platform.messages, (std::vector<std::string>{Narrow(options.installedProgramPath) + " 2"}));
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/Linkcellar.exe").find(Marker()), std::string::npos);

    // A file takes the place of the base folder, so the installation folder cannot be made and the
    // run ends at its first step on disk.
    dir.Write("blocker", "a file where the folder should be");
    options.baseFolder = dir.Path() + u"blocker\\";
    EXPECT_FALSE(Install(options, platform));
    EXPECT_EQ(options.errorText, "Cannot create folder [" + Narrow(dir.Path()) + "blocker\\Linkcellar\\]");

    // With the setup program gone the folder can be made but the copy cannot start. The log that
    // is found afterwards shows that it is created before the program is copied.
    std::filesystem::remove(dir.Native("setup.exe"));
    options.baseFolder = dir.Path() + u"Other\\";
    EXPECT_FALSE(Install(options, platform));
    EXPECT_EQ(options.errorText, "Cannot open file\n" + Narrow(dir.Path()) + "setup.exe");
    // What was made before the failure stays, the log with it.
    EXPECT_TRUE(dir.Exists("Other/Linkcellar/uninstall.log"));
}

// With no marker found, the run fails with the same message as a target that cannot be created.
// The finished copy is deleted again, the installed path stays empty and no uninstall entry is
// written, so nothing points at a program that is not there.
TEST(Install, ACopyWithoutMarkerIsNotLeftBehind) {
    TestFolder dir;
    dir.Write("setup.exe", "MZ no marker");
    TestPlatform platform(dir);
    InstallOptions options;
    options.baseFolder = dir.Path() + u"Program Files\\";
    EXPECT_FALSE(Install(options, platform));
    EXPECT_EQ(options.errorText,
              "Cannot create file\n" + Narrow(dir.Path()) + "Program Files\\Linkcellar\\Linkcellar.exe");
    EXPECT_FALSE(dir.Exists("Program Files/Linkcellar/Linkcellar.exe"));
    EXPECT_TRUE(options.installedProgramPath.empty());
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(platform.entry.keyPath.empty());
}

// Two groups of files are told apart. Configuration, pages and backups belong to the user and must
// stay byte for byte, while the program, the help, the uninstaller and the log are replaced.
TEST(Install, OverAUsedInstallationKeepsTheUsersData) {
    TestFolder dir;
    dir.Write("setup.exe", "MZ" + Marker() + "new");
    const std::string config = TextFileBytes(u"pagCount=2\r\n");
    const std::string pages[2] = {TextFileBytes(u"pag=Mine"), TextFileBytes(u"pag=Second")};
    dir.Write("Program Files/Linkcellar/config.ini", config);
    dir.Write("Program Files/Linkcellar/page01.ini", pages[0]);
    dir.Write("Program Files/Linkcellar/page02.ini", pages[1]);
    dir.Write("Program Files/Linkcellar/Backup/2026-12-01-a.bkp", "bkp v1 old");
    dir.Write("Program Files/Linkcellar/Linkcellar.exe", "old program");
    dir.Write("Program Files/Linkcellar/help.mht", "old help");
    dir.Write("Program Files/Linkcellar/uninstall.log", "F C:\\old.lnk\r\n");
    TestPlatform platform(dir);
    InstallOptions options;
    options.baseFolder = dir.Path() + u"Program Files\\";
    options.createDesktopIcon = false;
    ASSERT_TRUE(Install(options, platform)) << options.errorText;
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/config.ini"), config);
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/page01.ini"), pages[0]);
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/page02.ini"), pages[1]);
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/Backup/2026-12-01-a.bkp"), "bkp v1 old");
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/Linkcellar.exe"), std::string("MZ\0\0\0\0new", 9));
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/help.mht"), "MIME help");
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/uninstall-linkcellar.exe"), "MZ uninstaller");
    // The log starts afresh instead of being appended to, so lines of the earlier installation do
    // not come back.
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/uninstall.log").find("old.lnk"), std::string::npos);

    // A folder with a configuration but no page yet gets the default page, filled in.
    TestFolder fresh;
    fresh.Write("setup.exe", "MZ" + Marker());
    fresh.Write("Program Files/Linkcellar/config.ini", config);
    // An .ini file under another name does not count as a page and must not keep the default page
    // from being written.
    fresh.Write("Program Files/Linkcellar/notes.ini", "not a page");
    TestPlatform second(fresh);
    options.baseFolder = fresh.Path() + u"Program Files\\";
    ASSERT_TRUE(Install(options, second)) << options.errorText;
    EXPECT_EQ(fresh.Read("Program Files/Linkcellar/config.ini"), config);
    Text page;
    ASSERT_TRUE(ReadTextFile(options.baseFolder + u"Linkcellar\\page01.ini", page));
    EXPECT_NE(page.find(u"Not imported"), Text::npos);
}

// An unknown desktop or Start menu is no error. The installation succeeds, makes no shortcut and
// logs neither links nor a menu folder, which leaves the scheme key as the single line.
TEST(Install, UnknownShellFoldersAreSkipped) {
    TestFolder dir;
    dir.Write("setup.exe", "MZ" + Marker());
    TestPlatform platform(dir);
    platform.noShellFolders = true;
    InstallOptions options;
    options.baseFolder = dir.Path() + u"Program Files\\";
    // Asked for, but with no folder to read: nothing is read from the current directory.
    options.importIE = true;
    options.importFirefox = true;
    ASSERT_TRUE(Install(options, platform)) << options.errorText;
    EXPECT_TRUE(platform.shortcuts.empty());
    EXPECT_EQ(dir.Read("Program Files/Linkcellar/uninstall.log"), UninstallLogLine('R', kSchemeKeyLogName));
    Text page;
    ASSERT_TRUE(ReadTextFile(options.baseFolder + u"Linkcellar\\page01.ini", page));
    EXPECT_EQ(page,
              ReplaceAll(ReplaceAll(kDefaultPage, u"ins-ie", u"Cannot import"), u"ins-mf", u"Cannot import"));
}

}  // namespace
}  // namespace lc
