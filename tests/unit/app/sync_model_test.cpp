#include "app/sync_model.h"

#include <gtest/gtest.h>

#include <tuple>

#include "app/paths_model.h"
#include "model/backup.h"
#include "model/page_file.h"
#include "model/workspace_doc.h"
#include "tests/unit/exchange/test_folder.h"
#include "util/file.h"

namespace lc {
namespace {

std::string Utf16File(const std::string& text) {
    return TextFileBytes(Utf8ToUtf16(text));
}

const char kPage[] =
    "pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=0,0,200,300\r\ncol=ffffff\r\n"
    "web=0,News\r\nhttp://news\r\nweb=0,Mail\r\nhttp://mail";

void MakeDataFolder(const test::TestFolder& f, const std::string& page) {
    f.Write("config.ini",
            Utf16File("pagCount=1\r\npagCurrent=0\r\ngridSize=30\r\nautoBackup=2026-01-01-auto.bkp\r\n"));
    f.Write("page01.ini", Utf16File(page));
    f.MakeFolder("Backup");
}

TEST(SyncDataFolder, ChangesTheFolderAsASaveWouldAfterABackupOfTheDay) {
    test::TestFolder a, b, place;
    MakeDataFolder(a, kPage);
    MakeDataFolder(b, std::string(kPage) + "\r\nweb=0,FromB\r\nhttp://b");
    CXFolderSyncPlace folder(place.Path());

    FolderSyncOutcome first = SyncDataFolder(a.Path(), folder, u"A");
    ASSERT_TRUE(first.ok()) << first.error << first.sync.message;
    EXPECT_FALSE(first.sync.localChanged);
    EXPECT_TRUE(first.backupName.empty());
    EXPECT_TRUE(a.Exists("sync-base.bkp"));
    EXPECT_EQ(a.Read("page01.ini"), Utf16File(kPage));

    // B's first sync: the same links are one; B's own link stays; nothing to back up.
    FolderSyncOutcome second = SyncDataFolder(b.Path(), folder, u"B");
    ASSERT_TRUE(second.ok()) << second.error << second.sync.message;
    EXPECT_FALSE(second.sync.localChanged);

    // A gets B's link, after a backup of its pages as they were, listed with the daily ones.
    FolderSyncOutcome third = SyncDataFolder(a.Path(), folder, u"A");
    ASSERT_TRUE(third.ok()) << third.error << third.sync.message;
    EXPECT_TRUE(third.sync.localChanged);
    EXPECT_EQ(a.Read("page01.ini"), b.Read("page01.ini"));
    ASSERT_FALSE(third.backupName.empty());
    EXPECT_TRUE(IsSyncBackupName(third.backupName));
    std::string backup;
    std::vector<Text> backedUp;
    ASSERT_TRUE(ReadWholeFile(a.Path() + u"Backup\\" + third.backupName, backup));
    ASSERT_TRUE(ReadBackupTexts(backup, backedUp));
    EXPECT_EQ(TextFileBytes(backedUp[0]), Utf16File(kPage));
    EXPECT_EQ(a.Read("config.ini"),
              Utf16File("pagCount=1\r\npagCurrent=0\r\nautoBackup=2026-01-01-auto.bkp," +
                        Utf16ToUtf8(third.backupName) + "\r\ngridSize=30\r\n"));
}

TEST(SyncDataFolder, APageThatCannotBeReadStopsItBeforeThePlaceIsTouched) {
    test::TestFolder a, place;
    MakeDataFolder(a, kPage);
    a.Write("config.ini", Utf16File("pagCount=2\r\n"));
    CXFolderSyncPlace folder(place.Path());
    const FolderSyncOutcome r = SyncDataFolder(a.Path(), folder, u"A");
    EXPECT_NE(r.error.find("page02.ini"), std::string::npos) << r.error;
    EXPECT_FALSE(place.Exists("linkcellar-sync.bkp"));
    EXPECT_FALSE(a.Exists("sync-base.bkp"));
}

// An organizer's sync: its start reads the pages into its document with its own grid, and the
// sync takes the pages as the document holds them.
FolderSyncOutcome SyncWithGrid(const test::TestFolder& f, int grid, CXSyncPlace& place, const Text& machine) {
    CXWorkspaceDoc doc;
    doc.SetGrid(grid);
    const auto pathOf = [&f](int i) { return PageFilePath(i, f.Path()); };
    EXPECT_EQ(doc.LoadPages(1, PageFilesPresent(f.Path()), pathOf).failures, 0);
    for (int i = 0; i < doc.PageCount(); ++i) EXPECT_TRUE(SavePage(doc, i, pathOf(i)));
    return SyncDataFolder(f.Path(), place, machine);
}

TEST(SyncDataFolder, MachinesWithDifferentGridsLeaveEachOthersPanelPlacesAlone) {
    // "Fifteen" stands on A's grid of 15 only, "Twenty" on B's grid of 20 only.
    const std::string page =
        "pag=Main\r\ncol=b0cbe0\r\nwnd=Fifteen\r\npos=45,45,300,195\r\ncol=ffffff\r\nweb=0,News\r\nhttp://news\r\n"
        "wnd=Twenty\r\npos=20,260,200,100\r\ncol=ffffff\r\nweb=0,Mail\r\nhttp://mail";
    const std::string added = page + "\r\nweb=0,Added\r\nhttp://added";
    test::TestFolder a, b, place;
    MakeDataFolder(a, page);
    MakeDataFolder(b, page);
    CXFolderSyncPlace folder(place.Path());
    ASSERT_TRUE(SyncWithGrid(a, 15, folder, u"A").ok());
    ASSERT_TRUE(SyncWithGrid(b, 20, folder, u"B").ok());
    // A link added on A travels to B; then each syncs twice more and nothing changes on either.
    a.Write("page01.ini", Utf16File(added));
    for (int round = 0; round < 3; ++round) {
        for (const auto& [f, grid, machine] : {std::tuple(&a, 15, u"A"), std::tuple(&b, 20, u"B")}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", grid " << grid);
            const FolderSyncOutcome r = SyncWithGrid(*f, grid, folder, machine);
            ASSERT_TRUE(r.ok()) << r.error << r.sync.message;
            EXPECT_EQ(f->Read("page01.ini"), Utf16File(added));
            if (round > 0) {
                EXPECT_FALSE(r.sync.localChanged);
                EXPECT_FALSE(r.sync.placeWritten);
            }
        }
    }
}

}  // namespace
}  // namespace lc
