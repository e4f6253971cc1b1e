#include "util/save_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/unit/exchange/test_folder.h"
#include "util/file.h"

namespace lc {
namespace {

bool AnyName(TextView) { return true; }
bool IniOnly(TextView name) { return name.size() > 4 && name.substr(name.size() - 4) == u".ini"; }

struct Fixture {
    test::TestFolder folder;
    Fixture() {
        folder.Write("config.ini", "old config");
        folder.Write("page01.ini", "old 1");
        folder.Write("page02.ini", "old 2");
        folder.Write("page03.ini", "old 3");
    }
    Text Path(const char16_t* name) const { return folder.Path() + name; }
    bool IsOld() const {
        return folder.Read("config.ini") == "old config" && folder.Read("page01.ini") == "old 1" &&
               folder.Read("page02.ini") == "old 2" && folder.Read("page03.ini") == "old 3";
    }
    bool IsNew() const {
        return folder.Read("config.ini") == "new config" && folder.Read("page01.ini") == "new 1" &&
               folder.Read("page02.ini") == "new 2" && !folder.Exists("page03.ini");
    }
    bool Clean() const {
        for (const char* name : {"config.ini", "page01.ini", "page02.ini", "page03.ini", "commit.ini"})
            if (folder.Exists(std::string(name) + ".lc-tmp")) return false;
        return !folder.Exists("commit.ini");
    }
};

TEST(SaveSet, CommitsEveryFileOrNone) {
    {
        Fixture f;
        SaveSet set(f.folder.Path());
        ASSERT_TRUE(set.Write(f.Path(u"config.ini"), "new config"));
        ASSERT_TRUE(set.Write(f.Path(u"page01.ini"), "new 1"));
        ASSERT_TRUE(set.Write(f.Path(u"page02.ini"), "new 2"));
        set.Remove(f.Path(u"page03.ini"));
        EXPECT_TRUE(f.IsOld()) << "nothing changes before the commit";
        ASSERT_TRUE(set.Commit());
        EXPECT_TRUE(f.IsNew());
        EXPECT_TRUE(f.Clean());
    }
    {
        // A target that cannot be replaced fails the whole set; the files written before it go too.
        Fixture f;
        ::chmod(f.folder.Native("page02.ini").c_str(), 0444);
        SaveSet set(f.folder.Path());
        EXPECT_TRUE(set.Write(f.Path(u"config.ini"), "new config"));
        EXPECT_TRUE(set.Write(f.Path(u"page01.ini"), "new 1"));
        EXPECT_FALSE(set.Write(f.Path(u"page02.ini"), "new 2"));
        set.Remove(f.Path(u"page03.ini"));
        EXPECT_FALSE(set.Commit());
        EXPECT_TRUE(f.IsOld());
        EXPECT_TRUE(f.Clean());
    }
    {
        // Read-only after its temporary was written: still refused before anything is replaced.
        Fixture f;
        SaveSet set(f.folder.Path());
        ASSERT_TRUE(set.Write(f.Path(u"config.ini"), "new config"));
        ASSERT_TRUE(set.Write(f.Path(u"page01.ini"), "new 1"));
        ::chmod(f.folder.Native("page01.ini").c_str(), 0444);
        EXPECT_FALSE(set.Commit());
        EXPECT_TRUE(f.IsOld());
        EXPECT_TRUE(f.Clean());
    }
    {
        // Dropped without a commit, and a path outside the folder.
        Fixture f;
        {
            SaveSet set(f.folder.Path());
            ASSERT_TRUE(set.Write(f.Path(u"config.ini"), "new config"));
        }
        EXPECT_TRUE(f.IsOld());
        EXPECT_TRUE(f.Clean());
        SaveSet set(f.folder.Path());
        EXPECT_FALSE(set.Write(f.folder.Path() + u"sub\\page01.ini", "x"));
        EXPECT_FALSE(set.Commit());
    }
}

// What a kill leaves at each moment of a commit: the temporaries, then the record, then one
// replacement after the other. The next start finishes it or drops it as a whole.
TEST(SaveSet, AnInterruptedCommitIsFinishedOrDroppedWhole) {
    const char* record = "replace config.ini\nreplace page01.ini\nreplace page02.ini\nremove page03.ini\nend\n";
    const char* names[] = {"config.ini", "page01.ini", "page02.ini"};
    const char* bytes[] = {"new config", "new 1", "new 2"};
    for (int replaced = -1; replaced <= 4; ++replaced) {
        Fixture f;
        for (int i = 0; i < 3; ++i) f.folder.Write(std::string(names[i]) + ".lc-tmp", bytes[i]);
        if (replaced >= 0) f.folder.Write("commit.ini", record);
        for (int i = 0; i < std::min(replaced, 3); ++i)
            std::rename(f.folder.Native(std::string(names[i]) + ".lc-tmp").c_str(), f.folder.Native(names[i]).c_str());
        if (replaced == 4) std::remove(f.folder.Native("page03.ini").c_str());
        EXPECT_EQ(FinishInterruptedSave(f.folder.Path(), &AnyName), replaced >= 0);
        if (replaced < 0) {
            // No record: the temporaries are left to the stale-file sweep, the files are the old ones.
            EXPECT_TRUE(f.IsOld());
        } else {
            EXPECT_TRUE(f.IsNew()) << "after " << replaced << " replacements";
            EXPECT_TRUE(f.Clean());
        }
    }
    // A record cut short (its end line missing) is dropped with its temporaries.
    Fixture cut;
    for (int i = 0; i < 3; ++i) cut.folder.Write(std::string(names[i]) + ".lc-tmp", bytes[i]);
    cut.folder.Write("commit.ini", "replace config.ini\nreplace page01.ini\nrepl");
    EXPECT_TRUE(FinishInterruptedSave(cut.folder.Path(), &AnyName));
    EXPECT_TRUE(cut.IsOld());
    EXPECT_FALSE(cut.folder.Exists("commit.ini"));
    EXPECT_FALSE(cut.folder.Exists("page01.ini.lc-tmp"));
}

TEST(SaveSet, ARecordTouchesOnlyPlainNamesItIsAllowedTo) {
    Fixture f;
    f.folder.Write("notes.txt", "mine");
    f.folder.Write("sub/page01.ini", "deep");
    f.folder.Write("commit.ini",
                   "remove notes.txt\nremove sub/page01.ini\nremove ..\\page01.ini\nremove page03.ini\nend\n");
    EXPECT_TRUE(FinishInterruptedSave(f.folder.Path(), &IniOnly));
    EXPECT_EQ(f.folder.Read("notes.txt"), "mine");
    EXPECT_EQ(f.folder.Read("sub/page01.ini"), "deep");
    EXPECT_FALSE(f.folder.Exists("page03.ini"));
    EXPECT_EQ(f.folder.Read("page01.ini"), "old 1");
}

}  // namespace
}  // namespace lc
