// The caps every reader of outside data shares: small files that decode or build far more than the
// 32-bit program holds (compression bombs, millions of links, deep nesting) are refused as too large,
// with the cap in words, and leave what they were read into unchanged.
#include "util/read_limits.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <new>

#include "exchange/firefox_backup.h"
#include "exchange/html_bookmarks.h"
#include "exchange/import_sources.h"
#include "exchange/json_bookmarks.h"
#include "model/backup.h"
#include "tests/unit/exchange/firefox_backup_file.h"
#include "tests/unit/exchange/test_folder.h"
#include "tests/unit/model_store/workspace_fixture.h"

namespace lc {
namespace {

using test::FirefoxBackupFile;

// `count` links of the form given, comma-separated.
std::string Links(size_t count, const std::string& link = R"({"url":"http://a/"})") {
    std::string links;
    links.reserve(count * (link.size() + 1));
    for (size_t i = 0; i < count; ++i) links += (i ? "," : "") + link;
    return links;
}

std::string ChromiumFile(const std::string& barChildren) {
    return R"({"roots":{"bookmark_bar":{"name":"Bar","children":[)" + barChildren + "]}}}";
}

std::string NestedChromiumFolders(size_t depth) {
    std::string open, close;
    for (size_t i = 0; i < depth; ++i) open += R"({"type":"folder","name":"f","children":[)";
    for (size_t i = 0; i < depth; ++i) close += "]}";
    return ChromiumFile(open + R"({"type":"url","name":"deep","url":"http://deep/"})" + close);
}

std::string FirefoxJson(const std::string& children) {
    return R"({"root":"placesRoot","children":[{"root":"bookmarksMenuFolder","children":[)" + children +
           "]}]}";
}

// The JSON text of a workspace page: `records` internet shortcuts.
std::string PageBlock(size_t records) {
    Text text;
    for (size_t i = 0; i < records; ++i) text += i ? u"\r\nweb=0,a" : u"web=0,a";
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

void PutU32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
}

// A backup of the given page blocks (no configuration block), each noted at its true size.
std::string BackupOf(const std::vector<std::string>& pages) {
    std::string file("bkp v1\0\0", 8);
    PutU32(file, uint32_t(pages.size()));
    PutU32(file, 0);  // the directory's offset, set below
    PutU32(file, 0);
    std::string dir;
    for (const std::string& page : pages) {
        uLongf size = compressBound(uLong(page.size()));
        std::string block(size, '\0');
        EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(block.data()), &size,
                            reinterpret_cast<const Bytef*>(page.data()), uLong(page.size()), 9),
                  Z_OK);
        block.resize(size);
        PutU32(dir, uint32_t(file.size()));
        PutU32(dir, uint32_t(page.size()));
        PutU32(dir, uint32_t(block.size()));
        file += block;
    }
    dir.append(12, '\0');  // no configuration block
    const uint32_t at = uint32_t(file.size());
    for (int i = 0; i < 4; ++i) file[12 + size_t(i)] = char(at >> (8 * i));
    return file + dir;
}

const Text kTooManyBytes = u"too large: more than 64 MB once decoded";
const Text kTooDeep = u"too large: nested more than 256 levels deep";
const Text kTooMany = u"too large: more than 1000000 entries";

TEST(ReadLimits, BombsOfEveryReaderAreRefusedInWords) {
    test::TestFolder dir;
    struct Bomb {
        const char* what;
        std::function<std::string()> file;
        Text reason;
    } bombs[] = {
        {"Firefox backup decoding past 64 MB",
         [] { return FirefoxBackupFile(FirefoxJson("") + std::string(kMaxDecodedBytes, ' ')); },
         kTooManyBytes},
        {"Firefox backup of more links than the cap",
         [] {
             return FirefoxBackupFile(
                 FirefoxJson(Links(kMaxEntries + 1, R"({"typeCode":1,"uri":"http://a/"})")));
         },
         kTooMany},
        {"Firefox backup of nested arrays",
         [] { return FirefoxBackupFile(FirefoxJson(std::string(100000, '[') + std::string(100000, ']'))); },
         kTooDeep},
        {"Chromium file of nested folders", [] { return NestedChromiumFolders(200); }, kTooDeep},
        {"Chromium file of more links than the cap", [] { return ChromiumFile(Links(kMaxEntries + 1)); },
         kTooMany},
        {"bookmarks file larger than 64 MB", [] { return "<DL>" + std::string(kMaxDecodedBytes, ' '); },
         kTooManyBytes},
    };
    for (const Bomb& bomb : bombs) {
        const std::string bytes = bomb.file();
        dir.Write("bomb.json", bytes);
        const ImportResult result = ReadImportSource(BookmarksFileSource(dir.Path() + u"bomb.json"), nullptr);
        EXPECT_FALSE(result.read) << bomb.what;
        EXPECT_EQ(CountLinks(*result.root), 0u) << bomb.what;
        EXPECT_EQ(ImportReportLine(result), u"Import from bomb failed (" + bomb.reason + u")") << bomb.what;
    }
}

TEST(ReadLimits, AnHtmlBookmarksFileOfMoreLinksThanTheCapBuildsNoMore) {
    std::string html = "<DL><p>";
    html.reserve(html.size() + (kMaxEntries + 1) * 32);
    for (size_t i = 0; i <= kMaxEntries; ++i) html += "<DT><A HREF=\"http://a/\">a</A>";
    CXImportFolder root;
    root.SetBudget(std::make_shared<CXReadBudget>());
    CXHTMLParserMFBookmarks parser(root, nullptr);
    parser.LoadBytes(html);
    parser.Parse();
    EXPECT_EQ(root.budget->passed(), ReadLimit::kEntries);
    EXPECT_EQ(CountLinks(root), kMaxEntries);
}

TEST(ReadLimits, JustInsideTheCapsIsRead) {
    // Each folder level is an object and its list: beside the file's own four levels and the link's
    // object, 125 of them fit in 256 levels, 126 do not.
    for (const auto& [depth, fits] : {std::pair{125u, true}, std::pair{126u, false}}) {
        CXImportFolder root;
        root.AddLink(u"kept", u"http://kept/");
        size_t unreadable = 0;
        EXPECT_EQ(ReadChromiumBookmarks(NestedChromiumFolders(depth), root, unreadable), fits) << depth;
        EXPECT_EQ(CountLinks(root), fits ? 2u : 1u) << depth;
    }
    // A backup that decodes to exactly the cap is decoded.
    const std::string json = FirefoxJson("") + std::string(kMaxDecodedBytes - FirefoxJson("").size(), ' ');
    std::string decoded;
    CXReadBudget budget;
    EXPECT_TRUE(DecodeFirefoxBackup(FirefoxBackupFile(json), decoded, budget));
    EXPECT_EQ(decoded.size(), kMaxDecodedBytes);
    EXPECT_FALSE(budget.Passed());
    // A stated size past the cap is refused before anything is decoded, whatever the block holds.
    std::string bomb("mozLz40\0", 8);
    PutU32(bomb, uint32_t(kMaxDecodedBytes + 1));
    bomb += std::string(kMaxDecodedBytes / 255 + 64, '\xFF');
    CXReadBudget other;
    EXPECT_FALSE(DecodeFirefoxBackup(bomb, decoded, other));
    EXPECT_EQ(other.passed(), ReadLimit::kBytes);
}

// A backup holds what the program itself held: its caps are the larger ones of the program's own files.
TEST(ReadLimits, BackupBombsLeaveTheWorkspace) {
    const std::string half(kBackupCaps.bytes / 2 + 2, '\0');  // zeros compress to almost nothing
    const Text tooManyBytes = u"too large: more than 256 MB once decoded";
    struct Bomb {
        const char* what;
        std::vector<std::string> pages;
        Text reason;
    } bombs[] = {
        {"one page past 256 MB", {std::string(kBackupCaps.bytes + 2, '\0')}, tooManyBytes},
        {"two pages past 256 MB together", {half, half}, tooManyBytes},
        {"more item records than the cap", {PageBlock(kBackupCaps.entries + 1)}, u"too large: more than 4000000 entries"},
    };
    for (const Bomb& bomb : bombs) {
        test::TestWorkspace ws;
        ws.AddPage(u"Kept", 0x102030);
        ws.NewPanel(u"P");
        const std::vector<Text> before = ws.PageTexts();
        const std::string file = BackupOf(bomb.pages);
        EXPECT_LT(file.size(), size_t(300) << 10) << bomb.what;
        Text why;
        EXPECT_FALSE(RestoreBackupBytes(ws, file, &why)) << bomb.what;
        EXPECT_EQ(why, bomb.reason) << bomb.what;
        EXPECT_EQ(ws.PageTexts(), before) << bomb.what;
    }
    // Just inside: as many records as the cap are restored.
    test::TestWorkspace ws;
    ws.AddPage(u"Old", 0x102030);
    Text why;
    ASSERT_TRUE(RestoreBackupBytes(ws, BackupOf({PageBlock(1000), PageBlock(kMaxEntries - 1000)}), &why));
    EXPECT_EQ(ws.PageCount(), 2);
    EXPECT_EQ(ws.Page(0)->panels.size(), 0u);
}

// A workspace that runs out of memory while the n-th page is built.
class FailingWorkspace : public test::TestWorkspace {
public:
    explicit FailingWorkspace(int failAt) : failAt_(failAt) {}
    void AddPage(TextView name, Colour colour) override {
        if (++added_ == failAt_) throw std::bad_alloc();
        TestWorkspace::AddPage(name, colour);
    }

private:
    int failAt_;
    int added_ = 0;
};

TEST(ReadLimits, ARestoreThatRunsOutOfMemoryKeepsTheCurrentPages) {
    const Text page0 = u"pag=Restored 1\r\nwnd=Panel\r\nweb=0,a\r\nhttp://a/";
    const Text page1 = u"pag=Restored 2";
    const auto bytes = [](const Text& t) {
        return std::string(reinterpret_cast<const char*>(t.data()), t.size() * 2);
    };
    const std::string file = BackupOf({bytes(page0), bytes(page1)});
    // From a backup file and from a sync's record streams alike.
    for (const bool fromTexts : {false, true}) {
        FailingWorkspace ws(4);  // two pages of its own, then the second restored page fails
        ws.AddPage(u"Mine", 0x102030);
        ws.NewPanel(u"P");
        ws.AddPage(u"Mine too", 0x102030);
        const std::vector<Text> before = ws.PageTexts();
        Text why;
        EXPECT_FALSE(fromTexts ? RestorePageTexts(ws, {page0, page1}, &why) : RestoreBackupBytes(ws, file, &why));
        EXPECT_EQ(why, u"not enough memory");
        EXPECT_EQ(ws.PageTexts(), before);
        EXPECT_EQ(ws.deletes, 1);  // only the restored page that was built
    }
}

}  // namespace
}  // namespace lc
