#include "model/archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "util/file.h"

namespace lc {
namespace {

// Returns an archive that stands before its first item, so until NextItem is called the lookups
// answer from the header lines, such as the page name and colour.
CXArchive Parsed(TextView text) {
    CXArchive archive;
    archive.SetText(Text(text));
    archive.LoadText();
    return archive;
}

// The first record's text block after writing a note with the body and a record after it.
struct BlockRoundTrip {
    Text written;
    Text readBody;
    Text afterName;
};
// Puts a second record with a known target behind the body. afterName is filled in when the very
// next item is that web record with its block intact, so a body that splits its record or swallows
// the following one leaves it empty.
BlockRoundTrip WriteAndReadBody(TextView body) {
    CXArchive out;
    out.WriteRecord(TAG_TXT, u"0,note");
    out.WriteRecord(KEY_SIZ, u"20");
    out.WriteBlock(body);
    out.WriteRecord(TAG_WEB, u"0,after");
    out.WriteBlock(u"target");
    BlockRoundTrip result;
    result.written = out.text();
    CXArchive in = Parsed(out.text());
    TypeTag tag;
    int level;
    TextView name;
    // The results are copied into Text because they outlive the archive they are read from.
    if (in.NextItem(tag, level, name)) result.readBody = Text(in.Value(KEY_BLOCK, u"<none>"));
    if (in.NextItem(tag, level, name) && tag == TAG_WEB && in.Value(KEY_BLOCK, u"") == u"target")
        result.afterName = Text(name);
    return result;
}

TEST(RecordStream, BlocksSurviveAnyContent) {
    struct Case {
        const char16_t* body;
        const char16_t* block;  // as written after the "siz" line
        const char16_t* read;   // as read back
    };
    const Case cases[] = {
        {u"plain", u"\r\nplain", u"plain"},
        {u"a\r\nb", u"\r\na\r\nb", u"a\r\nb"},
        {u"abc=def", u"\r\n\\abc=def", u"abc=def"},
        {u"ab=c", u"\r\nab=c", u"ab=c"},
        {u"\\x", u"\r\n\\\\x", u"\\x"},
        {u"\\\\two", u"\r\n\\\\\\two", u"\\\\two"},
        {u"x\r\n=y", u"\r\nx\r\n=y", u"x\r\n=y"},
        {u"\r\na=b", u"\r\n\r\na=b", u"\r\na=b"},
        {u"\r\nabc=d", u"\r\n\r\n\\abc=d", u"\r\nabc=d"},
        {u"x\nabc=y", u"\r\nx\r\n\\abc=y", u"x\r\nabc=y"},  // lone LF ends a line
        {u"x\rabc=y", u"\r\nx\r\n\\abc=y", u"x\r\nabc=y"},  // lone CR ends a line
        {u"a\r\n", u"\r\na\r\n\\", u"a\r\n"},               // an empty last line is escaped
        {u"", u"\r\n", u""},
        {u"\r\n\r\n", u"\r\n\r\n\r\n\\", u"\r\n\r\n"},
        {u" ab=c", u"\r\n\\ ab=c", u" ab=c"},
        {u"web=1,Injected", u"\r\n\\web=1,Injected", u"web=1,Injected"},
        // Escaped, the first line reads as a key line ("\\a=1"): only its leading backslash tells.
        {u"\\a=1", u"\r\n\\\\a=1", u"\\a=1"},
        {u"x\r\n\\a=1", u"\r\nx\r\n\\\\a=1", u"x\r\n\\a=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.body));
        const BlockRoundTrip r = WriteAndReadBody(c.body);
        EXPECT_EQ(r.written, Text(u"txt=0,note\r\nsiz=20") + c.block + u"\r\nweb=0,after\r\ntarget");
        EXPECT_EQ(r.readBody, c.read);
        EXPECT_EQ(r.afterName, u"after");  // nothing in the body ends or adds a record
    }
}

TEST(RecordStream, ParsesRecordsKeysAndBlocks) {
    CXArchive a = Parsed(u"web=1,Name\r\nhttp://x\r\nweb=1,Other");
    // The address line counts as an entry of its own under KEY_BLOCK, between the two key lines.
    ASSERT_EQ(a.EntryCount(), 3u);
    EXPECT_EQ(a.EntryAt(0).key, TAG_WEB);
    EXPECT_EQ(a.EntryValue(0), u"1,Name");
    EXPECT_EQ(a.EntryAt(1).key, KEY_BLOCK);
    EXPECT_EQ(a.EntryValue(1), u"http://x");
    EXPECT_EQ(a.EntryValue(2), u"1,Other");

    // Text before the first record, empty lines and unknown keys; the first occurrence of a key wins.
    CXArchive b =
        Parsed(u"junk line\r\n\r\npag=P\r\ncol=010203\r\n\r\nwnd=W\r\ncol=0000ff\r\nxyz=1\r\ncol=ffffff");
    EXPECT_EQ(b.Value(KEY_PAG, u"noname"), u"P");
    // The first hex pair is the lowest byte of the colour, so 010203 becomes 0x030201.
    EXPECT_EQ(b.ItemColour(), 0x030201u);
    TypeTag tag;
    int level;
    TextView name;
    ASSERT_TRUE(b.NextItem(tag, level, name));
    EXPECT_EQ(tag, TAG_WND);
    // The record has two colour lines, and 0000ff comes before ffffff.
    EXPECT_EQ(b.ItemColour(), 0xFF0000u);
    EXPECT_EQ(b.Value(KEY_PAG, u"none"), u"none");  // the header is not part of the record
    EXPECT_FALSE(b.NextItem(tag, level, name));

    // A raw block line with two backslashes reads with one; LF-only breaks are read too.
    CXArchive c = Parsed(u"fil=0,f\r\n\\\\server\\share\nweb=0,w\nline");
    ASSERT_TRUE(c.NextItem(tag, level, name));
    // Reading removes one leading backslash from the line, so \\server comes back as \server.
    EXPECT_EQ(c.Value(KEY_BLOCK, u""), u"\\server\\share");
    ASSERT_TRUE(c.NextItem(tag, level, name));
    EXPECT_EQ(c.Value(KEY_BLOCK, u""), u"line");
}

TEST(RecordStream, KeyLinesNeedThreeCharactersWithoutLineBreaks) {
    // "a", line break, "=b" has "=" fourth but is no key line, also at a record's first line.
    CXArchive a = Parsed(u"a\r\n=b\r\ntxt=0,n\r\nx\r\n=y");
    // The text ahead of the first key line is dropped, which leaves the txt line and its block.
    EXPECT_EQ(a.EntryCount(), 2u);
    TypeTag tag;
    int level;
    TextView name;
    ASSERT_TRUE(a.NextItem(tag, level, name));
    EXPECT_EQ(a.Value(KEY_BLOCK, u""), u"x\r\n=y");
}

TEST(RecordStream, NextItemSplitsLevelAndName) {
    struct Case {
        const char16_t* text;
        TypeTag tag;
        int level;
        const char16_t* name;
    };
    // Without a comma the level is -1 and the whole value is the name. A wnd value has no level
    // part, so its comma stays in the name and the level is 0. The number is read past leading
    // spaces and up to the first other character, so " 7x" gives 7.
    const Case cases[] = {
        {u"grp=2,a,b", TAG_GRP, 2, u"a,b"}, {u"grp=abc", TAG_GRP, -1, u"abc"},
        {u"web=0,", TAG_WEB, 0, u""},       {u"wnd=X,Y", TAG_WND, 0, u"X,Y"},
        {u"txt= 7x,n", TAG_TXT, 7, u"n"},   {u"dir=-3,d", TAG_DIR, -3, u"d"},
    };
    for (const Case& c : cases) {
        CXArchive a = Parsed(c.text);
        TypeTag tag = 0;
        // No case expects 99, so a level that NextItem left unset would show up.
        int level = 99;
        TextView name;
        ASSERT_TRUE(a.NextItem(tag, level, name)) << Utf16ToUtf8(c.text);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(level, c.level) << Utf16ToUtf8(c.text);
        EXPECT_EQ(name, c.name);
    }
    // A stream starting with a panel record has an empty header.
    CXArchive a = Parsed(u"wnd=X\r\npos=1,2,3,4\r\ncol=000000");
    // The pos and col lines belong to the wnd record, so before NextItem the lookups fall back to
    // the given default and to white.
    EXPECT_EQ(a.Value(KEY_PAG, u"noname"), u"noname");
    EXPECT_EQ(a.ItemColour(), kWhite);
}

TEST(ValueForms, Colours) {
    struct Case {
        const char16_t* value;
        Colour colour;
    };
    // Fewer than six characters give white, and characters after the sixth are ignored. A pair
    // that cannot be read counts as 0 without spoiling the others.
    const Case cases[] = {
        {u"0000ff", 0xFF0000},   {u"b0cbe0", 0xE0CBB0},
        {u"FFFFFF", 0},  // upper case reads as 0
        {u"fff", kWhite},        {u"", kWhite},
        {u"ff00ffxx", 0xFF00FF}, {u"\u0130\u0130ff00", 0x00FF00},  // codes above the table read as 0
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColour(c.value), c.colour) << Utf16ToUtf8(c.value);
    // The length is passed because the text starts with a NUL, where a plain literal would end.
    // The pairs read as 00, 11 and 22.
    EXPECT_EQ(ParseColour(Text(u"\0f1122", 6)), 0x221100u);  // a pair starting with NUL is 0

    CXArchive out;
    out.WriteColour(0xE0CBB0);
    out.WriteColour(0xFF0000);
    out.WriteColour(0x12FFFFFF);  // only the colour bytes are written
    EXPECT_EQ(out.text(), u"col=b0cbe0\r\ncol=0000ff\r\ncol=ffffff");
}

TEST(ValueForms, Rectangles) {
    struct Case {
        const char16_t* value;
        int state;
        Rect rect;
    };
    // The text holds left, top, width and height, while Rect holds right and bottom: 10 + 300 =
    // 310 and 20 + 400 = 420. An optional fifth part is the state, 0 if absent, and fewer than
    // four numbers give -1.
    const Case cases[] = {
        {u"10,20,300,400", 0, {10, 20, 310, 420}},
        {u"10,20,300,400,1", 1, {10, 20, 310, 420}},
        {u"-5,7,10,10,2", 2, {-5, 7, 5, 17}},
        {u"10,20,300", -1, {}},
        {u"", -1, {}},
        {u"1,2,3,4,5,6", 5, {1, 2, 4, 6}},  // the fifth part takes the rest
    };
    for (const Case& c : cases) {
        Rect r;
        EXPECT_EQ(ParseRect(c.value, r), c.state) << Utf16ToUtf8(c.value);
        // For a failed parse the test asks nothing of the rectangle.
        if (c.state >= 0) {
            EXPECT_EQ(r, c.rect) << Utf16ToUtf8(c.value);
        }
    }
    EXPECT_EQ(FormatRect({765, 180, 990, 645}), u"765,180,225,465");
    // Extreme positions from a file: width and height wrap as the file's numbers do, never overflow.
    Rect far;
    ParseRect(u"2147483647,-2147483648,5,-1", far);
    // The right edge 2147483647 + 5 wraps to -2147483644, and subtracting the left edge wraps back
    // to 5, so the numbers survive being read and written again.
    EXPECT_EQ(far.Width(), 5);
    EXPECT_EQ(far.Height(), -1);
    EXPECT_EQ((Rect{-2147483647 - 1, 0, 2147483647, 0}).Width(), -1);
    EXPECT_EQ(FormatRect(far), u"2147483647,-2147483648,5,-1");
    EXPECT_EQ(FormatRect({0, 0, 10, 10}, 1), u"0,0,10,10,1");
    // State 3 is left out of the text, whereas state 1 above is appended.
    EXPECT_EQ(FormatRect({0, 0, 10, 10}, 3), u"0,0,10,10");
}

TEST(Settings, LookupGetIntAndGetRect) {
    CXArchiveIni ini;
    ini.SetText(
        u"EDITMODE=0\r\nno equals "
        u"here\r\n\r\ngridSize=\r\npos=99,7,1015,740\r\nbad=1,2\r\nname=a=b\r\nlast=x");
    ini.LoadText();
    // The text says EDITMODE, so names are matched without regard to case.
    EXPECT_EQ(ini.GetInt("editMode", 1), 0);
    EXPECT_EQ(ini.GetInt("gridSize", 15), 15);  // empty value: the default
    EXPECT_EQ(ini.GetInt("missing", 7), 7);
    // The first "=" ends the name and later ones belong to the value.
    EXPECT_EQ(ini.Lookup("name", u""), u"a=b");
    EXPECT_EQ(ini.Lookup("last", u""), u"x");
    EXPECT_EQ(ini.Lookup("no equals here", u"-"), u"-");
    Rect r;
    // 99 + 1015 = 1114 and 7 + 740 = 747. The line has no fifth part, so the state is 0.
    EXPECT_EQ(ini.GetRect("pos", r, nullptr), 0);
    EXPECT_EQ(r, (Rect{99, 7, 1114, 747}));
    EXPECT_EQ(ini.GetRect("bad", r, nullptr), -1);
    const Rect def{1, 2, 3, 4};
    // With a default rectangle an unreadable value counts as success and yields the default.
    // Without one, as above, the caller gets -1.
    EXPECT_EQ(ini.GetRect("bad", r, &def), 0);
    EXPECT_EQ(r, def);
}

TEST(Settings, PutWritesNameValueLines) {
    CXArchiveIni ini;
    ini.PutInt("pagCount", 2);
    // Narrow text is taken byte by byte, so the byte E9 becomes the character U+00E9.
    ini.PutText("exportFile", std::string_view("export\xE9"));
    ini.PutText("findOn", u"\u0142");
    ini.PutRect("pos", {99, 7, 1114, 747}, 0);
    // A put appends a line and does not replace an earlier one of the same name. State 0 is not
    // written, state 1 is. Unlike the record stream, the last line ends with a line break too.
    ini.PutRect("pos", {0, 0, 5, 5}, 1);
    EXPECT_EQ(
        ini.text(),
        u"pagCount=2\r\nexportFile=export\u00E9\r\nfindOn=\u0142\r\npos=99,7,1015,740\r\npos=0,0,5,5,1\r\n");
}

// Gives each test an empty folder named after the test, so files from one cannot reach another.
// SetUp clears the folder first, in case a run that broke off left it behind.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lc_store_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    Text PathOf(const std::string& name) const { return Utf8ToUtf16((dir_ / name).string()); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::string bytes;
        ReadWholeFile(PathOf(name), bytes);
        return bytes;
    }
    std::filesystem::path dir_;
};

TEST_F(TextFiles, ReadsMarkedUtf16Utf8AndPlainBytes) {
    const struct {
        std::string bytes;
        const char16_t* text;
    } cases[] = {
        {std::string("\xFF\xFEp\0a\0g\0=\0\x42\x01", 12), u"pag=\u0142"},
        {std::string("\xFF\xFE"
                     "a\0",
                     4),
         u"a"},  // however short
        {std::string("\xFF\xFE", 2), u""},
        {"", u""},
        {"ab", u"ab"},
        {"pag=\xE9", u"pag=\u00E9"},  // not UTF-8: byte by byte
        {"pag=B\xC3\xB6x", u"pag=B\u00F6x"},
        {"\xEF\xBB\xBFpag=B\xC3\xB6x \xF0\x9F\x98\x80", u"pag=B\u00F6x \U0001F600"},
        {"\xC3\xB6", u"\u00F6"},
        {"pag=\xED\xA0\x80", u"pag=\u00ED\u00A0\u0080"},  // an encoded surrogate is no UTF-8
        {"pag=\xC3", u"pag=\u00C3"},                      // nor is a cut sequence
    };
    for (const auto& c : cases) {
        Put("file", c.bytes);
        Text t = u"old";
        EXPECT_TRUE(ReadTextFile(PathOf("file"), t)) << c.bytes;
        EXPECT_EQ(t, c.text) << c.bytes;
    }
    Text t;
    EXPECT_FALSE(ReadTextFile(PathOf("missing"), t));
}

TEST_F(TextFiles, WriteIsMarkedUtf16AndKeepsTheOldFileOnFailure) {
    ASSERT_TRUE(WriteTextFile(PathOf("page01.ini"), u"pag=\u0142"));
    // Two bytes of mark and five characters of two bytes, low byte first: U+0142 is stored as 42
    // 01.
    EXPECT_EQ(Get("page01.ini"), std::string("\xFF\xFE"
                                             "p\0a\0g\0=\0\x42\x01",
                                             12));
    Text back;
    ASSERT_TRUE(ReadTextFile(PathOf("page01.ini"), back));
    EXPECT_EQ(back, u"pag=\u0142");

    // A file that cannot be replaced (its name is a folder) stays, and the result is false.
    std::filesystem::create_directories(dir_ / "busy");
    EXPECT_FALSE(WriteTextFile(PathOf("busy"), u"x"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "busy"));
    EXPECT_FALSE(WriteTextFile(PathOf("no/such/folder/x.ini"), u"x"));
    // No temporary file is left behind.
    int files = 0;
    // The folder "busy" is not a regular file, so page01.ini alone is counted.
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace lc
