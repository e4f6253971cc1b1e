/*
 * Feeds small bookmark texts to the bookmarks parser and compares the folder tree that comes out,
 * as dumped lines, with an expected list. Most cases go through Read, which parses into a root
 * folder, sorts it, prunes it if a set of existing links was given, and dumps it. The deep nesting
 * and profile folder cases call the import functions directly. In a dump a folder line starts with
 * "+", each level adds one blank in front, and a folder's subfolders come before its links.
 */
#include "exchange/html_bookmarks.h"

#include <gtest/gtest.h>

#include "tests/unit/exchange/import_dump.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

using Lines = std::vector<std::string>;
using test::Dump;

// Parses, sorts and (with a set) prunes, as Read bookmarks does.
Lines Read(const std::string& html, const ExistingLinks* existing = nullptr) {
    // The parser fills this folder through the reference it is given, so the later steps work on
    // root and not on the parser.
    CXImportFolder root;
    CXHTMLParserMFBookmarks parser(root, existing);
    parser.LoadBytes(html);
    parser.Parse();
    SortImportFolder(root);
    // PruneImportFolder gets no set, so sorting out known links rests on the parser, which does.
    // Without a set empty folders stay, as "+archive" in the first test shows.
    if (existing) PruneImportFolder(root);
    return Dump(root);
}

// Only the first test puts this head before its lists; the others do without, so parsing must not
// depend on it.
const char kHeader[] =
    "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
    "charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks Menu</H1>\n";

// By character code "Work" would come before "archive" (W is 0x57, a is 0x61), so the folder order
// shows the caseless compare, while Zeta before alpha shows the exact one for links. The rule and
// the description add no line.
TEST(Bookmarks, FoldersAndLinksSorted) {
    const std::string html = std::string(kHeader) +
                             "<DL><p>\n"
                             "  <DT><H3 ADD_DATE=\"1\">Work</H3>\n"
                             "  <DL><p>\n"
                             "    <DT><A HREF=\"https://z.example/\">Zeta</A>\n"
                             "    <DT><A HREF=\"https://a.example/\">alpha</A>\n"
                             "  </DL><p>\n"
                             "  <DT><H3>archive</H3>\n"
                             "  <DL><p></DL><p>\n"
                             "  <DT><A HREF=\"http://top.example/\">top</A>\n"
                             "  <HR>\n"
                             "  <DT><A HREF=\"ftp://files.example/\">Files</A>\n"
                             "  <DD>A description\n"
                             "</DL>\n";
    // Capitals sort before small letters for links; folders compare without case.
    EXPECT_EQ(Read(html),
              (Lines{"+archive", "+Work", " Zeta = https://z.example/", " alpha = https://a.example/",
                     "Files = ftp://files.example/", "top = http://top.example/"}));
}

TEST(Bookmarks, WhichLinksAreKept) {
    const std::string html =
        "<DL><DT><A HREF=\"javascript:alert(1)\">js</A>"
        "<DT><A HREF=\"place:sort=8\">recent</A>"
        "<DT><A HREF=\"HTTP://caps.example/\">caps</A>"
        "<DT><A NAME=\"x\">no href</A>"
        "<DT><A HREF=\"file:///c:/x.txt\">Tom</A>"
        "<DT><A href=\"https://b.example/\">line\r\nbreak\there </A></DL>";
    // Line breaks and TABs in names become blanks.
    EXPECT_EQ(Read(html), (Lines{"Tom = file:///c:/x.txt", "line break here  = https://b.example/"}));
}

TEST(Bookmarks, NamesTitlesAndAddressesAreDecoded) {
    // Names as browsers write them, and as they come in.
    const struct {
        // A reference without its semicolon, with an unknown name or with bad digits stays as
        // written. Names are matched with case: "&AMP;" is decoded, "&Amp;" is not.
        const char* written;
        // Zero, surrogates and numbers above 0x10FFFF come in as U+FFFD, and 150 as the dash
        // U+2013. "&#9;" and "&#10;" end as blanks, so blanks must be made after decoding.
        const char* read;
    } names[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"&lt;b&gt; &quot;q&quot; &apos;a&apos; &#39;x&#x27;", "<b> \"q\" 'a' 'x'"},
        {"Caf&eacute; &Auml;rger &szlig; &euro;5 a&nbsp;b &copy;&reg;&trade;",
         "Café Ärger ß €5 a\u00A0b ©®™"},
        {"&hellip;&mdash;&ndash;&laquo;&raquo;&bull;&rarr;&alpha;&Omega;&hearts;", "…—–«»•→αΩ♥"},
        {"&AMP; &CounterClockwiseContourIntegral; &NotEqualTilde; &fjlig;", "& \u2233 \u2242\u0338 fj"},
        {"&Afr; &#x1F600; &#128512; &#X1d504;", "\U0001D504 \U0001F600 \U0001F600 \U0001D504"},
        {"&#150; &#x80; &#0; &#xD800; &#x110000; &#99999999999999;",
         "\u2013 \u20AC \uFFFD \uFFFD \uFFFD \uFFFD"},
        {"a&#9;b&#10;c", "a b c"},
        {"AT&T &amp no semicolon &Amp; &unknown; &#x; &#12a; & &",
         "AT&T &amp no semicolon &Amp; &unknown; &#x; &#12a; & &"},
    };
    for (const auto& c : names) {
        // Names the row in a failure message, since all rows share one EXPECT_EQ.
        SCOPED_TRACE(c.written);
        EXPECT_EQ(Read(std::string("<DL><DT><A HREF=\"http://x/\">") + c.written + "</A></DL>"),
                  (Lines{std::string(c.read) + " = http://x/"}));
    }
    // Folder headings are decoded like link names.
    EXPECT_EQ(Read("<DL><DT><H3>R&amp;D &gt; 1</H3><DL><DT><A HREF=\"http://x/\">x</A></DL></DL>"),
              (Lines{"+R&D > 1", " x = http://x/"}));

    // Addresses as our own export and the browsers' write them.
    const std::string html =
        "<DL><DT><A HREF=\"http://a.example/?x=&#39;1&#39;&amp;y=&quot;&lt;&gt;&quot;&#x263A;&#128512;\">"
        "a</A>"
        "<DT><A HREF=\"http://b.example/?a&amp&b=&unknown;&#0;&#x;&\">b</A></DL>";
    EXPECT_EQ(Read(html), (Lines{"a = http://a.example/?x='1'&y=\"<>\"\u263a\U0001F600",
                                 "b = http://b.example/?a&amp&b=&unknown;\uFFFD&#x;&"}));
}

// "%s" becomes "$param$" only where a keyword is present too, and then in every place; the keyword
// is added to the name in brackets. A keyword without "%s" changes nothing.
TEST(Bookmarks, KeywordSearchesTakeAParameter) {
    const std::string html =
        "<DL><DT><A SHORTCUTURL=\"w\" HREF=\"https://w.example/?s=%s&t=%s\">Wiki</A>"
        "<DT><A HREF=\"https://plain.example/?q=%s\">No keyword</A>"
        "<DT><A HREF=\"https://home.example/\" shortcuturl=\"h\">Keyword only</A></DL>";
    // Holds the converted address, not the one with "%s", so the match must come after the
    // conversion: three links less Wiki leaves two lines.
    const ExistingLinks existing{u"https://w.example/?s=$param$&t=$param$"};
    EXPECT_EQ(Read(html),
              (Lines{"Keyword only = https://home.example/", "No keyword = https://plain.example/?q=%s",
                     "Wiki (w) = https://w.example/?s=$param$&t=$param$"}));
    // The link as the workspace would hold it is the one that counts as already present.
    EXPECT_EQ(Read(html, &existing).size(), 2u);
}

// A link with an empty name waits for the next text, whichever element holds it. The list after
// "Next" then has no folder of its own, so c lands in the root.
TEST(Bookmarks, LinkWithoutTextTakesTheNextRun) {
    const std::string html =
        "<DL><DT><A HREF=\"http://a.example/\"></A><DD>its description"
        "<DT><A HREF=\"http://b.example/\"></A><DT><H3>Next</H3><DL><DT><A "
        "HREF=\"http://c.example/\">c</A></DL></DL>";
    // The second link takes the folder heading as its name, so that folder is never made.
    EXPECT_EQ(Read(html), (Lines{"Next = http://b.example/", "c = http://c.example/",
                                 "its description = http://a.example/"}));
}

TEST(Bookmarks, NestedFoldersAndPruning) {
    const std::string html =
        "<DL><DT><H3>One</H3><DL><DT><H3>Two</H3><DL><DT><H3>Three</H3><DL>"
        "<DT><A HREF=\"http://deep.example/\">deep</A></DL></DL>"
        "<DT><A HREF=\"https://Mid.example/\">mid</A></DL>"
        "<DT><A HREF=\"http://keep.example/\">keep</A></DL>";
    EXPECT_EQ(Read(html), (Lines{"+One", " +Two", "  +Three", "   deep = http://deep.example/",
                                 " mid = https://Mid.example/", "keep = http://keep.example/"}));
    // Existing targets compare folded to lower case; folders left empty go, the root stays.
    const ExistingLinks existing{u"http://deep.example/", u"https://mid.example/"};
    // Pruning works upwards: without deep, Three is empty, then Two; without mid, One is empty as
    // well.
    EXPECT_EQ(Read(html, &existing), (Lines{"keep = http://keep.example/"}));
}

// A folder that ends cuts the chain back: the sibling folder after it, and its links, sit beside it,
// not inside. With a set of existing links, a folder holding only subfolders stays for the links
// kept below it.
TEST(Bookmarks, SiblingFoldersAfterNestedOnesAndFoldersOfFolders) {
    const std::string html =
        "<DL><DT><H3>A</H3><DL><DT><H3>A1</H3><DL><DT><A HREF=\"http://a1.example/\">a1</A></DL></DL>"
        "<DT><H3>B</H3><DL><DT><A HREF=\"http://b.example/\">b</A></DL>"
        "<DT><H3>Outer</H3><DL><DT><H3>Inner</H3><DL><DT><A HREF=\"http://kept.example/\">kept</A>"
        "<DT><A HREF=\"http://old.example/\">old</A></DL></DL></DL>";
    EXPECT_EQ(Read(html), (Lines{"+A", " +A1", "  a1 = http://a1.example/", "+B", " b = http://b.example/", "+Outer",
                                 " +Inner", "  kept = http://kept.example/", "  old = http://old.example/"}));
    const ExistingLinks existing{u"http://old.example/", u"http://a1.example/"};
    // A1 loses its only link and goes, and A with it. Outer has no link of its own but stays
    // because Inner still holds one.
    EXPECT_EQ(Read(html, &existing), (Lines{"+B", " b = http://b.example/", "+Outer", " +Inner",
                                            "  kept = http://kept.example/"}));
}

TEST(Bookmarks, UnbalancedListsAreTolerated) {
    // Depth below zero and folders deeper than the lists: links go to the deepest folder there is.
    const std::string html =
        "</DL></DL><DL><DT><A HREF=\"http://a/\">a</A></DL><DL><DL><DL><DT><H3>F</H3><DL><DL><DL>"
        "<DT><A HREF=\"http://b/\">b</A>";
    // The two closing tags at the start do no harm, so a goes to the root. F is followed by three
    // lists but only one heading, so b goes into F.
    EXPECT_EQ(Read(html), (Lines{"+F", " b = http://b/", "a = http://a/"}));
}

// Parsing, sorting, counting, pruning and destroying the tree all run at this depth, where one
// call per level could exhaust the stack. Time is not asserted; a quadratic step would show as a
// very slow run.
TEST(Bookmarks, DeepNestingNeitherRecursesNorGoesQuadratic) {
    std::string html;
    const int depth = 100000;
    // No list is closed, so each heading makes a folder inside the one before.
    for (int i = 0; i < depth; ++i) html += "<DL><DT><H3>f</H3>";
    html += "<DL><DT><A HREF=\"http://x/\">x</A>";
    CXImportFolder root;
    CXHTMLParserMFBookmarks parser(root, nullptr);
    parser.LoadBytes(html);
    parser.Parse();
    SortImportFolder(root);
    EXPECT_EQ(CountLinks(root), 1u);
    const CXImportFolder* f = &root;
    // Walks down in a loop for the same reason. Each folder has one subfolder, so the last one is
    // the whole chain.
    int levels = 0;
    while (!f->subfolders.empty()) f = f->subfolders.back().get(), ++levels;
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(f->links.size(), 1u);
    const ExistingLinks existing{u"http://x/"};
    // A fresh root, since the first already holds the tree.
    CXImportFolder pruned;
    CXHTMLParserMFBookmarks second(pruned, &existing);
    second.LoadBytes(html);
    second.Parse();
    // With the only link known, all 100000 folders are empty and must go, innermost first.
    PruneImportFolder(pruned);
    EXPECT_TRUE(pruned.subfolders.empty());
}

TEST(Bookmarks, ReadFromTheProfileFolder) {
    test::TestFolder dir;
    // The three bytes in front are a UTF-8 byte order mark, which must not disturb the first list
    // or the name.
    dir.Write("bookmarks.html", "\xEF\xBB\xBF<DL><DT><A HREF=\"http://c.example/\">Caf\xC3\xA9</A></DL>");
    CXImportFolder root;
    ASSERT_TRUE(ReadBookmarks(dir.Path(), root, nullptr));
    EXPECT_EQ(Dump(root), (Lines{"Café = http://c.example/"}));

    CXImportFolder missing;
    // ReadBookmarks takes the folder, with its closing backslash, and finds bookmarks.html in it.
    // False means the file could not be read.
    EXPECT_FALSE(ReadBookmarks(dir.Path() + u"nowhere\\", missing, nullptr));
    dir.Write("empty/bookmarks.html", "");
    // An empty file still counts as read, just with no links, so callers can tell it from a
    // missing one.
    EXPECT_TRUE(ReadBookmarks(dir.Path() + u"empty\\", missing, nullptr));
    EXPECT_EQ(CountLinks(missing), 0u);
}

}  // namespace
}  // namespace lc
