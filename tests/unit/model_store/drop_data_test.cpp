/*
 * Feeds drop payloads of several kinds to ReadDropData and compares the record text that comes
 * out, line breaks included. FileDrop and TextDrop build a payload, and Records runs it through a
 * fresh archive against a map-backed file system, so folder checks and link lookups have fixed
 * answers. One test also loads the text back into an archive, to show that dropped text cannot
 * start a record of its own. The last test stands apart and follows the capacity of a scratch
 * buffer.
 */
#include "model/drop_data.h"

#include <gtest/gtest.h>

#include <map>

#include "model/item.h"
#include "util/mem_alloc_grow.h"

namespace lc {
namespace {

// Paths that exist (true for folders) and links that resolve.
class FakeFileSystem : public CXDropFileSystem {
public:
    bool GetAttributes(const Text& path, bool& isFolder) override {
        const auto it = entries.find(path);
        if (it == entries.end()) return false;
        isFolder = it->second;
        return true;
    }
    // Broken.lnk is listed in `entries` but not in `links`, so it exists yet does not resolve, and
    // its record has to keep the link's own path.
    bool ResolveShellLink(const Text& path, Text& target) override {
        const auto it = links.find(path);
        if (it == links.end()) return false;
        target = it->second;
        return true;
    }
    std::map<Text, bool> entries;
    std::map<Text, Text> links;
};

FakeFileSystem Files() {
    FakeFileSystem fs;
    fs.entries = {{u"C:\\Docs\\Report.final.pdf", false},
                  {u"C:\\", true},
                  {u"C:\\My.Folder", true},
                  {u"C:\\Links\\Docs.lnk", false},
                  {u"C:\\Links\\Tool.exe.LNK", false},
                  {u"C:\\Links\\Broken.lnk", false},
                  {u"D:\\Docs", true},
                  {u"D:\\bin\\tool.exe", false},
                  {u"C:\\.profile", false},
                  {u"notes.txt", false}};
    fs.links = {{u"C:\\Links\\Docs.lnk", u"D:\\Docs"}, {u"C:\\Links\\Tool.exe.LNK", u"D:\\bin\\tool.exe"}};
    return fs;
}

Text Records(const DropData& data) {
    FakeFileSystem fs = Files();
    CXArchive records;
    ReadDropData(data, records, fs);
    return records.text();
}

DropData FileDrop(std::vector<Text> files) {
    DropData d;
    d.kind = DK_FILES;
    d.files = std::move(files);
    return d;
}

DropData TextDrop(Text text) {
    DropData d;
    d.kind = DK_TEXT;
    d.text = std::move(text);
    return d;
}

TEST(DropData, FileListsBecomeShortcuts) {
    struct Case {
        const char16_t* path;
        const char16_t* record;
    };
    // The name is what follows the last backslash, less the last extension of a file:
    // "Report.final.pdf" gives "Report.final". For a resolved link the name comes from the link
    // and the second line from its target. "C:\" has nothing after its backslash, so the whole
    // path serves as name.
    const Case cases[] = {
        {u"C:\\Docs\\Report.final.pdf", u"fil=0,Report.final\r\nC:\\Docs\\Report.final.pdf"},
        {u"C:\\", u"dir=0,C:\\\r\nC:\\"},
        {u"C:\\My.Folder", u"dir=0,My.Folder\r\nC:\\My.Folder"},               // folders keep their dots
        {u"C:\\Links\\Docs.lnk", u"dir=0,Docs\r\nD:\\Docs"},                   // a link to a folder
        {u"C:\\Links\\Tool.exe.LNK", u"fil=0,Tool.exe\r\nD:\\bin\\tool.exe"},  // any case of ".lnk"
        {u"C:\\Links\\Broken.lnk", u"fil=0,Broken\r\nC:\\Links\\Broken.lnk"},
        {u"X:\\gone\\thing.txt", u"dir=0,thing.txt\r\nX:\\gone\\thing.txt"},  // unreadable: a folder
        {u"C:\\.profile", u"fil=0,C:\\.profile\r\nC:\\.profile"},             // nothing left: whole path
        {u"notes.txt", u"fil=0,notes.txt\r\nnotes.txt"},                      // no backslash: whole path
    };
    for (const Case& c : cases) EXPECT_EQ(Records(FileDrop({c.path})), c.record) << Utf16ToUtf8(c.path);

    // Several files give one level-0 record each; long paths are kept whole.
    const Text longPath = u"C:\\" + Text(400, u'a') + u"\\f.txt";
    // This path has 3 + 400 + 6 = 409 characters, well past the classic Windows limit of 260. The
    // fake file system does not know it, so it is recorded as a folder and "f.txt" keeps its
    // extension.
    const Text two = Records(FileDrop({u"C:\\", longPath}));
    EXPECT_EQ(two, u"dir=0,C:\\\r\nC:\\\r\ndir=0,f.txt\r\n" + longPath);
}

TEST(DropData, TextsBecomeNotesAddressesOrPaths) {
    struct Case {
        const char16_t* text;
        const char16_t* record;
    };
    // A note line such as "abc=injected" has the form of a key line, so it gets a leading
    // backslash. The prefix "http" in any case is enough for an address, even without "://", while
    // a known path becomes a file record. Lone CR or LF comes out as CR LF in the block.
    const Case cases[] = {
        {u"first\r\nsecond", u"txt=0,note\r\nsiz=50\r\nfirst\r\nsecond"},
        {u"one\nabc=injected", u"txt=0,note\r\nsiz=50\r\none\r\n\\abc=injected"},
        {u"https://example.org/a?b=c", u"web=0,example.org/a?b=c\r\nhttps://example.org/a?b=c"},
        {u"HTTP://X.example/", u"web=0,X.example/\r\nHTTP://X.example/"},
        {u"httpish", u"web=0,httpish\r\nhttpish"},
        {u"http://a\tb\rc", u"web=0,a b c\r\nhttp://a\tb\r\nc"},  // the name loses TAB and CR
        {u"C:\\Docs\\Report.final.pdf", u"fil=0,Report.final\r\nC:\\Docs\\Report.final.pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(Records(TextDrop(c.text)), c.record) << Utf16ToUtf8(c.text);

    // The record of a one-line address reads back as one internet shortcut.
    CXArchive records;
    // Without escaping, the part after the CR would load as a second record "web=0,x". The block
    // value below shows the line restored without its backslash.
    records.SetText(Records(TextDrop(u"http://a\rweb=0,x")));
    records.LoadText();
    TypeTag tag;
    int level;
    TextView name;
    ASSERT_TRUE(records.NextItem(tag, level, name));
    EXPECT_EQ(name, u"a web=0,x");
    EXPECT_EQ(records.Value(KEY_BLOCK, u""), u"http://a\r\nweb=0,x");
    EXPECT_FALSE(records.NextItem(tag, level, name));
}

TEST(DropData, OwnFormatAndOtherKinds) {
    DropData own;
    own.kind = DK_OWN;
    // These are little-endian UTF-16 units, so 42 01 is U+0142. The length is given because the
    // bytes contain zeros, and the literal is split because "\0" followed by the digit 0 would be
    // read as one octal escape.
    own.ownBytes = std::string(
                       "g\0r\0p\0=\0"
                       "0\0,\0\x42\x01",
                       14) +
                   "x";  // an odd last byte is dropped
    EXPECT_EQ(Records(own), u"grp=0,\u0142");
    // A block larger than what was written: the text ends at its first zero character.
    own.ownBytes = std::string(
        "g\0r\0p\0=\0"
        "0\0,\0A\0\0\0w\0e\0b\0",
        22);
    // The 22 bytes are eleven units and the eighth is zero, so "web" after it is dropped.
    EXPECT_EQ(Records(own), u"grp=0,A");

    DropData ansi;
    ansi.kind = DK_ANSI;
    ansi.text = u"ignored";
    // A payload of this kind gives no record even though its text is set.
    EXPECT_EQ(Records(ansi), u"");
    EXPECT_EQ(Records(DropData{}), u"");
}

TEST(ScratchBuffer, GrowsWithTheReserveAndNeverShrinks) {
    CXMemAllocGrow buffer;
    buffer.SetReserve(100);
    uint8_t* first = buffer.Ensure(10);
    ASSERT_NE(first, nullptr);
    // Growing takes the size asked for plus the reserve: 10 + 100 = 110 here, and 111 + 100 = 211
    // below.
    EXPECT_EQ(buffer.Capacity(), 110u);
    EXPECT_EQ(buffer.Size(), 10u);
    EXPECT_EQ(buffer.Ensure(110), first);  // fits: same buffer
    EXPECT_EQ(buffer.Size(), 110u);
    ASSERT_NE(buffer.Ensure(111), nullptr);
    EXPECT_EQ(buffer.Capacity(), 211u);
    // A smaller request lowers only Size; the capacity stays at 211.
    EXPECT_NE(buffer.Ensure(1), nullptr);
    EXPECT_EQ(buffer.Capacity(), 211u);
    EXPECT_EQ(buffer.Size(), 1u);
}

}  // namespace
}  // namespace lc
