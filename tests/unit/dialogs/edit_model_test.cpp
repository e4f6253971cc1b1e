/*
 * Checks the logic behind the edit dialogs through plain function calls, without opening a window:
 * titles, field checks, names taken from paths, the file-open buffer and the offered panel colour.
 * The first three tests walk tables of inputs and expected results, so a new case there is one
 * more row. No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include "dialogs/edit_model.h"

namespace lc {
namespace {

TEST(EditModel, TitlesFollowTheMode) {
    struct Case {
        EditDialogKind kind;
        int mode;
        bool folder;
        const char* title;
    };
    // The folder flag picks between the two add titles of a file link, while a modified folder
    // link is plain "Modify shortcut".
    const Case cases[] = {
        {EditDialogKind::kFileLink, kEditModeAdd, false, "Add file shortcut"},
        {EditDialogKind::kFileLink, kEditModeAdd, true, "Add folder shortcut"},
        {EditDialogKind::kFileLink, kEditModeModify, true, "Modify shortcut"},
        {EditDialogKind::kWebLink, kEditModeAdd, false, "Add internet shortcut"},
        {EditDialogKind::kWebLink, kEditModeModify, false, "Modify internet shortcut"},
        {EditDialogKind::kPage, kEditModeAdd, false, "Add page"},
        {EditDialogKind::kPage, kEditModeModify, false, "Edit page properties"},
        {EditDialogKind::kWindow, kEditModeAdd, false, "Add Window"},
        {EditDialogKind::kWindow, kEditModeModify, false, "Edit Window Properties"},
    };
    for (const Case& c : cases) EXPECT_STREQ(EditDialogTitle(c.kind, c.mode, c.folder), c.title) << c.title;
}

TEST(EditModel, ChecksRunNameFirstAndStopAtTheFirstFailure) {
    struct Case {
        EditDialogKind kind;
        const char16_t* name;
        const char16_t* second;
        EditField failed;
        const char* message;
    };
    // With both fields empty the name is reported, which fixes the order of the checks. Pages and
    // windows pass with an empty second field.
    const Case cases[] = {
        {EditDialogKind::kFileLink, u"", u"", kFieldName, "Enter a name"},
        {EditDialogKind::kFileLink, u"Docs", u"", kFieldTarget, "Enter a target"},
        {EditDialogKind::kFileLink, u" ", u" ", kFieldNone, nullptr},  // blanks pass, nothing is trimmed
        {EditDialogKind::kWebLink, u"", u"", kFieldName, "Enter a name"},
        {EditDialogKind::kWebLink, u"Site", u"", kFieldTarget, "Enter an URL"},
        {EditDialogKind::kWebLink, u"Site", u"not checked for form", kFieldNone, nullptr},
        {EditDialogKind::kPage, u"", u"", kFieldName, "Enter a name"},
        {EditDialogKind::kPage, u"Main", u"", kFieldNone, nullptr},
        {EditDialogKind::kWindow, u"", u"", kFieldName, "Enter a name"},
        {EditDialogKind::kWindow, u"Links", u"", kFieldNone, nullptr},
    };
    for (const Case& c : cases) {
        const EditCheck check = CheckEditFields(c.kind, c.name, c.second);
        EXPECT_EQ(check.failed, c.failed);
        EXPECT_EQ(check.ok(), c.failed == kFieldNone);
        // Rows that pass carry a null message, and for them the message is not compared.
        if (c.message) {
            EXPECT_STREQ(check.message, c.message);
        }
    }
}

TEST(EditModel, NamesDerivedFromBrowsedPaths) {
    struct Case {
        const char16_t* path;
        bool folder;
        const char16_t* name;
    };
    // A trailing backslash is dropped, then the part after the last remaining one is taken, and a
    // file also loses its last extension. With no backslash left the path comes back whole, so
    // notes.txt keeps its extension.
    const Case cases[] = {
        {u"D:\\Music\\", true, u"Music"},
        {u"C:\\a\\archive.tar.gz", false, u"archive.tar"},
        {u"C:\\a\\README", false, u"README"},
        {u"C:\\Docs\\report.final.pdf", false, u"report.final"},
        {u"C:\\Docs\\v1.2\\", true, u"v1.2"},  // folders keep their dots
        {u"D:\\", true, u"D:\\"},              // no backslash left: the whole path as chosen
        {u"notes.txt", false, u"notes.txt"},
        {u"\\\\server\\share\\", true, u"share"},
        {u"", true, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(NameFromPath(c.path, c.folder), c.name);
}

TEST(EditModel, FirstFileOfAFileOpenSelection) {
    // The literal's own terminator follows the written null, so the buffer ends in two nulls, and
    // the length passed counts both.
    const char16_t one[] = u"C:\\a\\one.txt\0";
    EXPECT_EQ(FirstSelectedFile(one, sizeof(one) / 2), u"C:\\a\\one.txt");
    // With several files the folder comes first and the names follow, so the result is joined from
    // the first two strings.
    const char16_t three[] = u"C:\\a\0x.txt\0y.txt\0z.txt\0";
    EXPECT_EQ(FirstSelectedFile(three, sizeof(three) / 2), u"C:\\a\\x.txt");
    // A root folder already ends in a backslash, so no second one is put in.
    const char16_t inRoot[] = u"C:\\\0x.txt\0y.txt\0";
    EXPECT_EQ(FirstSelectedFile(inRoot, sizeof(inRoot) / 2), u"C:\\x.txt");
    const char16_t none[] = u"\0";
    EXPECT_EQ(FirstSelectedFile(none, 1), u"");
    // A buffer without its closing null is read no further than its end.
    const char16_t cut[] = {u'C', u':', u'\\', u'f'};
    EXPECT_EQ(FirstSelectedFile(cut, 4), u"C:\\f");
    EXPECT_EQ(FirstSelectedFile(nullptr, 0), u"");
}

TEST(EditModel, NewPanelIsOfferedThePageColourLoweredBy40) {
    const auto rgb = [](int r, int g, int b) { return Colour(r | (g << 8) | (b << 16)); };
    // Each channel is lowered by itself and stops at 0: 30 - 40 gives 0, and 100 - 40 gives 60.
    EXPECT_EQ(OfferedPanelColour(rgb(30, 100, 200)), rgb(0, 60, 160));
    EXPECT_EQ(OfferedPanelColour(rgb(255, 40, 39)), rgb(215, 0, 0));
}

}  // namespace
}  // namespace lc
