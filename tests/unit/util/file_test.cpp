#include "util/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

TEST(File, TemporaryNames) {
    EXPECT_EQ(TemporaryPathOf(u"x\\page01.ini"), u"x\\page01.ini.lc-tmp");
    // An empty target means the name is not that of a temporary file. The suffix matches in any
    // case, ".tmp" needs digits after it, and something must stand before the suffix.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"page01.ini.lc-tmp", u"page01.ini"}, {u"config.ini.LC-TMP", u"config.ini"},
        {u"page01.ini.tmp4711", u"page01.ini"}, {u"a.bkp.TMP1", u"a.bkp"},
        {u"page01.ini.tmp", u""},              {u"page01.ini.tmpx1", u""},
        {u".lc-tmp", u""},                     {u"page01.ini", u""},
    };
    for (const auto& [name, target] : cases) EXPECT_EQ(TargetOfTemporary(name), TextView(target)) << Utf16ToUtf8(name);
}

TEST(File, AtomicWritesReuseOneTemporaryNameAndRefuseReadOnlyFiles) {
    test::TestFolder folder;
    const Text path = folder.Path() + u"page01.ini";
    // What a write killed before its move left behind is simply overwritten by the next one.
    folder.Write("page01.ini.lc-tmp", "torn");
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(folder.Read("page01.ini"), "new");
    EXPECT_FALSE(folder.Exists("page01.ini.lc-tmp"));

    ::chmod(folder.Native("page01.ini").c_str(), 0444);
    EXPECT_TRUE(IsReadOnlyFile(path));
    EXPECT_FALSE(WriteFileAtomic(path, "newer"));
    EXPECT_EQ(folder.Read("page01.ini"), "new");
    EXPECT_FALSE(folder.Exists("page01.ini.lc-tmp"));

    // The two halves: nothing changes until the move.
    const Text other = folder.Path() + u"page02.ini";
    ASSERT_TRUE(WriteTemporaryFile(other, "two"));
    EXPECT_FALSE(folder.Exists("page02.ini"));
    ASSERT_TRUE(ReplaceWithTemporary(other));
    EXPECT_EQ(folder.Read("page02.ini"), "two");
    EXPECT_FALSE(ReplaceWithTemporary(other)) << "no temporary file left to move";
    EXPECT_FALSE(IsReadOnlyFile(other));

    // Made read-only between the two halves: the move is refused and the file keeps its bytes.
    ASSERT_TRUE(WriteTemporaryFile(other, "three"));
    ::chmod(folder.Native("page02.ini").c_str(), 0444);
    EXPECT_FALSE(ReplaceWithTemporary(other));
    EXPECT_EQ(folder.Read("page02.ini"), "two");
    EXPECT_FALSE(folder.Exists("page02.ini.lc-tmp"));
}

}  // namespace
}  // namespace lc
