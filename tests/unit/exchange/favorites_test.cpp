#include "exchange/favorites.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unit/exchange/import_dump.h"
#include "tests/unit/exchange/test_folder.h"

namespace lc {
namespace {

using Lines = std::vector<std::string>;
using test::Dump;

// Writes a minimal shortcut. The line end can be chosen because the parser needs a carriage return
// after the address: with "\n" alone the same content has no target.
std::string UrlFile(const std::string& url, const char* eol = "\r\n") {
    return std::string("[InternetShortcut]") + eol + "URL=" + url + eol + "IconIndex=0" + eol;
}

TEST(UrlFile, Target) {
    // A good ANSI address stands in front of each Unicode one. If the result is this address, the
    // Unicode one was refused; a result of no target would mean that the whole file was.
    const std::string ansi = UrlFile("http://ansi.example/");
    const auto unicode = [&ansi](const std::string& utf7) {
        return ansi + "[InternetShortcut.W]\r\nURL=" + utf7 + "\r\n";
    };
    // The two long cases sit on either side of the read limit. The section line takes 20 bytes,
    // and with 10240 - 28 = 10212 semicolons the carriage return after "ab" is byte 20 + 10212 + 1
    // + 4 + 2 + 1 = 10240, the last one read. One more semicolon pushes it out, and the address
    // without its end is not taken. A value runs up to the carriage return, so a lone line feed
    // becomes part of the address and makes it unusable.
    struct Case {
        std::string bytes;
        const char16_t* target;  // nullptr: no target
    } cases[] = {
        {UrlFile("https://a.example/x?y=1"), u"https://a.example/x?y=1"},
        {"[DEFAULT]\r\nBASEURL=http://other/\r\n" + UrlFile("http://b.example/"), u"http://b.example/"},
        {UrlFile("http://lf.example/", "\n"), nullptr},
        {"[InternetShortcut]\r\nURL=http://last.example/", nullptr},
        {"URL=http://a/\r\n[InternetShortcut]\r\n", nullptr},
        {"[internetshortcut]\r\nURL=http://a/\r\n", nullptr},
        {"[InternetShortcut]\r\nURL=\r\n", u""},
        // Only the first 10,240 bytes are read.
        {"[InternetShortcut]\r\n" + std::string(10240 - 28, ';') + "\nURL=ab\r\n", u"ab"},
        {"[InternetShortcut]\r\n" + std::string(10240 - 27, ';') + "\nURL=ab\r\n", nullptr},
        // The Unicode section's UTF-7 address wins over the ANSI one with its question marks...
        {UrlFile("http://caf?.example/") + "[InternetShortcut.W]\r\nURL=http://caf+AOk-.example/\r\n",
         u"http://caf\u00e9.example/"},
        // ...unless it is empty, belongs to another section, or hides a line break.
        {UrlFile("http://a.example/") + "[InternetShortcut.W]\r\nURL=\r\n", u"http://a.example/"},
        {UrlFile("http://a.example/") + "[InternetShortcut.W]\r\n[Other]\r\nURL=http://b/\r\n",
         u"http://a.example/"},
        {UrlFile("http://a.example/") + "[InternetShortcut.W]\r\nURL=x+AA0ACg-y\r\n", u"http://a.example/"},
        // Without the main section there is no target.
        {"[InternetShortcut.W]\r\nURL=http://a/\r\n", nullptr},
        // An address is taken from either section only when it is plain.
        {unicode("http://a.example/+2D3eAA-"), u"http://a.example/\U0001F600"},  // a pair of surrogates
        {unicode("http://evil+IC4-gpj.example/"), u"http://ansi.example/"},      // right-to-left override
        {unicode("http://a+ICo-.example/"), u"http://ansi.example/"},            // left-to-right embedding
        {unicode("http://a+IGY-.example/"), u"http://ansi.example/"},            // first strong isolate
        {unicode("http://a+IA8-.example/"), u"http://ansi.example/"},            // right-to-left mark
        {unicode("http://a+2AA-.example/"), u"http://ansi.example/"},            // lone high surrogate
        {unicode("http://a+3AA-.example/"), u"http://ansi.example/"},            // lone low surrogate
        {unicode("http://a.example/+2AA-"), u"http://ansi.example/"},            // high surrogate at the end
        {unicode("http://a+AIU-.example/"), u"http://ansi.example/"},            // C1 control
        {unicode("http://a+ICg-.example/"), u"http://ansi.example/"},            // line separator
        {unicode("http://a+Bhw-.example/"), u"http://ansi.example/"},            // Arabic letter mark
        {UrlFile("http://a.example/\nsecond line"), nullptr},                    // ANSI line feed
        {UrlFile("http://a.example/\tx"), nullptr},                              // ANSI tab
        {UrlFile("http://a.example/\x7F"), nullptr},                             // ANSI delete
        {UrlFile("http://a.example/\x85"), nullptr},                             // ANSI C1 byte
        // Both refused.
        {UrlFile("http://a\nb/") + "[InternetShortcut.W]\r\nURL=http://+IC4-b/\r\n", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<Text> target = ParseUrlFile(c.bytes);
        // No target and an empty target are different results: "URL=" with nothing after it is
        // found and gives an empty text, so the two are checked apart.
        if (!c.target) {
            EXPECT_FALSE(target.has_value()) << c.bytes;
        } else {
            ASSERT_TRUE(target.has_value()) << c.bytes;
            EXPECT_EQ(*target, c.target);
        }
    }
}

// Sorting by character code would put "Zed" before "alpha". The file named just ".url" has no name
// to show, and a folder whose name starts with a dot is skipped with all it contains. The text
// file and the shortcut without a readable target are left out and do not make the import fail.
TEST(Favorites, FoldersFirstThenLinksEachSortedWithoutCase) {
    test::TestFolder dir;
    dir.Write("b.url", UrlFile("http://b.example/"));
    dir.Write("A.url", UrlFile("http://a.example/"));
    dir.Write("Zed/c.url", UrlFile("http://c.example/"));
    dir.Write("alpha/d.URL", UrlFile("http://d.example/"));
    dir.Write("broken.url", UrlFile("http://lf.example/", "\n"));
    dir.Write("notes.txt", "x");
    dir.Write(".url", UrlFile("http://nameless/"));
    dir.Write(".hidden/e.url", UrlFile("http://e.example/"));
    dir.MakeFolder("Empty");
    CXImportFolder root;
    ASSERT_TRUE(ImportFavorites(root, dir.Path(), nullptr));
    // Without an existing-link set empty folders stay.
    EXPECT_EQ(Dump(root),
              (Lines{"+alpha", " d = http://d.example/", "+Empty", "+Zed", " c = http://c.example/",
                     "A = http://a.example/", "b = http://b.example/"}));
}

TEST(Favorites, OnlyTheTargetsTheBookmarksImportTakes) {
    test::TestFolder dir;
    const char* targets[] = {"javascript:alert(1)", "vbscript:x", "data:text/html,<b>", "about:blank", "", "https://a/",
                             "ftp://b/", "file:///c:/d"};
    // The file name is the index in the list, so the names 5, 6 and 7 in the result point straight
    // to the three addresses that were taken.
    for (size_t i = 0; i < std::size(targets); ++i) dir.Write(std::to_string(i) + ".url", UrlFile(targets[i]));
    CXImportFolder root;
    ASSERT_TRUE(ImportFavorites(root, dir.Path(), nullptr));
    EXPECT_EQ(Dump(root), (Lines{"5 = https://a/", "6 = ftp://b/", "7 = file:///c:/d"}));
}

TEST(Favorites, ExistingLinksLeftOut) {
    test::TestFolder dir;
    dir.Write("A.url", UrlFile("http://A.example/"));
    dir.Write("Zed/c.url", UrlFile("http://c.example/"));
    dir.Write("Zed/again.url", UrlFile("http://c.example/"));
    // The set holds "a.example" while the file says "A.example", and it still counts as existing:
    // letter case makes no difference in this comparison.
    const ExistingLinks all{u"http://a.example/", u"http://c.example/"};
    // Everything exists: with subfolders the read succeeds and leaves no links...
    CXImportFolder root;
    EXPECT_TRUE(ImportFavorites(root, dir.Path(), &all));
    EXPECT_EQ(CountLinks(root), 0u);
    // "Zed" held just existing links and is dropped once they are gone. When a set is passed,
    // folders that end up empty do not stay, unlike in an import without one.
    EXPECT_TRUE(root.subfolders.empty());
    // ...with only .url files the tree stays empty and the read fails.
    test::TestFolder flat;
    flat.Write("A.url", UrlFile("http://a.example/"));
    CXImportFolder none;
    EXPECT_FALSE(ImportFavorites(none, flat.Path(), &all));
    // A favourite that repeats another is imported twice.
    const ExistingLinks some{u"http://a.example/"};
    CXImportFolder twice;
    EXPECT_TRUE(ImportFavorites(twice, dir.Path(), &some));
    EXPECT_EQ(Dump(twice), (Lines{"+Zed", " again = http://c.example/", " c = http://c.example/"}));
}

TEST(Favorites, MissingFolderFailsAndLinksAreNotFollowed) {
    test::TestFolder dir;
    CXImportFolder root;
    EXPECT_FALSE(ImportFavorites(root, dir.Path() + u"missing\\", nullptr));
    dir.Write("Loop/x.url", UrlFile("http://x.example/"));
    // The link points from inside "Loop" back to "Loop", so a walk that followed it would go round
    // without end. This form of the call throws if the link cannot be made, for instance where the
    // account lacks the right to do so, and the test then fails.
    std::filesystem::create_directory_symlink(dir.Native("Loop"), dir.Native("Loop/again"));
    CXImportFolder looped;
    ASSERT_TRUE(ImportFavorites(looped, dir.Path(), nullptr));
    EXPECT_EQ(Dump(looped), (Lines{"+Loop", " x = http://x.example/"}));
}

// Returns whatever the test has put in the two fields. An empty text stands for a folder the
// system does not know, as the other folders here are.
class FixedFolders : public KnownFolders {
public:
    Text favorites, appData;
    Text Favorites() const override { return favorites; }
    Text RoamingAppData() const override { return appData; }
    Text Desktop() const override { return Text(); }
    Text ProgramFiles() const override { return Text(); }
    Text StartMenuPrograms() const override { return Text(); }
    Text Profile() const override { return Text(); }
};

TEST(BrowserFolders, FavoritesAndFirefoxProfile) {
    FixedFolders known;
    // An unknown folder must stay empty. Adding a separator to it would turn it into the root of
    // the current drive.
    EXPECT_EQ(FavoritesFolder(known), u"");
    known.favorites = u"C:\\Users\\u\\Favorites";
    EXPECT_EQ(FavoritesFolder(known), u"C:\\Users\\u\\Favorites\\");
    // Either kind of slash at the end counts as a separator, so none is added and the path is not
    // rewritten.
    known.favorites = u"C:/Fav/";
    EXPECT_EQ(FavoritesFolder(known), u"C:/Fav/");

    EXPECT_EQ(FirefoxProfileFolder(known), u"");
    test::TestFolder dir;
    // The last character is cut off because Path() ends with a separator, and this way the lookup
    // has to add its own.
    known.appData = dir.Path().substr(0, dir.Path().size() - 1);
    EXPECT_EQ(FirefoxProfileFolder(known), u"");
    // Neither a plain file nor a folder starting with a dot counts as a profile, so the result
    // stays empty until "abcd.default" is created.
    dir.Write("Mozilla/Firefox/Profiles/profiles.ini", "");
    dir.MakeFolder("Mozilla/Firefox/Profiles/.cache");
    EXPECT_EQ(FirefoxProfileFolder(known), u"");
    dir.MakeFolder("Mozilla/Firefox/Profiles/abcd.default");
    EXPECT_EQ(FirefoxProfileFolder(known), dir.Path() + u"Mozilla\\Firefox\\Profiles\\abcd.default\\");
}

}  // namespace
}  // namespace lc
