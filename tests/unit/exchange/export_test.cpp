/*
 * Builds small item trees and compares the HTML exported from them with the exact expected text,
 * so a change to a tag, a line break or the style has to be made here too. Most tests add nodes
 * through the fixture, wrap the tree in pages and panels, and look at the document before it
 * becomes a file. Others write it to disk, to check the encoding and to read the links back
 * through the bookmarks import. Names and addresses with markup in them run through many of the
 * cases, as they must come out as text.
 */
#include "exchange/export_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "exchange/import_sources.h"
#include "model/item.h"
#include "model/page_file.h"
#include "model/tree_model.h"
#include "tests/unit/exchange/fixed_metrics.h"
#include "tests/unit/exchange/import_dump.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

// The title goes in as given, so a caller that expects special characters has to pass them already
// escaped, as the check with "R&amp;D" does.
std::string Head(const std::string& title) {
    return "<html><head><meta charset=\"utf-16\"><title>" + title +
           "</title><style>body{font-family:tahoma;font-size:12px;color:#333;}h1{font-size:16px;}"
           "h2{font-size:14px;}a{color:#347;text-decoration:none;}a:visited{color:#747;}"
           "a:hover{text-decoration:underline;}.pad{padding-left:20px;}</style></head>\n<body>\n";
}
// The head that belongs to kExportAllPagesTitle, which Document uses when no title is passed.
const std::string kHead = Head("Linkcellar");

class ExportTest : public ::testing::Test {
protected:
    // A null parent stands for the root, so top-level items need no special call. The node is
    // created first and then takes over the item. The node returned serves as parent for further
    // items.
    CXTreeNode* Add(CXTreeNode* parent, const char16_t* text, std::unique_ptr<CXObject> item) {
        CXTreeNode* node = tree.AppendNode(parent ? parent : tree.Root(), text);
        tree.BindItem(node, std::move(item));
        return node;
    }
    // Converted to UTF-8 so that the result compares with plain string literals and prints
    // readably on failure.
    std::string Document(const std::vector<ExportPage>& pages, TextView title = kExportAllPagesTitle) {
        return Utf16ToUtf8(ExportDocument(pages, title));
    }
    // A panel is given by its first top-level node, and the siblings follow from there. The
    // pointer is read at the time of the call, so call this after the nodes have been added.
    ExportPage OnePanel() { return {u"Main", {{u"Links", tree.Root()->firstChild}}}; }

    // Has to stand before the tree: members are constructed in order of declaration, and the tree
    // is given this object in its constructor.
    test::FixedMetrics metrics;
    CXTreeModel tree{metrics};
};

TEST_F(ExportTest, PageWithGroupsAndLinks) {
    CXTreeNode* news = Add(nullptr, u"News", std::make_unique<CXObjGroup>());
    Add(news, u"BBC", std::make_unique<CXObjWeb>(u"https://www.bbc.com/news"));
    Add(nullptr, u"Wiki", std::make_unique<CXObjWeb>(u"https://en.wikipedia.org/"));
    EXPECT_EQ(Document({OnePanel()}),
              kHead +
                  "<h1>Main</h1>\n<div class=pad>\n<h2>Links</h2>\n<b>News</b><br>\n"
                  "<div class=pad>\n<a href='https://www.bbc.com/news'>BBC</a><br>\n</div>\n"
                  "<a href='https://en.wikipedia.org/'>Wiki</a><br>\n</div>\n</body></html>");
}

// $param$ is taken out of the address, leaving "?q=". The indented block depends on having
// children and not on what they print: "Notes" gets an empty one because its text item is not
// exported, and "File" prints no line itself but still indents the link below it. "Folder" prints
// nothing and has no children, so it leaves no trace.
TEST_F(ExportTest, ParametersNotesAndOtherItems) {
    Add(nullptr, u"Search\tred fox", std::make_unique<CXObjWeb>(u"https://s.example/?q=$param$"));
    CXTreeNode* notes = Add(nullptr, u"Notes", std::make_unique<CXObjGroup>());
    Add(notes, u"Todo", std::make_unique<CXObjText>(20, u"body"));
    CXTreeNode* file = Add(nullptr, u"File", std::make_unique<CXObjFile>(u"C:\\a.txt"));
    // Children show under any kind of node.
    Add(file, u"Under", std::make_unique<CXObjWeb>(u"http://u/"));
    Add(nullptr, u"Folder", std::make_unique<CXObjFolder>(u"C:\\"));
    EXPECT_EQ(Document({OnePanel()}), kHead +
                                          "<h1>Main</h1>\n<div class=pad>\n<h2>Links</h2>\n"
                                          "<a href='https://s.example/?q='>Search\tred fox</a><br>\n"
                                          "<b>Notes</b><br>\n<div class=pad>\n</div>\n"
                                          "<div class=pad>\n<a href='http://u/'>Under</a><br>\n</div>\n"
                                          "</div>\n</body></html>");
}

TEST_F(ExportTest, PagesWithoutPanelsAndDeepTrees) {
    EXPECT_EQ(Document({{u"Empty", {}}, {u"Two", {{u"None", nullptr}}}}),
              kHead +
                  "<h1>Empty</h1>\n<div class=pad>\n</div>\n<h1>Two</h1>\n<div class=pad>\n<h2>None</h2>\n"
                  "</div>\n</body></html>");
    EXPECT_EQ(Document({}), kHead + "</body></html>");

    // Null on the first round, so the chain starts at the root and every later group goes inside
    // the one before it.
    CXTreeNode* node = nullptr;
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) node = Add(node, u"g", std::make_unique<CXObjGroup>());
    const std::string doc = Document({OnePanel()});
    size_t opened = 0, closed = 0;
    for (size_t at = doc.find("<div"); at != std::string::npos; at = doc.find("<div", at + 1)) ++opened;
    for (size_t at = doc.find("</div>"); at != std::string::npos; at = doc.find("</div>", at + 1)) ++closed;
    // The page itself opens one block and every group with a child opens another. The innermost of
    // the 5000 groups has none, so the sum is 1 + 4999 = 5000.
    EXPECT_EQ(opened, size_t(depth));
    EXPECT_EQ(closed, opened);
}

// The two contexts have different rules. In text &, < and > are replaced while quotes stay as they
// are. In an address both kinds of quote are replaced as well; the href is enclosed in single
// quotes, so a bare one would end it early.
TEST_F(ExportTest, NamesAndAddressesAreEscaped) {
    Add(nullptr, u"Tom & Jerry <3 'quoted' \"x\"", std::make_unique<CXObjWeb>(u"http://a/?x='1'&y=\"<>\""));
    Add(nullptr, u"<script>", std::make_unique<CXObjGroup>());
    EXPECT_EQ(Document({{u"A&B", {{u"<P>", tree.Root()->firstChild}}}}),
              kHead +
                  "<h1>A&amp;B</h1>\n<div class=pad>\n<h2>&lt;P&gt;</h2>\n"
                  "<a href='http://a/?x=&#39;1&#39;&amp;y=&quot;&lt;&gt;&quot;'>Tom &amp; Jerry &lt;3 "
                  "'quoted' \"x\"</a>"
                  "<br>\n<b>&lt;script&gt;</b><br>\n</div>\n</body></html>");
}

TEST_F(ExportTest, ScriptTargetsAreShownAsTextNotLinks) {
    Add(nullptr, u"Run", std::make_unique<CXObjWeb>(u"javascript:alert(1)"));
    EXPECT_EQ(
        Document({{u"A", {{u"P", tree.Root()->firstChild}}}}),
        kHead +
            "<h1>A</h1>\n<div class=pad>\n<h2>P</h2>\nRun (javascript:alert(1))<br>\n</div>\n</body></html>");
    // Browsers ignore letter case, leading blanks and control characters, and tabs or line breaks
    // inside the scheme, so these spellings still count as script. The scheme must be the first
    // one and end in a colon, which is why "javascript" alone and the later "data:" in a file
    // address do not count. The form with "&#x61;" is harmless as written because the export
    // escapes its ampersand.
    const std::pair<const char16_t*, bool> targets[] = {
        {u"JavaScript:x", true},       {u" \x01javascript:x", true},
        {u"java\tscr\nipt:x", true},   {u"VBSCRIPT:x", true},
        {u"data:text/html,x", true},   {u"https://javascript.example/", false},
        {u"javascript", false},        {u"jav&#x61;script:x", false},
        {u"file:///c:/data:x", false}, {u"", false},
    };
    for (const auto& [target, script] : targets)
        EXPECT_EQ(IsScriptTarget(target), script) << Utf16ToUtf8(target);
}

TEST_F(ExportTest, ExportAndImportLeaveNamesAndAddressesAsTheyWere) {
    const std::pair<const char16_t*, const char16_t*> links[] = {
        {u"Tom & Jerry", u"https://a.example/?x=1&y=2"},
        {u"Tom &amp; Jerry", u"https://b.example/?q=&amp;"},
        {u"<b>not bold</b> a>b", u"https://c.example/<path>"},
        {u"\"double\" 'single'", u"https://d.example/?q=\"x\"&r='y'"},
        {u"Caf\u00E9 \u00C4rger \u20AC \u00A0nbsp", u"https://\u00E9.example/\u00FC"},
        {u"Astral \U0001F600 \U0001D504", u"https://e.example/\U0001F600"},
        {u"&#39; &lt; &unknown; &", u"https://f.example/&#39;&lt;"},
    };
    // The import returns the links in one flat list: the expected lines hold no folder and no
    // indent, so the group does not come back. Its name is there to put markup characters in front
    // of the links.
    CXTreeNode* group = Add(nullptr, u"R&D <group>", std::make_unique<CXObjGroup>());
    std::vector<std::string> expected;
    for (const auto& [name, url] : links) {
        Add(group, name, std::make_unique<CXObjWeb>(url));
        expected.push_back(Utf16ToUtf8(name) + " = " + Utf16ToUtf8(url));
    }
    // Both lists are sorted before the comparison, so this test does not depend on the order in
    // which the import returns links.
    std::sort(expected.begin(), expected.end());
    test::TestFolder dir;
    const Text path = dir.Path() + u"round.htm";
    ASSERT_TRUE(WriteExport(path, {OnePanel()}, u"Main"));
    // Read back as a bookmarks file the user picks, and exported again from what came in: twice
    // round, nothing grows.
    for (int round = 0; round < 2; ++round) {
        const ImportResult result = ReadImportSource(BookmarksFileSource(path), nullptr);
        ASSERT_TRUE(result.read);
        std::vector<std::string> read = test::Dump(*result.root);
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, expected) << "round " << round;
        // A fresh tree from the imported links becomes the source of the next file, written over
        // the old one. If a name were escaped twice or decoded once too often, the second round
        // would differ.
        CXTreeModel imported{metrics};
        for (const ImportLink& link : result.root->links)
            imported.BindItem(imported.AppendNode(imported.Root(), link.name),
                              std::make_unique<CXObjWeb>(link.url));
        ASSERT_TRUE(WriteExport(path, {{u"Main", {{u"Links", imported.Root()->firstChild}}}}, u"Main"));
    }
}

// Two pages of the collection: "One" with a panel over the fixture's tree, "Two" with an empty panel.
class TwoPages : public CXPageSource {
public:
    explicit TwoPages(const CXTreeModel& tree) : tree_(tree) {}
    int PageCount() const override { return 2; }
    Text PageName(int page) const override { return page == 0 ? u"One" : u"Two"; }
    Colour PageColour(int) const override { return kWhite; }
    int PanelCount(int) const override { return 1; }
    PanelData Panel(int page, int) const override {
        return {page == 0 ? u"P" : u"Q", Rect{}, kWhite, page == 0 ? &tree_ : nullptr};
    }

private:
    const CXTreeModel& tree_;
};

// Pages count from 0 and -1 selects all of them, so 1 is the page "Two". Its panel has no tree but
// still gets its heading.
TEST_F(ExportTest, AllPagesOrOne) {
    Add(nullptr, u"W", std::make_unique<CXObjWeb>(u"http://w/"));
    const TwoPages pages(tree);
    const std::string one =
        "<h1>One</h1>\n<div class=pad>\n<h2>P</h2>\n<a href='http://w/'>W</a><br>\n</div>\n";
    const std::string two = "<h1>Two</h1>\n<div class=pad>\n<h2>Q</h2>\n</div>\n";
    // The title names the page exported, or the program for all of them.
    EXPECT_EQ(Document(ExportPagesOf(pages, -1), ExportTitleOf(pages, -1)),
              kHead + one + two + "</body></html>");
    EXPECT_EQ(Document(ExportPagesOf(pages, 1), ExportTitleOf(pages, 1)),
              Head("Two") + two + "</body></html>");
    EXPECT_EQ(Utf16ToUtf8(ExportDocument({}, u"R&D <1>")), Head("R&amp;D &lt;1&gt;") + "</body></html>");
}

TEST(ExportFile, Utf16WithMarkAndCrLf) {
    // Two bytes of mark and five UTF-16 units, a, CR, LF, b and é, lowest byte first, make the 12
    // bytes. The length is given because of the zeros, and the literal is split so that "a" is not
    // read as part of the escape before it.
    EXPECT_EQ(ExportFileBytes(u"a\nb\u00E9"), std::string("\xFF\xFE"
                                                          "a\0\r\0\n\0b\0\xE9\0",
                                                          12));
    test::TestFolder dir;
    const Text path = dir.Path() + u"export.htm";
    ASSERT_TRUE(WriteExport(path, {}, kExportAllPagesTitle));
    const std::string bytes = dir.Read("export.htm");
    EXPECT_EQ(bytes, ExportFileBytes(Widen(kHead + "</body></html>")));
    // Looks for "/head>" followed by CR and LF, eight units or 16 bytes, to show that line ends
    // are converted in the written file too.
    EXPECT_NE(bytes.find(std::string("/\0h\0e\0a\0d\0>\0\r\0\n\0", 16)), std::string::npos);
    // The target folder is not created; the failure is reported through the return value.
    EXPECT_FALSE(WriteExport(dir.Path() + u"missing\\export.htm", {}, kExportAllPagesTitle));
}

}  // namespace
}  // namespace lc
