#include "app/config_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "app/paths_model.h"
#include "model/archive.h"

namespace lc {
namespace {

const Text kDesktop = u"C:\\users\\me\\Desktop\\";

struct Loaded {
    Settings settings;
    WindowConfig window;
};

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

TEST(Config, ReadsValuesAndRectangleStates) {
    const Loaded l = Read(
        u"PAGCOUNT=3\r\npagCurrent=2\r\npos=10,10,800,600,2\r\nexportFolder=\r\ngridSize=0\r\n"
        u"autoBackup=a.bkp,,b.bkp\r\nupdateCheck=2027-01-17\r\nhotKey=None\r\nfindOn=1\r\nfindPos=1,2,3,4,2,"
        u"9\r\n");
    EXPECT_EQ(l.window.pagCount, 3);
    EXPECT_EQ(l.window.pagCurrent, 2);
    EXPECT_EQ(l.window.posState, 2);
    EXPECT_EQ(l.window.pos, (Rect{10, 10, 810, 610}));
    EXPECT_EQ(l.settings.exportFolder, u"");  // present but empty stays empty
    EXPECT_EQ(l.settings.gridSize, 0);        // stored unchanged; snapping treats it as off
    ASSERT_EQ(l.settings.autoBackup.size(), 3u);
    EXPECT_EQ(l.settings.autoBackup[1], u"");
    EXPECT_EQ(l.settings.updateCheck, "2027-01-17");
    EXPECT_EQ(l.settings.hotKey, u"None");
    EXPECT_EQ(l.window.findOn, 1);
    EXPECT_TRUE(l.window.findPosRead);
    EXPECT_EQ(l.window.findPos, (Rect{1, 2, 4, 6}));
}

TEST(Config, SaveWritesTheKeysInTheirFixedOrder) {
    Loaded l = Read(u"pos=99,7,1015,740\r\nunknown=1\r\n");
    l.window.pagCount = 1;
    l.window.posState = 0;
    l.window.findPos = Rect{365, 260, 915, 510};
    const Text text = WriteConfig(l.settings, l.window);
    EXPECT_EQ(
        text,
        u"pagCount=1\r\npagCurrent=0\r\npos=99,7,1015,740\r\neditMode=1\r\ngridSnap=1\r\ngridSize=15\r\n"
        u"taskbarShow=1\r\nexportFolder=C:\\users\\me\\Desktop\\\r\nexportFile=export\r\nupdateCheck=\r\n"
        u"hotKey=Ctrl+Alt+L\r\nfindOn=0\r\nfindPos=365,260,550,250\r\n");
    l.settings.autoBackup = {u"a.bkp", u"b.bkp"};
    l.window.posState = 1;
    const Text withBackups = WriteConfig(l.settings, l.window);
    EXPECT_NE(withBackups.find(u"pos=99,7,1015,740,1\r\n"), Text::npos);
    EXPECT_NE(withBackups.find(u"updateCheck=\r\nautoBackup=a.bkp,b.bkp\r\nhotKey=Ctrl+Alt+L\r\nfindOn=0"),
              Text::npos);
}

TEST(Config, FileRoundTripIsUtf16WithMark) {
    const Text path = Text(u"/tmp/lc-config-test-") + FromInt(long(getpid())) + u".ini";
    Loaded l = Read(u"");
    l.window.posState = 0;
    l.window.pos = Rect{1, 2, 3, 4};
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
    EXPECT_EQ(DataFolderOf(u"Linkcellar.exe"), u"");
    EXPECT_EQ(PageFilePath(0, u"x\\"), u"x\\page01.ini");
    EXPECT_EQ(PageFilePath(9, u""), u"page10.ini");
    EXPECT_EQ(PageFilePath(99, u""), u"page100.ini");
    EXPECT_EQ(BackupFolderPath(u"D:\\"), u"D:\\Backup\\");
}

}  // namespace
}  // namespace lc
