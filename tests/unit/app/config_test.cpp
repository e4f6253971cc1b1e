/*
 * Checks that settings and window state survive the trip between config text and their structs,
 * and that page, backup and temporary file names are built and recognised by fixed rules. Config
 * cases mostly parse a text into a fresh Loaded through Read, change some fields, and compare what
 * WriteConfig gives or what a second parse brings back. Path cases call functions on plain
 * strings, or fill a temporary folder and look at what is counted or left in it. Cases share
 * nothing but the constant desktop folder.
 */
#include "app/config_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "app/paths_model.h"
#include "model/archive.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

// Passed to ReadConfig as the fallback export folder: it is used when the text has no exportFolder
// key, not when the key is there with an empty value.
const Text kDesktop = u"C:\\users\\me\\Desktop\\";

struct Loaded {
    Settings settings;
    WindowConfig window;
};

// Starts from newly built structs, so a value that the text does not mention can only be a
// default.
Loaded Read(const Text& text) {
    Loaded l;
    ReadConfig(text, kDesktop, l.settings, l.window);
    return l;
}

TEST(Config, MissingFileGivesEveryDefault) {
    const Loaded l = Read(u"");
    EXPECT_EQ(l.window.pagCount, 0);
    EXPECT_EQ(l.window.posState, -1);  // the main window starts maximised
    EXPECT_EQ(l.settings.editMode, 1);
    EXPECT_EQ(l.settings.gridSnap, 1);
    EXPECT_EQ(l.settings.gridSize, 15);
    EXPECT_EQ(l.settings.taskbarShow, 1);
    EXPECT_EQ(l.settings.exportFolder, kDesktop);
    EXPECT_EQ(l.settings.exportFile, u"export");
    EXPECT_TRUE(l.settings.updateCheck.empty());
    EXPECT_TRUE(l.settings.autoBackup.empty());
    EXPECT_EQ(l.settings.hotKey, u"Ctrl+Alt+L");  // files from before the key lack it
    EXPECT_FALSE(l.window.findPosRead);
}

// PAGCOUNT in capitals still sets pagCount: keys are matched without regard to case.
TEST(Config, ReadsValuesAndRectangleStates) {
    const Loaded l = Read(
        u"PAGCOUNT=3\r\npagCurrent=2\r\npos=10,10,800,600,2\r\nexportFolder=\r\ngridSize=0\r\n"
        u"autoBackup=a.bkp,,b.bkp\r\nupdateCheck=2027-01-17\r\nhotKey=None\r\nfindOn=1\r\nfindPos=1,2,3,4,2,"
        u"9\r\n");
    EXPECT_EQ(l.window.pagCount, 3);
    EXPECT_EQ(l.window.pagCurrent, 2);
    EXPECT_EQ(l.window.posState, 2);
    // The text holds left, top, width and height, the Rect holds edges: 10 + 800 = 810 and 10 +
    // 600 = 610. The fifth number is the state.
    EXPECT_EQ(l.window.pos, (Rect{10, 10, 810, 610}));
    EXPECT_EQ(l.settings.exportFolder, u"");  // present but empty stays empty
    EXPECT_EQ(l.settings.gridSize, 0);        // stored unchanged; snapping treats it as off
    ASSERT_EQ(l.settings.autoBackup.size(), 3u);
    EXPECT_EQ(l.settings.autoBackup[1], u"");
    EXPECT_EQ(l.settings.updateCheck, "2027-01-17");
    EXPECT_EQ(l.settings.hotKey, u"None");
    EXPECT_EQ(l.window.findOn, 1);
    EXPECT_TRUE(l.window.findPosRead);
    // Numbers after the fourth leave the rectangle alone: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(l.window.findPos, (Rect{1, 2, 4, 6}));
}

TEST(Config, AutoBackupListKeepsOnlyTheNewestNames) {
    // A list far longer than the daily backup keeps is held to its newest 14 names (the last ones)
    // when read, and written back so.
    Text names;
    for (int i = 0; i < 100000; ++i) names += (i ? u"," : u"") + FromInt(i) + u".bkp";
    Loaded l = Read(u"autoBackup=" + names + u"\r\n");
    ASSERT_EQ(l.settings.autoBackup.size(), 14u);
    // 100000 names numbered from 0, less the 14 kept, make 99986 the oldest one left.
    EXPECT_EQ(l.settings.autoBackup.front(), u"99986.bkp");
    EXPECT_EQ(l.settings.autoBackup.back(), u"99999.bkp");
    const Text text = WriteConfig(l.settings, l.window);
    EXPECT_NE(text.find(u"autoBackup=99986.bkp,99987.bkp,"), Text::npos);
    EXPECT_EQ(text.find(u"99985.bkp"), Text::npos);

    // Fifteen names lose the oldest, empty ones counting as names; fourteen stay as they are.
    const Loaded fifteen = Read(u"autoBackup=old.bkp,,b,c,d,e,f,g,h,i,j,k,l,m,n\r\n");
    // old.bkp, one empty name and the 13 letters b to n make 15, so only old.bkp goes and the
    // empty name comes first.
    ASSERT_EQ(fifteen.settings.autoBackup.size(), 14u);
    EXPECT_EQ(fifteen.settings.autoBackup.front(), u"");
    const Loaded fourteen = Read(u"autoBackup=,b,c,d,e,f,g,h,i,j,k,l,m,n\r\n");
    ASSERT_EQ(fourteen.settings.autoBackup.size(), 14u);
    EXPECT_EQ(fourteen.settings.autoBackup.front(), u"");
}

TEST(Config, SaveWritesTheKeysInTheirFixedOrder) {
    Loaded l = Read(u"pos=99,7,1015,740\r\nunknown=1\r\n");
    l.window.pagCount = 1;
    // State 0 is written as a pos line of four numbers; any later fifth number would mean another
    // state, as the second half of this case shows with 1.
    l.window.posState = 0;
    // Written as width and height again: 915 - 365 = 550 and 510 - 260 = 250.
    l.window.findPos = Rect{365, 260, 915, 510};
    const Text text = WriteConfig(l.settings, l.window);
    EXPECT_EQ(
        text,
        u"pagCount=1\r\npagCurrent=0\r\npos=99,7,1015,740\r\neditMode=1\r\ngridSnap=1\r\ngridSize=15\r\n"
        u"taskbarShow=1\r\nexportFolder=C:\\users\\me\\Desktop\\\r\nexportFile=export\r\nupdateCheck=\r\n"
        u"hotKey=Ctrl+Alt+L\r\nfindOn=0\r\nfindPos=365,260,550,250\r\n");
    // While the list is empty its line is left out altogether, unlike updateCheck, which is
    // written without a value. Once filled, it stands between updateCheck and hotKey.
    l.settings.autoBackup = {u"a.bkp", u"b.bkp"};
    l.window.posState = 1;
    const Text withBackups = WriteConfig(l.settings, l.window);
    EXPECT_NE(withBackups.find(u"pos=99,7,1015,740,1\r\n"), Text::npos);
    EXPECT_NE(withBackups.find(u"updateCheck=\r\nautoBackup=a.bkp,b.bkp\r\nhotKey=Ctrl+Alt+L\r\nfindOn=0"),
              Text::npos);
}

TEST(Config, SyncSettingsAreWrittenOnceAPlaceIsChosenAndReadBack) {
    Loaded l = Read(u"");
    EXPECT_EQ(l.settings.sync, SyncSettings());
    EXPECT_EQ(WriteConfig(l.settings, l.window).find(u"sync"), Text::npos);
    l.settings.sync = SyncSettings{SyncSettings::kWebDav, u"https://host/dav/", u"alice", u"0a1b", u"", u"Laptop", 60,
                                   u"2027-01-04 10:30 Synced"};
    const Loaded back = Read(WriteConfig(l.settings, l.window));
    // Comparing the whole struct makes a single field lost in writing or reading fail the case.
    EXPECT_EQ(back.settings.sync, l.settings.sync);
    // An interval the page does not offer is "only by hand"; an unknown kind is no place.
    const Loaded odd = Read(u"syncKind=7\r\nsyncEvery=3\r\n");
    EXPECT_EQ(odd.settings.sync.kind, SyncSettings::kNone);
    EXPECT_EQ(odd.settings.sync.every, SyncSettings::kByHandOnly);
}

TEST(Config, FileRoundTripIsUtf16WithMark) {
    // The process id in the name keeps test runs at the same time from using one file.
    const Text path = Text(u"/tmp/lc-config-test-") + FromInt(long(getpid())) + u".ini";
    Loaded l = Read(u"");
    l.window.posState = 0;
    l.window.pos = Rect{1, 2, 3, 4};
    // Stops here on failure, since a missing file would load as defaults and blur the cause.
    ASSERT_TRUE(SaveConfigFile(path, l.settings, l.window));
    Loaded back;
    LoadConfigFile(path, kDesktop, back.settings, back.window);
    EXPECT_EQ(back.window.pos, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(back.window.posState, 0);
    std::remove(Narrow(path).c_str());
}

TEST(Paths, PageFilesAndFolders) {
    EXPECT_EQ(DataFolderOf(u"C:\\Program Files\\Linkcellar\\Linkcellar.exe"),
              u"C:\\Program Files\\Linkcellar\\");
    EXPECT_EQ(DataFolderOf(u"D:\\Linkcellar.exe"), u"D:\\");
    EXPECT_EQ(ConfigFilePath(DataFolderOf(u"D:\\Linkcellar.exe")), u"D:\\config.ini");
    // Without a backslash there is no folder part, and the empty result makes the paths built from
    // it relative.
    EXPECT_EQ(DataFolderOf(u"Linkcellar.exe"), u"");
    // The index counts from 0 and the name from 1, padded to two digits: 0 gives 01, 9 gives 10,
    // and 99 simply grows to 100.
    EXPECT_EQ(PageFilePath(0, u"x\\"), u"x\\page01.ini");
    EXPECT_EQ(PageFilePath(9, u""), u"page10.ini");
    EXPECT_EQ(PageFilePath(99, u""), u"page100.ini");
    EXPECT_EQ(BackupFolderPath(u"D:\\"), u"D:\\Backup\\");
}

TEST(Config, GridSizeIsHeldToWhatTheSettingsAllow) {
    // Text that is no number reads as 0, but an empty value counts as missing and gives the
    // default 15. Numbers outside 0 to 100 move to the nearer end.
    const std::pair<const char16_t*, int> cases[] = {
        {u"gridSize=1000", 100}, {u"gridSize=2147483647", 100}, {u"gridSize=-7", 0}, {u"gridSize=100", 100},
        {u"gridSize=0", 0},      {u"gridSize=x", 0},            {u"gridSize=", 15},
    };
    for (const auto& [text, size] : cases) EXPECT_EQ(Read(text).settings.gridSize, size) << Utf16ToUtf8(text);
}

TEST(Config, ARestoredPageCountKeepsEveryOtherLine) {
    // Both page lines are taken out wherever they stand and put first, with the current page back
    // at 0 because page 5 need not exist among two. Unknown lines stay, unlike in WriteConfig, and
    // the last line gains its line break.
    EXPECT_EQ(WithRestoredPages(u"PAGCOUNT=9\r\npos=1,2,3,4\r\npagCurrent=5\r\nunknown=x", 2),
              u"pagCount=2\r\npagCurrent=0\r\npos=1,2,3,4\r\nunknown=x\r\n");
    EXPECT_EQ(WithRestoredPages(u"", 1), u"pagCount=1\r\npagCurrent=0\r\n");
}

TEST(Paths, PageFileNamesFoundInTheFolder) {
    // A name counts only in the form PageFilePath gives it, letter case aside, so missing or extra
    // zeros are refused. The result 0 means "no page file".
    const std::pair<const char16_t*, int> names[] = {
        {u"page01.ini", 1}, {u"PAGE10.INI", 10}, {u"page100.ini", 100}, {u"page1.ini", 0},
        {u"page001.ini", 0}, {u"page00.ini", 0}, {u"page01.ini.lc-tmp", 0}, {u"page-1.ini", 0},
        {u"page99999999999.ini", 0}, {u"config.ini", 0},
    };
    for (const auto& [name, number] : names) EXPECT_EQ(PageNumberOfName(name), number) << Utf16ToUtf8(name);

    test::TestFolder folder;
    EXPECT_EQ(PageFilesPresent(folder.Path()), 0);
    // The gap at page02 does not matter: the highest number counts, not how many files there are.
    for (const char* name : {"page01.ini", "page03.ini", "page1.ini", "page07.ini.tmp12"}) folder.Write(name, "x");
    folder.MakeFolder("page09.ini");
    EXPECT_EQ(PageFilesPresent(folder.Path()), 3) << "the highest file, not a folder or a temporary file";
}

TEST(Paths, StaleTemporaryFilesOfTheProgramsOwnFilesGo) {
    test::TestFolder folder;
    // Two endings are cleared, .lc-tmp and .tmp with digits, and only after the name of the config
    // file, a page file or a .bkp file in Backup. The kept names each miss one of these
    // conditions.
    const char* stale[] = {"config.ini.lc-tmp", "page01.ini.lc-tmp", "page12.ini.tmp4711", "Backup/2009-03-07-auto.bkp.lc-tmp",
                           "Backup/mine.bkp.tmp99"};
    const char* kept[] = {"page01.ini", "notes.txt.lc-tmp", "page01.ini.tmp", "page01.ini.tmpx", "Backup/notes.tmp12",
                          "other.ini.lc-tmp"};
    for (const char* name : stale) folder.Write(name, "x");
    for (const char* name : kept) folder.Write(name, "x");
    RemoveStaleTemporaries(folder.Path());
    for (const char* name : stale) EXPECT_FALSE(folder.Exists(name)) << name;
    for (const char* name : kept) EXPECT_TRUE(folder.Exists(name)) << name;
}

}  // namespace
}  // namespace lc
