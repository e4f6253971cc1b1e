/*
 * Builds browser profiles and bookmark files in a temporary folder and checks how they are found,
 * read, counted and reported. The helpers produce file contents as strings, a test writes them
 * below a TestFolder, and Folders points the search at that same place instead of the real user
 * folders. From there FindImportSources lists the sources, ReadImportSource or ReadImportSources
 * turns them into trees and counts, and Dump makes a tree comparable as lines. Files must be
 * written before the call that looks for them, since the results depend on what is on disk at that
 * moment.
 */
#include "exchange/import_sources.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include "tests/unit/exchange/import_dump.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

using Lines = std::vector<std::string>;
using test::Dump;

class Folders : public KnownFolders {
public:
    // The members below append folder names directly to this path, so it has to end with a
    // separator.
    explicit Folders(const test::TestFolder& dir) : base_(dir.Path()) {}
    Text Favorites() const override { return base_ + u"Favorites"; }
    Text RoamingAppData() const override { return base_ + u"Roaming"; }
    // This one ends with a backslash and RoamingAppData does not. The paths expected in the first
    // test have a single separator in both cases, so both forms must keep working.
    Text LocalAppData() const override { return base_ + u"Local\\"; }
    Text Desktop() const override { return Text(); }
    Text ProgramFiles() const override { return Text(); }
    Text StartMenuPrograms() const override { return Text(); }
    Text Profile() const override { return Text(); }

private:
    Text base_;
};

// barChildren is a comma-separated list of JSON objects, as Link returns them, and goes unchanged
// into the children array. The second root stays empty, and the expected trees have no line for
// it.
std::string Chromium(const std::string& barChildren) {
    return R"js({"checksum":"x","roots":{"bookmark_bar":{"children":[)js" + barChildren +
           R"js(],"name":"Bookmarks bar","type":"folder"},"other":{"children":[],"type":"folder"}},"version":1})js";
}

// Nothing is escaped here, so a quote or backslash in either argument would break the JSON.
std::string Link(const std::string& name, const std::string& url) {
    return R"({"name":")" + name + R"(","type":"url","url":")" + url + "\"}";
}

// Wraps the children in a places root and its bookmarks menu, then packs the text as a
// size-prefixed LZ4 block. The expected trees show the menu's links at the top level, without a
// folder line for the menu.
std::string FirefoxBackup(const std::string& menuChildren) {
    const std::string json =
        R"({"root":"placesRoot","type":"text/x-moz-place-container","children":[)"
        R"({"root":"bookmarksMenuFolder","type":"text/x-moz-place-container","children":[)" +
        menuChildren + "]}]}";
    // The bound is the worst case for this input, so compression cannot run out of room; the
    // resize then cuts the block to the bytes really written.
    std::string block(size_t(LZ4_compressBound(int(json.size()))), '\0');
    block.resize(
        size_t(LZ4_compress_default(json.data(), block.data(), int(json.size()), int(block.size()))));
    // The length is given because the signature ends in a zero byte, which a plain literal
    // conversion would drop.
    std::string bytes("mozLz40\0", 8);
    // The decoded size follows in little-endian order: 300 bytes (0x12C) are stored as 2C 01 00
    // 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(char((json.size() >> (8 * i)) & 0xFF));
    return bytes + block;
}

const char kEdge[] = "Local/Microsoft/Edge/User Data/";
const char kFirefox[] = "Roaming/Mozilla/Firefox/Profiles/";

TEST(ImportSources, BrowsersAndProfilesFound) {
    test::TestFolder dir;
    dir.Write("Favorites/a.url", "[InternetShortcut]\r\nURL=http://a.example/\r\n");
    // Firefox: one profile with a backup only, one with nothing, one hidden.
    dir.Write(std::string(kFirefox) + "x1.default-release/bookmarkbackups/bookmarks-2026-12-18_1_a.jsonlz4",
              "x");
    // Without a bookmarks file or backup this profile is no source yet, so the Firefox name
    // carries no profile until the file is added further down.
    dir.MakeFolder(std::string(kFirefox) + "y2.default");
    dir.Write(std::string(kFirefox) + ".z3/bookmarks.html", "x");
    // Edge: three profiles with bookmarks, named in Local State but one; Chrome: a single profile.
    for (const char* profile : {"Profile 10", "Default", "Profile 2"})
        dir.Write(std::string(kEdge) + profile + "/Bookmarks", "{}");
    // A profile folder without a Bookmarks file must not be listed.
    dir.MakeFolder(std::string(kEdge) + "System Profile");
    dir.Write(std::string(kEdge) + "Local State",
              R"({"profile":{"info_cache":{"Default":{"name":"Personal"},"Profile 2":{"name":"Work"}}}})");
    dir.Write("Local/Google/Chrome/User Data/Profile 1/Bookmarks", "{}");

    const Folders known(dir);
    std::vector<std::string> found;
    for (const BookmarkSource& s : FindImportSources(known)) found.push_back(Utf16ToUtf8(s.name));
    // Profile 2 comes before Profile 10, so the numbers are compared as numbers and not as text.
    // Profile 10 is absent from Local State and falls back to its folder name. The parentheses
    // around Lines keep the macro from splitting the list at its commas.
    EXPECT_EQ(found,
              (Lines{"Internet Explorer", "Mozilla Firefox", "Google Chrome", "Microsoft Edge (Personal)",
                     "Microsoft Edge (Work)", "Microsoft Edge (Profile 10)"}));
    const std::vector<BookmarkSource> sources = FindImportSources(known);
    EXPECT_EQ(sources[1].path, dir.Path() + u"Roaming\\Mozilla\\Firefox\\Profiles\\x1.default-release\\");
    EXPECT_EQ(sources[1].format, ImportFormat::kFirefoxProfile);
    EXPECT_EQ(sources[3].path, dir.Path() + u"Local\\Microsoft\\Edge\\User Data\\Default\\");

    // Two Firefox profiles with bookmarks are told apart by their names, in the order of their folders.
    dir.Write(std::string(kFirefox) + "y2.default/bookmarks.html", "<DL></DL>");
    // The positions checked next count from the start, so the first search's names have to go.
    found.clear();
    for (const BookmarkSource& s : FindImportSources(known)) found.push_back(Utf16ToUtf8(s.name));
    EXPECT_EQ(found[1], "Mozilla Firefox (default-release)");
    EXPECT_EQ(found[2], "Mozilla Firefox (default)");
}

TEST(ImportSources, CountsAndReport) {
    test::TestFolder dir;
    dir.Write("Favorites/a.url", "[InternetShortcut]\r\nURL=http://a.example/\r\n");
    // Bare line feeds instead of CR LF make this shortcut count as unreadable.
    dir.Write("Favorites/broken.url", "[InternetShortcut]\nURL=http://lf.example/\n");
    // Four entries: one already present although its host differs in case, two new ones, and one
    // without an address that counts as unreadable.
    dir.Write(
        std::string(kEdge) + "Default/Bookmarks",
        Chromium(Link("A again", "http://A.example/") + "," + Link("New", "https://new.example/") + "," +
                 Link("Search", "https://s.example/?q=%s") + R"(,{"name":"no url","type":"url"})"));
    // The newest backup is damaged: the one before it is read, and the damaged one counted.
    const std::string profile = std::string(kFirefox) + "p.default-release/bookmarkbackups/";
    const std::string good = FirefoxBackup(
        R"({"title":"Mozilla","type":"text/x-moz-place","uri":"https://mozilla.example/"},)"
        R"({"title":"Wiki","type":"text/x-moz-place","keyword":"w","uri":"https://wiki.example/?s=%s"})");
    // Losing the last three bytes leaves the header's stated size intact but the block incomplete.
    dir.Write(profile + "bookmarks-2026-12-18_2_new.jsonlz4", good.substr(0, good.size() - 3));
    dir.Write(profile + "bookmarks-2026-12-17_2_old.jsonlz4", good);
    dir.Write("Local/Vivaldi/User Data/Default/Bookmarks",
              Chromium(Link("Cut", "https://cut.example/")).substr(0, 60));

    // The second address is in converted form: the Wiki bookmark has a keyword, so its %s becomes
    // $param$ before the comparison. Search has no keyword and keeps its %s.
    ExistingLinks existing{u"http://a.example/", u"https://wiki.example/?s=$param$"};
    const std::vector<ImportResult> results = ReadImportSources(Folders(dir), &existing);
    // Stops the test here if a source is lacking, as the lines below index up to 3.
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(Dump(*results[1].root), (Lines{"Mozilla = https://mozilla.example/"}));
    EXPECT_EQ(Dump(*results[2].root),
              (Lines{"+Bookmarks bar", " New = https://new.example/", " Search = https://s.example/?q=%s"}));
    EXPECT_TRUE(results[3].root->links.empty() && results[3].root->subfolders.empty());
    bool failed = false;
    // Found includes the links already present, so imported is the difference: 3 found less 1
    // present gives 2 for Edge. One failed source is enough to set the flag.
    EXPECT_EQ(Utf16ToUtf8(ImportReport(results, failed)),
              "0 links imported from Internet Explorer (1 found, 1 already present, 1 unreadable)\n"
              "1 links imported from Mozilla Firefox (2 found, 1 already present, 1 unreadable)\n"
              "2 links imported from Microsoft Edge (3 found, 1 already present, 1 unreadable)\n"
              "Import from Vivaldi failed (1 unreadable)\n");
    EXPECT_TRUE(failed);
    // Only a source that brought links becomes a panel.
    for (size_t i : {0, 2, 3}) {
        CXArchive panel;
        // The result is the number of links written: 0 when the source was read but had nothing
        // new, -1 when reading failed. In both cases the archive stays empty.
        EXPECT_EQ(WriteImportResult(results[i], u"0,15,500,300", panel), i == 0 ? 0 : i == 2 ? 2 : -1);
        EXPECT_EQ(panel.text().empty(), i != 2);
    }

    // Without the set nothing is left out and no folder is pruned.
    const ImportResult all = ReadImportSource(results[0].source, nullptr);
    EXPECT_EQ(all.counts.imported, 1u);
    EXPECT_EQ(Dump(*all.root), (Lines{"a = http://a.example/"}));
}

TEST(ImportSources, AnyBookmarksFileByWhatItHolds) {
    test::TestFolder dir;
    dir.Write(
        "export.html",
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3 PERSONAL_TOOLBAR_FOLDER=\"true\">Bar</H3>\n"
        "<DL><p>\n<DT><A HREF=\"https://dict.example/?w=%s\" SHORTCUTURL=\"d\" ADD_DATE=\"1\">Dict</A>\n"
        "</DL><p>\n</DL>\n");
    dir.Write("Bookmarks", Chromium(Link("Chrome link", "https://c.example/")));
    dir.Write("backup.jsonlz4",
              FirefoxBackup(R"({"title":"Fx","type":"text/x-moz-place","uri":"https://f/"})"));
    dir.Write("noise.json", "{\"neither\": 1}");
    struct Case {
        const char* file;
        const char* panel;
        Lines tree;
    } cases[] = {
        {"export.html", "export", {"+Bar", " Dict (d) = https://dict.example/?w=$param$"}},
        {"Bookmarks", "Bookmarks", {"+Bookmarks bar", " Chrome link = https://c.example/"}},
        {"backup.jsonlz4", "backup", {"Fx = https://f/"}},
    };
    // The panel name is the file name without its extension, while the format comes from the
    // content: Bookmarks has no extension at all.
    for (const auto& c : cases) {
        const BookmarkSource source = BookmarksFileSource(dir.Path() + Utf8ToUtf16(c.file));
        EXPECT_EQ(Utf16ToUtf8(source.name), c.panel);
        const ImportResult result = ReadImportSource(source, nullptr);
        EXPECT_TRUE(result.read) << c.file;
        EXPECT_EQ(Dump(*result.root), c.tree) << c.file;
    }
    // A browser folder that does not exist is reported as not found, unlike the single files
    // below, which count as one unreadable each.
    const ImportResult none =
        ReadImportSource(BrowserFolderSource(ImportBrowser::kFirefox, dir.Path() + u"no\\"), nullptr);
    EXPECT_EQ(ImportReportLine(none), u"Import from Mozilla Firefox failed (not found)");
    // One file is valid JSON of neither browser's layout, the other was never written.
    for (const char* bad : {"noise.json", "missing.html"}) {
        const ImportResult result =
            ReadImportSource(BookmarksFileSource(dir.Path() + Utf8ToUtf16(bad)), nullptr);
        EXPECT_FALSE(result.read) << bad;
        EXPECT_EQ(result.counts.unreadable, 1u) << bad;
    }
}

}  // namespace
}  // namespace lc
