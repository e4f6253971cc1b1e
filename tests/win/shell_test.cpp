/*
 * Writes real .lnk files into a temporary folder and reads them back in two ways: resolving a link
 * to its target, and turning a dropped link into a text record. In both tests CreateShortcut makes
 * the link from a ShortcutSpec, and the code under test is then given the link's path, not the
 * spec.
 */
#include "win/shell.h"

#include <gtest/gtest.h>

#include "model/drop_data.h"
#include "setup/install_model.h"
#include "support/win_test.h"
#include "util/file.h"
#include "win/com.h"
#include "win/shell_link.h"
#include "workspace/shell_files.h"

namespace lc {
namespace {

TEST(Shell, ResolvesALinkAndLeavesOtherFilesAlone) {
    OleSession ole;
    test::TempFolder folder;
    const Text target = folder.File("report.txt");
    ASSERT_TRUE(WriteFileAtomic(target, "x"));
    ShortcutSpec shortcut;
    shortcut.linkPath = folder.File("report.lnk");
    shortcut.target = target;
    ASSERT_TRUE(CreateShortcut(shortcut));

    Text resolved = u"unchanged";
    ASSERT_TRUE(ResolveShellLink(shortcut.linkPath, resolved));
    EXPECT_TRUE(EqualsNoCaseAZ(resolved, target)) << Narrow(resolved);

    // The marker is set again because the successful call overwrote it. A file that is no link and
    // a missing link must both fail and leave it untouched.
    resolved = u"unchanged";
    EXPECT_FALSE(ResolveShellLink(target, resolved));
    EXPECT_EQ(resolved, u"unchanged");
    EXPECT_FALSE(ResolveShellLink(folder.File("missing.lnk"), resolved));
    EXPECT_EQ(resolved, u"unchanged");
}

TEST(Shell, DroppedLinkBecomesAShortcutToItsTarget) {
    OleSession ole;
    test::TempFolder folder;
    const Text target = folder.File("Music");
    ASSERT_TRUE(CreateOneFolder(target));
    ShortcutSpec shortcut;
    shortcut.linkPath = folder.File("My music.lnk");
    shortcut.target = target;
    ASSERT_TRUE(CreateShortcut(shortcut));

    CXShellFileSystem files;
    bool isFolder = false;
    ASSERT_TRUE(files.GetAttributes(target, isFolder));
    EXPECT_TRUE(isFolder);
    EXPECT_FALSE(files.GetAttributes(folder.File("none"), isFolder));

    CXArchive records;
    WriteShortcutRecord(shortcut.linkPath, records, files);
    const Text text = records.text();
    // rfind from position 0 can match at index 0 alone, so this is a starts-with test.
    EXPECT_EQ(text.rfind(u"dir=0,", 0), 0u) << Utf16ToUtf8(text);
    // The last 6 characters of the target are the separator and the 5 letters of Music.
    EXPECT_NE(text.find(target.substr(target.size() - 6)), Text::npos) << Utf16ToUtf8(text);
}

}  // namespace
}  // namespace lc
