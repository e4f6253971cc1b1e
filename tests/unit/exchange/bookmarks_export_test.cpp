// The bookmarks file for browsers: the form browsers write, and read back by our own import as the
// pages, panels, groups, names, addresses and keywords it was written from.
#include "exchange/bookmarks_writer.h"

#include <gtest/gtest.h>

#include "exchange/import_sources.h"
#include "model/item.h"
#include "model/tree_model.h"
#include "tests/unit/exchange/fixed_metrics.h"
#include "tests/unit/exchange/import_dump.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

class BookmarksExport : public ::testing::Test {
protected:
    CXTreeNode* Add(CXTreeModel& tree, CXTreeNode* parent, const char16_t* text, std::unique_ptr<CXObject> item) {
        CXTreeNode* node = tree.AppendNode(parent ? parent : tree.Root(), text);
        tree.BindItem(node, std::move(item));
        return node;
    }
    test::FixedMetrics metrics;
    CXTreeModel first{metrics}, second{metrics}, third{metrics};
};

TEST_F(BookmarksExport, TheImportReadsBackWhatWasWritten) {
    // Page "R&D <1>": panel "Tom & Jerry" with a group holding a subgroup, links and what browsers
    // do not keep; panel "Caf\u00e9" with searches. Page "Second": one panel.
    CXTreeNode* group = Add(first, nullptr, u"News \"today\" & 'more'", std::make_unique<CXObjGroup>());
    CXTreeNode* sub = Add(first, group, u"\u65e5\u672c <sub>", std::make_unique<CXObjGroup>());
    Add(first, sub, u"Deep \U0001F600", std::make_unique<CXObjWeb>(u"https://deep.example/\u00fc"));
    Add(first, group, u"A & B <c>", std::make_unique<CXObjWeb>(u"https://a.example/?x=1&y=\"2\"&z='3'"));
    Add(first, group, u"a note", std::make_unique<CXObjText>(10, u"body"));
    Add(first, nullptr, u"file", std::make_unique<CXObjFile>(u"C:\\notes.txt"));
    Add(first, nullptr, u"folder", std::make_unique<CXObjFolder>(u"C:\\Docs\\"));
    Add(first, nullptr, u"script", std::make_unique<CXObjWeb>(u"javascript:alert(1)"));
    // Searches: the keyword as the import names it, as keyword launch reads it, and none.
    CXTreeNode* search =
        Add(second, nullptr, u"Dict (d)\tred fox", std::make_unique<CXObjWeb>(u"https://dict.example/?w=$param$"));
    ASSERT_TRUE(search->Has(NF_PARAM));
    Add(second, nullptr, u"[g] Google", std::make_unique<CXObjWeb>(u"https://g.example/?q=$param$&x=$param$"));
    Add(second, nullptr, u"Plain search", std::make_unique<CXObjWeb>(u"https://p.example/?q=$param$"));
    Add(third, nullptr, u"ftp", std::make_unique<CXObjWeb>(u"ftp://f.example/"));
    const std::vector<ExportPage> pages = {
        {u"R&D <1>", {{u"Tom & Jerry", first.Root()->firstChild}, {u"Caf\u00e9", second.Root()->firstChild}}},
        {u"Second", {{u"Only", third.Root()->firstChild}, {u"Empty", nullptr}}},
    };

    BookmarksExportCounts counts;
    const std::string bytes = BookmarksFileBytes(pages, 1767225600, counts);
    EXPECT_EQ(counts.links, 6u);
    EXPECT_EQ(counts.folders, 8u);
    EXPECT_EQ(counts.leftOut, 4u);
    // What browsers write: the head, the nesting and the attributes.
    EXPECT_EQ(bytes.find("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"), 0u);
    for (const char* part :
         {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n"
          "<H1>Bookmarks</H1>\n<DL><p>\n    <DT><H3 ADD_DATE=\"1767225600\" LAST_MODIFIED=\"1767225600\">R&amp;D "
          "&lt;1&gt;</H3>\n    <DL><p>\n        <DT><H3 ",
          "<DT><A HREF=\"https://a.example/?x=1&amp;y=&quot;2&quot;&amp;z=&#39;3&#39;\" ADD_DATE=\"1767225600\">"
          "A &amp; B &lt;c&gt;</A>\n",
          "<DT><A HREF=\"https://dict.example/?w=%s\" ADD_DATE=\"1767225600\" SHORTCUTURL=\"d\">Dict</A>\n",
          "SHORTCUTURL=\"g\">[g] Google</A>", "\xe6\x97\xa5\xe6\x9c\xac &lt;sub&gt;",
          // A group in a group in a panel in a page, each closed at its own depth.
          "                </DL><p>\n                <DT><A HREF=\"https://a.example/",
          "            </DL><p>\n        </DL><p>\n        <DT><H3 "})
        EXPECT_NE(bytes.find(part), std::string::npos) << part << "\n" << bytes;
    EXPECT_EQ(bytes.substr(bytes.size() - 19), "    </DL><p>\n</DL>\n");
    EXPECT_EQ(bytes.find("javascript"), std::string::npos);
    EXPECT_EQ(bytes.find("notes.txt"), std::string::npos);

    test::TestFolder dir;
    const Text path = dir.Path() + u"bookmarks.html";
    ASSERT_TRUE(WriteBookmarksFile(path, pages, 1767225600, counts));
    const ImportResult result = ReadImportSource(BookmarksFileSource(path), nullptr);
    ASSERT_TRUE(result.read);
    // Sorted as every import is, the searches with their keywords and parameters.
    EXPECT_EQ(test::Dump(*result.root), (std::vector<std::string>{
                                            "+R&D <1>",
                                            " +Caf\u00e9",
                                            "  Dict (d) = https://dict.example/?w=$param$",
                                            "  Plain search = https://p.example/?q=$param$",
                                            "  [g] Google = https://g.example/?q=$param$&x=$param$",
                                            " +Tom & Jerry",
                                            "  +News \"today\" & 'more'",
                                            "   +\u65e5\u672c <sub>",
                                            "    Deep \U0001F600 = https://deep.example/\u00fc",
                                            "   A & B <c> = https://a.example/?x=1&y=\"2\"&z='3'",
                                            "+Second",
                                            " +Empty",
                                            " +Only",
                                            "  ftp = ftp://f.example/",
                                        }));
}

TEST(BookmarksExportReport, SaysWhatWasLeftOutOnlyWhenSomethingWas) {
    EXPECT_EQ(BookmarksExportReport({3, 2, 0}), u"Export done: 3 links in 2 folders");
    EXPECT_EQ(BookmarksExportReport({3, 2, 4}),
              u"Export done: 3 links in 2 folders\n4 notes, file and folder shortcuts and script addresses left "
              u"out: browsers do not keep them");
}

}  // namespace
}  // namespace lc
