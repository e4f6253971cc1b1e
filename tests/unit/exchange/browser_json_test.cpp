/*
 * Feeds hand-written browser data to the Chromium and Firefox bookmark readers and compares the
 * resulting CXImportFolder trees, as text lines from Dump, with the expected ones. The Chromium
 * tests hand JSON straight to the reader. The Firefox tests go through each layer: the JSON alone,
 * the compressed container around it, the bare LZ4 block, and the choice of backup files in a
 * profile. Much of the input is damaged, cut short or extreme, because the readers must refuse it
 * by returning false. Byte positions and sizes in the damaged cases depend on the container
 * layout, so they have to change together with it.
 */
#include <gtest/gtest.h>

#include "exchange/firefox_backup.h"
#include "exchange/json_bookmarks.h"
#include "exchange/lz4_block.h"
#include "tests/unit/exchange/firefox_backup_file.h"
#include "tests/unit/exchange/import_dump.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

using Lines = std::vector<std::string>;
using test::Dump;

// A Bookmarks file as Chrome writes it (keys in order, ids, dates and a checksum).
const char kChromium[] = R"js({
   "checksum": "0f2e4c1d9a8b7c6d5e4f3a2b1c0d9e8f",
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13300000000000000", "guid": "a1", "id": "5", "name": "Zeitung \u00fcber alles",
            "type": "url", "url": "https://news.example/"
         }, {
            "children": [ {
               "children": [ ], "date_added": "1", "id": "7", "name": "Empty", "type": "folder"
            }, {
               "children": [ {
                  "id": "9", "name": "日本語", "type": "url", "url": "https://jp.example/"
               } ], "id": "8", "name": "Deep", "type": "folder"
            }, {
               "id": "10", "name": "bookmarklet", "type": "url", "url": "javascript:void(0)"
            }, {
               "id": "11", "name": "Broken", "type": "url"
            }, {
               "id": "12", "name": "", "type": "url", "url": "http://untitled.example/"
            } ],
            "id": "6", "name": "Work", "type": "folder"
         } ],
         "id": "1", "name": "Favorites bar", "type": "folder"
      },
      "other": { "children": [ { "id": "13", "name": "Later", "type": "url", "url": "ftp://later.example/" } ],
                 "id": "2", "name": "", "type": "folder" },
      "synced": { "children": [ ], "id": "3", "name": "Mobile bookmarks", "type": "folder" }
   },
   "version": 1
}
)js";

// In the expected lines "+" marks a folder and each leading space one level of depth; folders
// stand before links, and "Deep" before "Empty" although the file has them the other way round.
// The bookmarklet disappears without being counted, since its javascript: address is readable but
// not wanted. Only "Broken", which has no url key at all, raises the unreadable count. The link
// with an empty name is shown under its address.
TEST(ChromiumBookmarks, FixedFoldersNestingAndNames) {
    CXImportFolder root;
    size_t unreadable = 0;
    ASSERT_TRUE(ReadChromiumBookmarks(kChromium, root, unreadable));
    // The bar keeps the name the browser gave it (Edge's here), the unnamed "other" takes the usual
    // one, the empty mobile folder is left out; empty folders of the user stay.
    EXPECT_EQ(Dump(root), (Lines{"+Favorites bar", " +Work", "  +Deep", "   日本語 = https://jp.example/",
                                 "  +Empty", "  http://untitled.example/ = http://untitled.example/",
                                 " Zeitung über alles = https://news.example/", "+Other bookmarks",
                                 " Later = ftp://later.example/"}));
    EXPECT_EQ(unreadable, 1u);  // the link without an address
}

TEST(ChromiumBookmarks, AFileCutShortIsNotRead) {
    const std::string whole = kChromium;
    // The text ends with a line break after the last brace, so the full length would not do as the
    // limit: the document is already complete without that line break. The loop stops one byte
    // before the closing brace is included.
    const size_t end = whole.find_last_of('}') + 1;
    // The browser writes the file anew: any shorter piece of it, or another JSON document, is refused
    // and leaves the tree as it was.
    for (size_t length = 0; length < end; ++length) {
        CXImportFolder root;
        // A link put in beforehand shows whether a refused read touched the tree. With an empty
        // root, a reader that cleared the tree on failure would pass unnoticed.
        root.AddLink(u"kept", u"http://kept/");
        size_t unreadable = 0;
        ASSERT_FALSE(ReadChromiumBookmarks(whole.substr(0, length), root, unreadable)) << length;
        EXPECT_EQ(Dump(root), (Lines{"kept = http://kept/"}));
    }
    // Each of these is valid JSON, so the refusal has to come from the shape: an array at the top,
    // roots that is not an object, no roots key, and a bare string that merely spells the key.
    for (const char* other : {"[]", "{\"roots\": []}", "{\"version\": 1}", "\"roots\""}) {
        CXImportFolder root;
        size_t unreadable = 0;
        EXPECT_FALSE(ReadChromiumBookmarks(other, root, unreadable)) << other;
    }
}

// Every folder opens an object and an array, so 100,000 folders make 200,000 nested levels,
// besides the four opened before them. A reader that called itself for each level could exhaust
// the stack here, which would end the whole test program instead of failing one check.
TEST(ChromiumBookmarks, DeepNestingIsRefusedWithoutRecursion) {
    constexpr int kDepth = 100000;
    std::string open, close;
    for (int i = 0; i < kDepth; ++i) open += R"({"type":"folder","name":"f","children":[)";
    for (int i = 0; i < kDepth; ++i) close += "]}";
    const std::string file = R"({"roots":{"bookmark_bar":{"children":[)" + open +
                             R"({"type":"url","name":"deep","url":"http://deep/"})" + close + "]}}}";
    CXImportFolder root;
    // The budget hangs on the tree and records which limit was passed. That lets the test tell a
    // refusal for nesting from one for a syntax error, as both return false.
    root.SetBudget(std::make_shared<CXReadBudget>());
    size_t unreadable = 0;
    EXPECT_FALSE(ReadChromiumBookmarks(file, root, unreadable));
    EXPECT_EQ(root.budget->passed(), ReadLimit::kNesting);
    EXPECT_EQ(CountLinks(root), 0u);
}

TEST(ChromiumBookmarks, AKeyGivenTwiceCountsOnceWithItsLastValue) {
    // As a parsed document would have it: the later value of a key takes the earlier one's place.
    const char file[] = R"({"roots":{"bookmark_bar":{"name":"Bar","children":[{"url":"http://gone/"}],
        "children":[{"url":"http://kept/","name":"one","name":"two"}]},
        "other":{"name":"Other","children":[{"url":"http://x/"}],"children":7}}})";
    CXImportFolder root;
    size_t unreadable = 0;
    ASSERT_TRUE(ReadChromiumBookmarks(file, root, unreadable));
    EXPECT_EQ(Dump(root), (Lines{"+Bar", " two = http://kept/"}));
    EXPECT_EQ(unreadable, 0u);
}

// The result pairs the key of each info_cache entry, which is the profile's folder, with its name.
// "Profile 3" has no name and is left out instead of being given an empty one. An info_cache of
// the wrong type, or a text cut short, gives an empty list and no partial one.
TEST(ChromiumBookmarks, ProfileNamesFromLocalState) {
    const char state[] = R"({"browser": {}, "profile": {"info_cache": {
        "Default": {"name": "Personal", "avatar_icon": "x"}, "Profile 2": {"name": "Caf\u00e9"},
        "Profile 3": {"active_time": 1}}}})";
    EXPECT_EQ(ChromiumProfileNames(state),
              (std::vector<std::pair<Text, Text>>{{u"Default", u"Personal"}, {u"Profile 2", u"Caf\u00e9"}}));
    EXPECT_TRUE(ChromiumProfileNames("{\"profile\": {\"info_cache\": [1]}}").empty());
    EXPECT_TRUE(ChromiumProfileNames("{\"profile\": {\"info_cache\": {\"Default\": ").empty());
}

// A Firefox backup tree: the places root with its fixed folders, as Firefox writes it.
const char kFirefox[] = R"({"guid":"root________","title":"","index":0,"dateAdded":1,"lastModified":2,"id":1,
"typeCode":2,"type":"text/x-moz-place-container","root":"placesRoot","children":[
 {"guid":"menu________","title":"menu","index":0,"id":2,"typeCode":2,"type":"text/x-moz-place-container",
  "root":"bookmarksMenuFolder","children":[
   {"guid":"a","title":"Mozilla","id":10,"typeCode":1,"type":"text/x-moz-place","uri":"https://mozilla.example/"},
   {"guid":"b","title":"","id":11,"typeCode":3,"type":"text/x-moz-place-separator"},
   {"guid":"c","title":"Wikipedia","id":12,"typeCode":1,"type":"text/x-moz-place","keyword":"w",
    "uri":"https://en.wikipedia.example/wiki/Special:Search?search=%s"},
   {"guid":"d","title":"Recent","id":13,"typeCode":1,"type":"text/x-moz-place","uri":"place:sort=8&maxResults=10"},
   {"guid":"e","title":"News feed","id":14,"typeCode":2,"type":"text/x-moz-place-container",
    "annos":[{"name":"livemark/feedURI","flags":0,"expires":4,"value":"https://feed.example/rss"}]},
   {"guid":"f","title":"Recipes","id":15,"typeCode":2,"type":"text/x-moz-place-container","children":[
     {"guid":"g","title":"Soup","id":16,"typeCode":1,"type":"text/x-moz-place","uri":"https://soup.example/",
      "keyword":"soup"},
     {"guid":"h","id":17,"typeCode":1,"type":"text/x-moz-place","uri":"https://untitled.example/"},
     {"guid":"i","title":"No address","id":18,"typeCode":1,"type":"text/x-moz-place"}]}]},
 {"guid":"toolbar_____","title":"toolbar","index":1,"id":3,"typeCode":2,"type":"text/x-moz-place-container",
  "root":"toolbarFolder","children":[
   {"guid":"j","title":"Getting Started","id":19,"typeCode":1,"type":"text/x-moz-place","uri":"https://start.example/"}]},
 {"guid":"tags________","title":"tags","index":2,"id":4,"typeCode":2,"type":"text/x-moz-place-container",
  "root":"tagsFolder","children":[{"title":"work","typeCode":2,"type":"text/x-moz-place-container","children":[
   {"title":"Tagged","typeCode":1,"type":"text/x-moz-place","uri":"https://tagged.example/"}]}]},
 {"guid":"unfiled_____","title":"unfiled","index":3,"id":5,"typeCode":2,"type":"text/x-moz-place-container",
  "root":"unfiledBookmarksFolder","children":[
   {"title":"Loose","typeCode":1,"uri":"http://loose.example/"}]},
 {"guid":"mobile______","title":"mobile","index":4,"id":6,"typeCode":2,"type":"text/x-moz-place-container",
  "root":"mobileFolder"}]})";

// Shared expectation for kFirefox. Mozilla, Wikipedia and Recipes come from the menu folder and so
// stand without a parent, next to the toolbar and unfiled folders, which take readable names in
// place of "toolbar" and "unfiled". The keyword "w" is added to the name and its %s becomes
// $param$. "Soup" has a keyword but no %s in its address, so neither is changed. The mobile folder
// has no children and does not appear.
const Lines kFirefoxTree{"+Bookmarks Toolbar",
                         " Getting Started = https://start.example/",
                         "+Other Bookmarks",
                         " Loose = http://loose.example/",
                         "+Recipes",
                         " Soup = https://soup.example/",
                         " https://untitled.example/ = https://untitled.example/",
                         "Mozilla = https://mozilla.example/",
                         "Wikipedia (w) = https://en.wikipedia.example/wiki/Special:Search?search=$param$"};

TEST(FirefoxJson, FixedFoldersKeywordsAndWhatIsSkipped) {
    CXImportFolder root;
    size_t unreadable = 0;
    ASSERT_TRUE(ReadFirefoxJson(kFirefox, root, unreadable));
    // The menu is the top level; tags, separators, live bookmarks and place queries are skipped; a
    // keyword without "%s" is no search and leaves the name alone.
    EXPECT_EQ(Dump(root), kFirefoxTree);
    // This is "No address", a link entry without a uri. The separator, the place: query, the live
    // bookmark and the tagged link are skipped on purpose and must not raise the count.
    EXPECT_EQ(unreadable, 1u);
}

// Gives a well-formed container for the JSON: an eight-byte mark, the decoded size in four bytes
// with the lowest first, then the LZ4 block from byte 12 on. The damaged cases below cut and patch
// at these positions.
std::string Backup(const std::string& json) {
    return test::FirefoxBackupFile(json);
}

TEST(FirefoxBackup, RealShapedBackupReads) {
    // Many bookmarks with the same shape give the compressor long and overlapping matches to use.
    std::string json = R"({"root":"placesRoot","type":"text/x-moz-place-container","children":[)"
                       R"({"root":"bookmarksMenuFolder","type":"text/x-moz-place-container","children":[)";
    for (int i = 0; i < 300; ++i)
        json += std::string(i ? "," : "") + R"({"title":"Link )" + std::to_string(i) +
                R"(","type":"text/x-moz-place","typeCode":1,"uri":"https://example.org/)" +
                std::string(size_t(i % 7), 'a') + "/" + std::to_string(i) + "\"}";
    json += "]}]}";
    const std::string bytes = Backup(json);
    // Guards the test itself: if the block were mostly literals, decoding it would say little
    // about matches. Being under a third of the JSON's size shows that matches were really used.
    ASSERT_LT(bytes.size(), json.size() / 3);
    std::string decoded;
    ASSERT_TRUE(DecodeFirefoxBackup(bytes, decoded));
    EXPECT_EQ(decoded, json);

    // The same bytes now go through a file, so that opening, decoding and parsing are checked as
    // one path. Path() ends with a separator, which is why the name can be appended directly.
    test::TestFolder dir;
    dir.Write("b.jsonlz4", bytes);
    CXImportFolder root;
    size_t unreadable = 0;
    ASSERT_TRUE(ReadFirefoxBackupFile(dir.Path() + u"b.jsonlz4", root, unreadable));
    EXPECT_EQ(CountLinks(root), 300u);
    EXPECT_EQ(unreadable, 0u);
}

TEST(FirefoxBackup, DamagedBackupsAreRefused) {
    const std::string good = Backup(kFirefox);
    // Replaces just the size field, lowest byte first, and leaves the block intact. A size that is
    // off by one in either direction must be refused, so the decoder has to fill the announced
    // size exactly.
    const auto withSize = [&](uint32_t size) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[8 + size_t(i)] = char((size >> (8 * i)) & 0xFF);
        return b;
    };
    const uint32_t size = uint32_t(std::string(kFirefox).size());
    // The hand-made cases pass an explicit length because the bytes contain zeros, where a plain
    // literal would end. Their pieces are split because a hex escape takes in all hex digits that
    // follow, so "\x40" and "abcd" in one literal would be a single escape. In "offset zero" the
    // token 0x40 asks for four literals and the shortest match, also four, which fits the
    // announced 8 bytes, so only the offset can cause the refusal.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no mark", good.substr(8)},
        {"another mark", "mozLz4a" + good.substr(7)},
        {"header only", good.substr(0, 12)},
        {"block cut short", good.substr(0, good.size() - 5)},
        {"size too small", withSize(size - 1)},
        {"size too large", withSize(size + 1)},
        {"size beyond any block", withSize(0xFFFFFFFF)},
        {"match before the start", std::string("mozLz40\0\x08\0\0\0", 12) + "\x14"
                                                                            "abcd"
                                                                            "\x09\x00"},
        {"offset zero", std::string("mozLz40\0\x08\0\0\0", 12) + std::string("\x40"
                                                                             "abcd"
                                                                             "\x00\x00",
                                                                             7)},
        {"offset cut off", std::string("mozLz40\0\x08\0\0\0", 12) + "\x40"
                                                                    "abcd"
                                                                    "\x01"},
        {"literal length runs out", std::string("mozLz40\0\x20\0\0\0", 12) + "\xF0\xFF\xFF"},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that the check for empty output means something: a refused decode
        // has to clear what the caller passed in.
        std::string json = "left over";
        EXPECT_FALSE(DecodeFirefoxBackup(c.bytes, json)) << c.what;
        EXPECT_TRUE(json.empty()) << c.what;
    }
    // A flipped byte in the block either fails the decoding or the JSON, never both pass with a tree
    // other than the file's.
    for (size_t at = 12; at < good.size(); at += 7) {
        std::string bytes = good;
        bytes[at] = char(bytes[at] ^ 0x5A);
        std::string json;
        if (!DecodeFirefoxBackup(bytes, json)) continue;
        EXPECT_EQ(json.size(), size);
    }
}

TEST(Lz4Block, OverlappingMatchesAndLimits) {
    std::string out;
    // "ab" then a match of 8 at offset 2: the copy reads bytes it writes.
    ASSERT_TRUE(DecodeLz4Block(std::string("\x24"
                                           "ab"
                                           "\x02\x00"
                                           "\x10"
                                           "z",
                                           7),
                               11, out));
    EXPECT_EQ(out,
              "ababababab"
              "z");
    // A long literal run with extension bytes.
    const std::string literals(15 + 255 + 3, 'x');
    ASSERT_TRUE(DecodeLz4Block(std::string("\xF0\xFF\x03", 3) + literals, literals.size(), out));
    EXPECT_EQ(out, literals);
    // "abcd" and a match of 4: at offset 4 it copies from the first byte written, at offset 5 it
    // would reach one byte before the output.
    const auto matchAt = [](char offset) {
        return std::string(
                   "\x40"
                   "abcd",
                   5) +
               offset + std::string(1, '\0');
    };
    ASSERT_TRUE(DecodeLz4Block(matchAt(4), 8, out));
    EXPECT_EQ(out, "abcdabcd");
    // Printed as an int because a char would put a control character in the failure message.
    for (const char offset : {5, 6, 0x7F})
        EXPECT_FALSE(DecodeLz4Block(matchAt(offset), 8, out)) << int(offset);
    // An empty block is valid for a size of zero and for no other size, as there is nothing to
    // fill even one byte with.
    EXPECT_TRUE(DecodeLz4Block("", 0, out));
    EXPECT_FALSE(DecodeLz4Block("", 1, out));
    // One more block byte can lengthen a run by 255 at most, so a block's own length bounds what
    // it can decode to. For a single byte the bound may not exceed 255 + 16 = 271.
    EXPECT_LE(Lz4DecodedLimit(1), 271u);
}

// Creation order differs from the days in the names, so sorting by file time would not give the
// expected list. The .json file carries the latest day but has the wrong extension, and the folder
// has the right extension but is no file; both are left out. The extension is matched without
// regard to case. The content "x" is no backup, so listing does not check what is inside.
TEST(FirefoxBackup, NewestFirst) {
    test::TestFolder dir;
    dir.Write("bookmarkbackups/bookmarks-2026-12-01_10_abc.jsonlz4", "x");
    dir.Write("bookmarkbackups/bookmarks-2026-12-17_12_def.jsonlz4", "x");
    dir.Write("bookmarkbackups/bookmarks-2026-11-30_9_ghi.JSONLZ4", "x");
    dir.Write("bookmarkbackups/bookmarks-2026-12-18.json", "x");
    dir.MakeFolder("bookmarkbackups/folder.jsonlz4");
    const Text folder = dir.Path() + u"bookmarkbackups\\";
    EXPECT_EQ(FirefoxBackupFiles(dir.Path()),
              (std::vector<Text>{folder + u"bookmarks-2026-12-17_12_def.jsonlz4",
                                 folder + u"bookmarks-2026-12-01_10_abc.jsonlz4",
                                 folder + u"bookmarks-2026-11-30_9_ghi.JSONLZ4"}));
}

}  // namespace
}  // namespace lc
