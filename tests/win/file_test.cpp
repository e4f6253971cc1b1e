// The Windows file layer where it differs from the native one: an empty folder path, and reading
// only the head of a file.
#include <gtest/gtest.h>

#include "exchange/favorites.h"
#include "tests/win/support/win_test.h"
#include "util/file.h"

namespace lc {
namespace {

TEST(WindowsFiles, AnEmptyFolderPathListsNothing) {
    // The current directory holds files (the test program at least); an empty path must not
    // reach them, or an import with an unknown Favorites folder would walk wherever it started.
    std::vector<FolderEntry> entries{{u"left over", false, false}};
    EXPECT_FALSE(ListFolder(u"", entries));
    EXPECT_TRUE(entries.empty());
    CXImportFolder root;
    EXPECT_FALSE(ImportFavorites(root, u"", nullptr));
    EXPECT_TRUE(root.links.empty() && root.subfolders.empty());
}

TEST(WindowsFiles, HeadOfAFile) {
    test::TempFolder folder;
    const Text path = folder.File("long.url");
    ASSERT_TRUE(test::WriteBytes(path, "[InternetShortcut]\r\n" + std::string(20000, ';') + "\nURL=x\r\n"));
    std::string bytes;
    ASSERT_TRUE(ReadFileHead(path, 10240, bytes));
    EXPECT_EQ(bytes.size(), 10240u);
    ASSERT_TRUE(ReadFileHead(path, 1 << 20, bytes));
    EXPECT_EQ(bytes.size(), 20028u);
    EXPECT_FALSE(ReadUrlFile(path).has_value()) << "the address lies beyond the first 10,240 bytes";
    EXPECT_FALSE(ReadFileHead(folder.File("missing"), 10, bytes));
}

}  // namespace
}  // namespace lc
