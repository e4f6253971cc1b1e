/*
 * Checks the backup format and its restore, in memory first and then through real files.
 * BuildBackup packs the page texts, and optionally the configuration, into one byte string; the
 * tests take it apart with small readers of their own, so the writer and the restorer cannot agree
 * on a wrong layout unnoticed. Restores are judged by comparing PageTexts before and after, and by
 * the workspace's count of deleted pages and its selected page. The later tests work in a
 * temporary folder and cover the daily backup: Start takes the workspace's content, a writer does
 * the slow part, and Finish waits for it and updates the list of names.
 */
#include "model/backup.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/unit/model_store/held_writer.h"
#include "tests/unit/model_store/workspace_fixture.h"
#include "util/file.h"

namespace lc {
namespace {

using test::AddNode;
using test::HeldWriter;
using test::TestWorkspace;

// Reads a little-endian number: bytes 14 00 00 00 give 20. The cast through uint8_t matters where
// char is signed, as a byte of 0x80 or more would otherwise spread its sign over the higher bits.
// The caller must make sure that four bytes exist at the position.
uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
    return v;
}
// The inverse of U32, low byte first. It overwrites four existing bytes and never lengthens the
// string.
void SetU32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}
// Unpacks one zlib block independently of the restore code. The noted size is also the room given
// to zlib, so a block that unpacks to more fails, and one that unpacks to less comes back shorter.
// Either way the caller's comparison with the expected bytes fails.
std::string Inflate(const std::string& b, size_t at, size_t compressed, size_t size) {
    std::string out(size, '\0');
    uLongf produced = uLongf(size);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &produced,
                   reinterpret_cast<const Bytef*>(b.data() + at), uLong(compressed)) != Z_OK)
        return "<damaged>";
    out.resize(produced);
    return out;
}

// The content shared by most tests here, chosen for its awkward parts: a nested node, a note whose
// second line "abc=d" looks like a key line and so needs escaping, a page name outside Latin-1,
// and a folder path ending with a backslash. Tests rely on there being exactly two pages.
void FillTwoPages(TestWorkspace& ws) {
    ws.AddPage(u"Main", 0xE0CBB0);
    CXTreeModel& tree = ws.NewPanel(u"Links", {10, 20, 310, 220}, 0xA8D7B6).tree();
    CXTreeNode* g = AddNode(tree, nullptr, u"News", std::make_unique<CXObjGroup>());
    AddNode(tree, g, u"Example", std::make_unique<CXObjWeb>(u"https://example.org/"));
    AddNode(tree, nullptr, u"Todo", std::make_unique<CXObjText>(20, u"a\r\nabc=d"));
    ws.AddPage(u"Second \u0142", 0x102030);
    AddNode(ws.NewPanel(u"P").tree(), nullptr, u"Docs", std::make_unique<CXObjFolder>(u"C:\\Docs\\"));
}

TEST(Backup, FileNames) {
    EXPECT_EQ(BackupFileName(true, 2009, 3, 7), u"2009-03-07-auto.bkp");
    EXPECT_EQ(BackupFileName(false, 2024, 12, 31), u"2024-12-31-backup.bkp");
    const Text today = BackupFileName(true);
    // Ten characters of date and nine of "-auto.bkp". Only the length and the ending are checked,
    // since the date depends on the day of the run.
    ASSERT_EQ(today.size(), 19u);
    EXPECT_EQ(today.substr(10), u"-auto.bkp");
}

TEST(Backup, LayoutOfTwoPages) {
    TestWorkspace ws;
    FillTwoPages(ws);
    // The length is given because the text contains NUL bytes, at which a plain literal would end.
    const std::string config = std::string(
        "\xFF\xFE"
        "p\0a\0g\0",
        8);
    std::string b;
    ASSERT_TRUE(BuildBackup(ws, &config, b));

    // The header is 20 bytes: an eight-byte signature padded with NULs, the page count at 8, the
    // directory's offset at 12 and a zero at 16.
    EXPECT_EQ(b.substr(0, 8), std::string("bkp v1\0\0", 8));
    EXPECT_EQ(U32(b, 8), 2u);
    EXPECT_EQ(U32(b, 16), 0u);
    const size_t dir = U32(b, 12);
    // Three entries of 12 bytes, one for each page and one for the configuration. Each entry holds
    // the block's offset, its unpacked size and its packed size, in that order.
    EXPECT_EQ(dir + 36, b.size());  // the directory is the last thing in the file

    // Blocks follow the header without gaps: the configuration first, then the pages in order.
    const size_t cfg = dir + 24;
    EXPECT_EQ(U32(b, cfg), 20u);
    // The configuration is stored byte for byte, so its leading FF FE mark comes back too, unlike
    // that of the pages below.
    EXPECT_EQ(Inflate(b, U32(b, cfg), U32(b, cfg + 8), U32(b, cfg + 4)), config);
    // Runs along the blocks: each must start where the one before it ended, the first page right
    // after the configuration.
    size_t expectedOffset = 20 + U32(b, cfg + 8);
    const std::vector<Text> texts = ws.PageTexts();
    for (size_t i = 0; i < 2; ++i) {
        const size_t e = dir + 12 * i;
        EXPECT_EQ(U32(b, e), expectedOffset);
        const std::string fileBytes = TextFileBytes(texts[i]);
        EXPECT_EQ(U32(b, e + 4), fileBytes.size() - 2);
        EXPECT_EQ(Inflate(b, U32(b, e), U32(b, e + 8), U32(b, e + 4)), fileBytes.substr(2));  // no mark
        expectedOffset += U32(b, e + 8);
    }
    // The last block ends exactly where the directory starts.
    EXPECT_EQ(expectedOffset, dir);

    // Without a configuration file the last entry is all zero.
    ASSERT_TRUE(BuildBackup(ws, nullptr, b));
    // The entry is still present, so the directory keeps its size, but it takes no block: the
    // first page now starts at 20, where the configuration was.
    const size_t dir2 = U32(b, 12);
    EXPECT_EQ(b.substr(dir2 + 24), std::string(12, '\0'));
    EXPECT_EQ(U32(b, dir2), 20u);
}

TEST(Backup, RestoreReplacesEveryPage) {
    TestWorkspace source;
    FillTwoPages(source);
    std::string b;
    ASSERT_TRUE(BuildBackup(source, nullptr, b));

    TestWorkspace ws;
    // One page more than the backup holds, so a restore that only overwrote pages by index would
    // leave an old one behind.
    for (int i = 0; i < 3; ++i) {
        ws.AddPage(u"old", kWhite);
        AddNode(ws.NewPanel(u"W").tree(), nullptr, u"x", std::make_unique<CXObjGroup>());
    }
    ASSERT_TRUE(RestoreBackupBytes(ws, b));
    EXPECT_EQ(ws.deletes, 3);
    EXPECT_EQ(ws.selected, 0);
    EXPECT_EQ(ws.PageTexts(), source.PageTexts());
}

// A sync's result is restored from its record streams as a backup of them would be.
TEST(Backup, RestoringPageTextsEqualsRestoringTheirBackup) {
    TestWorkspace source;
    FillTwoPages(source);
    const std::vector<Text> texts = source.PageTexts();
    std::string b;
    ASSERT_TRUE(BuildBackup(texts, nullptr, b));
    TestWorkspace fromBytes, fromTexts;
    // Both workspaces start with the same old page, so any difference afterwards comes from the
    // way of restoring.
    for (TestWorkspace* ws : {&fromBytes, &fromTexts}) {
        ws->AddPage(u"old", kWhite);
        AddNode(ws->NewPanel(u"W").tree(), nullptr, u"x", std::make_unique<CXObjGroup>());
    }
    ASSERT_TRUE(RestoreBackupBytes(fromBytes, b));
    ASSERT_TRUE(RestorePageTexts(fromTexts, texts));
    EXPECT_EQ(fromTexts.PageTexts(), fromBytes.PageTexts());
    EXPECT_EQ(fromTexts.PageTexts(), texts);
    EXPECT_EQ(fromTexts.deletes, 1);
    EXPECT_EQ(fromTexts.selected, 0);
    // Nothing to restore changes nothing.
    EXPECT_FALSE(RestorePageTexts(fromTexts, {}));
    EXPECT_EQ(fromTexts.PageTexts(), texts);
}

TEST(Backup, RestoresAFileMadeByAnotherWriterOfTheLayout) {
    // Written by a separate script straight from the layout (it is also a fuzzing seed).
    std::string bytes;
    // The seeds lie beside the test data folder, hence the step up to its parent.
    const std::filesystem::path seed =
        std::filesystem::path(LC_TEST_DATA).parent_path() / "fuzz/seeds/restore_backup/two_pages.bkp";
    ASSERT_TRUE(ReadWholeFile(Utf8ToUtf16(seed.string()), bytes));
    TestWorkspace ws;
    ASSERT_TRUE(RestoreBackupBytes(ws, bytes));
    ASSERT_EQ(ws.PageCount(), 2);
    EXPECT_EQ(ws.PageName(1), u"Second");
    EXPECT_EQ(
        ws.PageTexts()[1],
        u"pag=Second\r\ncol=102030\r\nwnd=P\r\npos=0,0,300,200\r\ncol=ffffff\r\ndir=0,Docs\r\nC:\\Docs\\");
}

TEST(Backup, DamagedBackupsLeaveTheWorkspaceUntouched) {
    TestWorkspace source;
    FillTwoPages(source);
    const std::string config = "cfg";
    std::string good;
    ASSERT_TRUE(BuildBackup(source, &config, good));
    const size_t dir = U32(good, 12);
    // Positions of the directory entries in the good backup. They hold for each case's copy until
    // a case moves the directory itself.
    const size_t page0 = dir, page1 = dir + 12, cfg = dir + 24;

    struct Case {
        const char* what;
        // Edits a fresh copy of the good backup in place; the cases do not build on each other.
        std::function<void(std::string&)> damage;
    };
    // Many cases harm only the second page, so a restore that applied pages while reading would
    // already have replaced something. Sizes are changed by 2 where the size itself is the point,
    // because UTF-16 text has an even byte count and an odd size is a case of its own. Three pages
    // would need four entries, 48 bytes, where the directory has 36. Cutting 4 bytes off a block
    // removes just zlib's closing checksum. A bad configuration block refuses the whole backup,
    // although the pages are intact.
    const Case cases[] = {
        {"empty file", [](std::string& b) { b.clear(); }},
        {"short header", [](std::string& b) { b.resize(19); }},
        {"signature", [](std::string& b) { b[5] = '2'; }},
        {"no pages", [](std::string& b) { SetU32(b, 8, 0); }},
        {"more pages than the directory holds", [](std::string& b) { SetU32(b, 8, 3); }},
        {"huge page count", [](std::string& b) { SetU32(b, 8, 0xFFFFFFFF); }},
        {"directory beyond the end", [](std::string& b) { SetU32(b, 12, uint32_t(b.size())); }},
        {"directory inside the header", [](std::string& b) { SetU32(b, 12, 4); }},
        {"file cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"block offset beyond the end", [&](std::string& b) { SetU32(b, page1, 0xFFFFFFF0); }},
        {"block overlaps the header", [&](std::string& b) { SetU32(b, page1, 3); }},
        {"block size beyond the end", [&](std::string& b) { SetU32(b, page1 + 8, uint32_t(b.size())); }},
        {"noted size too large", [&](std::string& b) { SetU32(b, page1 + 4, U32(b, page1 + 4) + 2); }},
        {"noted size too small", [&](std::string& b) { SetU32(b, page1 + 4, U32(b, page1 + 4) - 2); }},
        {"noted size huge", [&](std::string& b) { SetU32(b, page1 + 4, 0xFFFFFFF0); }},
        // More than a 32-bit process can hold, in a block long enough for deflate's ratio.
        {"noted size beyond what can be held",
         [&](std::string& b) {
             // Two MiB of filler go in where the directory was, and the directory moves up behind
             // them. The second page's entry then points at the filler and claims 0x7FFFFFF0
             // bytes, just under 1024 times the block's length. Deflate can reach about 1032 to
             // one, so the ratio alone does not rule the claim out.
             const uint32_t filler = U32(b, 12), length = uint32_t(2) << 20;
             b.insert(filler, std::string(length, 'x'));
             SetU32(b, 12, filler + length);
             // Recomputed from the directory's new place, since page1 still names the old one.
             const size_t entry = filler + length + 12;
             SetU32(b, entry, filler);
             SetU32(b, entry + 4, 0x7FFFFFF0);
             SetU32(b, entry + 8, length);
         }},
        {"noted size odd", [&](std::string& b) { SetU32(b, page1 + 4, U32(b, page1 + 4) - 1); }},
        {"corrupted page block", [&](std::string& b) { b[U32(b, page1) + 6] ^= 0x55; }},
        {"block cut short", [&](std::string& b) { SetU32(b, page0 + 8, U32(b, page0 + 8) - 4); }},
        {"corrupted configuration block", [&](std::string& b) { b[U32(b, cfg) + 3] ^= 0x55; }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = good;
        c.damage(damaged);
        TestWorkspace ws;
        ws.AddPage(u"Mine", 0x123456);
        AddNode(ws.NewPanel(u"W").tree(), nullptr, u"keep", std::make_unique<CXObjGroup>());
        const std::vector<Text> before = ws.PageTexts();
        EXPECT_FALSE(RestoreBackupBytes(ws, damaged));
        // No page was deleted and none selected, so the restore stopped before its first change
        // and did not repair anything afterwards.
        EXPECT_EQ(ws.deletes, 0);
        EXPECT_EQ(ws.selected, -1);
        EXPECT_EQ(ws.PageTexts(), before);
    }
}

// Gives each test a new folder with a configuration file, an empty Backup folder and a workspace
// of two pages.
class BackupFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lc_store_backup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Clears what an interrupted run may have left, since the folder's name does not differ
        // between the tests.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Backup");
        std::ofstream(dir_ / "config.ini", std::ios::binary) << "\xFF\xFEp\0";
        // Ends with a slash because file names are appended to it directly.
        folder_ = Utf8ToUtf16((dir_ / "Backup").string()) + u"/";
        config_ = Utf8ToUtf16((dir_ / "config.ini").string());
        FillTwoPages(ws_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Takes a bare file name and looks in the Backup folder only.
    bool Exists(const Text& name) const {
        return std::filesystem::exists(dir_ / "Backup" / Utf16ToUtf8(name));
    }

    std::filesystem::path dir_;
    Text folder_, config_;
    TestWorkspace ws_;
};

TEST_F(BackupFiles, WriteAndRestoreThroughFiles) {
    const Text path = folder_ + u"mybackup.bkp";
    ASSERT_TRUE(WriteBackup(ws_, path, config_));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(U32(bytes, 8), 2u);
    // The third directory entry's offset; it would be 0 had the configuration not been found.
    EXPECT_EQ(U32(bytes, U32(bytes, 12) + 24), 20u);  // the configuration block is there

    TestWorkspace other;
    other.AddPage(u"x", kWhite);
    ASSERT_TRUE(RestoreBackup(other, path));
    EXPECT_EQ(other.PageTexts(), ws_.PageTexts());
    EXPECT_FALSE(RestoreBackup(other, folder_ + u"missing.bkp"));
    EXPECT_FALSE(RestoreBackup(other, config_));  // not a backup
    // Neither failed restore changed the pages restored before.
    EXPECT_EQ(other.PageTexts(), ws_.PageTexts());

    EXPECT_FALSE(WriteBackup(ws_, folder_ + u"no/such/folder.bkp", config_));
    // A missing configuration file does not fail the backup; the pages are still written.
    EXPECT_TRUE(WriteBackup(ws_, folder_ + u"noconfig.bkp", config_ + u".missing"));
}

TEST_F(BackupFiles, AutoBackupOncePerDayKeepingFourteen) {
    std::vector<Text> list;
    EXPECT_TRUE(AutoBackup(ws_, folder_, config_, list, u"2009-03-07-auto.bkp"));
    EXPECT_EQ(list, std::vector<Text>{u"2009-03-07-auto.bkp"});
    EXPECT_TRUE(Exists(u"2009-03-07-auto.bkp"));
    EXPECT_FALSE(AutoBackup(ws_, folder_, config_, list, u"2009-03-07-auto.bkp"));  // same day
    EXPECT_EQ(list.size(), 1u);

    // Days 8 to 20 add thirteen names to the first one, which makes fourteen, so nothing is
    // dropped yet. Day 21 is the first to push one out, and it takes the file as well as the name.
    for (int day = 8; day <= 20; ++day)
        AutoBackup(ws_, folder_, config_, list, BackupFileName(true, 2009, 3, day));
    ASSERT_EQ(list.size(), 14u);
    EXPECT_TRUE(Exists(u"2009-03-07-auto.bkp"));
    EXPECT_TRUE(AutoBackup(ws_, folder_, config_, list, u"2009-03-21-auto.bkp"));
    EXPECT_EQ(list.size(), 14u);
    EXPECT_EQ(list.front(), u"2009-03-08-auto.bkp");
    EXPECT_EQ(list.back(), u"2009-03-21-auto.bkp");
    EXPECT_FALSE(Exists(u"2009-03-07-auto.bkp"));

    // A backup folder that went missing is made again.
    EXPECT_TRUE(AutoBackup(ws_, folder_ + u"again/", config_, list, u"2009-03-22-auto.bkp"));
    EXPECT_TRUE(FileExists(folder_ + u"again/2009-03-22-auto.bkp"));
    // One that cannot be made (its parent is missing) makes the backup fail silently, nothing recorded.
    EXPECT_FALSE(AutoBackup(ws_, folder_ + u"gone/deeper/", config_, list, u"2009-03-23-auto.bkp"));
    EXPECT_EQ(list.back(), u"2009-03-22-auto.bkp");
}

TEST_F(BackupFiles, AutoBackupDeletesOnlyItsOwnOldestFileOnePerNewOne) {
    // A list from a damaged or hostile config.ini: paths, other files and far too many names.
    std::ofstream(dir_ / "victim.txt") << "keep";
    std::ofstream(dir_ / "Backup" / "mine.bkp") << "keep";
    // Six entries that are not automatic backup names, followed by twenty that are. The last of
    // the six contains today's name behind a folder, which must not count as today's backup.
    std::vector<Text> list = {u"..\\victim.txt",      u"../victim.txt",        u"mine.bkp", u"",
                              u"2009-03-0x-auto.bkp", u"x/2009-03-01-auto.bkp"};
    for (int day = 1; day <= 20; ++day) {
        const Text name = BackupFileName(true, 2009, 1, day);
        std::ofstream(dir_ / "Backup" / Utf16ToUtf8(name)) << "old";
        list.push_back(name);
    }
    EXPECT_TRUE(AutoBackup(ws_, folder_, config_, list, u"2009-03-01-auto.bkp"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "victim.txt"));
    EXPECT_TRUE(Exists(u"mine.bkp"));
    EXPECT_FALSE(Exists(u"2009-01-01-auto.bkp")) << "the oldest goes";
    EXPECT_TRUE(Exists(u"2009-01-02-auto.bkp")) << "but only the one";
    // The six foreign names leave the list without their files being touched. Of the twenty others
    // one goes and the new one comes, so the list stays above fourteen and shrinks no faster than
    // that.
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front(), u"2009-01-02-auto.bkp");
    EXPECT_EQ(list.back(), u"2009-03-01-auto.bkp");

    // Letter case does not matter, but the whole name must fit: no path parts, no other separators
    // and nothing after the extension.
    for (const char16_t* name : {u"2009-03-07-auto.bkp", u"2009-03-07-AUTO.BKP"})
        EXPECT_TRUE(IsAutoBackupName(name));
    for (const char16_t* name : {u"2009-03-07-backup.bkp", u"..\\09-03-07-auto.bkp", u"2009-03-07-auto.bkpx",
                                 u"2009/03/07-auto.bkp", u""})
        EXPECT_FALSE(IsAutoBackupName(name)) << Utf16ToUtf8(name);
}

TEST_F(BackupFiles, TheDailyBackupHoldsTheWorkspaceAsItWasAndIsNamedOnlyOnceWhole) {
    std::string config;
    ASSERT_TRUE(ReadWholeFile(config_, config));
    std::string expected;
    // Built before the start from the same pages and configuration, as the measure for the file
    // written later.
    ASSERT_TRUE(BuildBackup(ws_, &config, expected));

    HeldWriter held;
    CXDailyBackup backup;
    backup.SetWriter(held.writer());
    // Atomic, so the callback may run on another thread than the checks.
    std::atomic<int> done{0};
    std::vector<Text> list = {u"2009-03-06-auto.bkp"};
    ASSERT_TRUE(backup.Start(ws_, folder_, config_, u"2009-03-07-auto.bkp", [&] { ++done; }));
    // The changes below must wait until the writer has been entered; until Release it stays there,
    // so the checks in between see a backup under way.
    ASSERT_TRUE(held.WaitEntered());
    // The workspace goes on changing while the backup is written; the backup keeps the start.
    ws_.AddPage(u"Added later", kWhite);
    std::ofstream(dir_ / "config.ini", std::ios::binary) << "changed";
    EXPECT_TRUE(backup.Writing());
    EXPECT_FALSE(Exists(u"2009-03-07-auto.bkp"));
    // Asks for another day's name, so the refusal can only come from the backup still running.
    EXPECT_FALSE(backup.Start(ws_, folder_, config_, u"2009-03-08-auto.bkp")) << "one at a time";
    EXPECT_EQ(done, 0);

    held.Release();
    // Start is not given the list; the name is added here, once the file is known to be written.
    EXPECT_TRUE(backup.Finish(list));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(backup.Pending());
    EXPECT_EQ(list, (std::vector<Text>{u"2009-03-06-auto.bkp", u"2009-03-07-auto.bkp"}));
    std::string onDisk;
    ASSERT_TRUE(ReadWholeFile(folder_ + u"2009-03-07-auto.bkp", onDisk));
    // Compared inside EXPECT_TRUE so that a failure does not print the packed bytes.
    EXPECT_TRUE(onDisk == expected) << "the bytes a backup made at once would hold";
    EXPECT_FALSE(backup.Finish(list)) << "finished once";
    EXPECT_FALSE(backup.Start(ws_, folder_, config_, u"2009-03-07-auto.bkp")) << "made today already";
}

TEST_F(BackupFiles, AFailedDailyBackupIsNeitherNamedNorCostsAnOldOne) {
    const struct {
        const char* what;
        HeldWriter::Outcome outcome;
    } cases[] = {{"the file cannot be written", HeldWriter::kFail},
                 {"no memory to build it", HeldWriter::kOutOfMemory}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Text> list;
        // Fills the list to its limit, so that one successful backup more would cost the oldest
        // file.
        for (int day = 1; day <= int(kAutoBackupsKept); ++day) {
            list.push_back(BackupFileName(true, 2009, 2, day));
            std::ofstream(dir_ / "Backup" / Utf16ToUtf8(list.back())) << "old";
        }
        const std::vector<Text> before = list;
        HeldWriter held(c.outcome);
        // Released before the start, so the writer goes straight to its failure and Finish has
        // nothing to wait for but that.
        held.Release();
        CXDailyBackup backup;
        backup.SetWriter(held.writer());
        std::atomic<int> done{0};
        ASSERT_TRUE(backup.Start(ws_, folder_, config_, u"2009-03-07-auto.bkp", [&] { ++done; }));
        EXPECT_FALSE(backup.Finish(list));
        EXPECT_EQ(done, 1) << "the window hears of a failure too";
        EXPECT_EQ(list, before);
        EXPECT_TRUE(Exists(list.front())) << "the oldest stays while no new one was made";
        EXPECT_FALSE(Exists(u"2009-03-07-auto.bkp"));
        // The temporary file beside the target is gone too.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "Backup" / "2009-03-07-auto.bkp.lc-tmp"));
    }
    // A folder that cannot be made starts nothing, and so never reports.
    CXDailyBackup backup;
    std::atomic<int> done{0};
    EXPECT_FALSE(
        backup.Start(ws_, folder_ + u"gone/deeper/", config_, u"2009-03-07-auto.bkp", [&] { ++done; }));
    EXPECT_FALSE(backup.Pending());
    EXPECT_EQ(done, 0);
}

TEST_F(BackupFiles, TheEndWaitsForADailyBackupStillBeingWritten) {
    // Finishing (as the program does when it closes) and destroying (the program's object going)
    // both wait for the worker: once they return, the file is there whole.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "finished");
        // The first pass leaves its file behind, so the second needs another day's name to be
        // allowed to start.
        const Text name = destroy ? u"2009-03-08-auto.bkp" : u"2009-03-07-auto.bkp";
        // Declared outside the inner block, like the list and the thread, because they must
        // outlive the backup that is destroyed at its end.
        HeldWriter held;
        std::atomic<bool> ending{false};
        std::vector<Text> list;
        bool finished = false;
        std::thread releaser;
        {
            CXDailyBackup backup;
            backup.SetWriter(held.writer());
            ASSERT_TRUE(backup.Start(ws_, folder_, config_, name));
            ASSERT_TRUE(held.WaitEntered());
            releaser = held.ReleaseWhen(ending);
            // Set before the waiting begins: the writer is let go only after this, so setting it
            // after Finish or after the block would leave both sides waiting forever.
            ending = true;
            if (!destroy) finished = backup.Finish(list);
        }
        releaser.join();
        EXPECT_FALSE(held.written().empty());
        EXPECT_TRUE(Exists(name));
        // Destroying waits for the file but reports nothing, so the name reaches the list only
        // through Finish.
        EXPECT_EQ(finished, !destroy);
        EXPECT_EQ(list.size(), destroy ? 0u : 1u);
    }
}
}  // namespace
}  // namespace lc
