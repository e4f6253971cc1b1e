/*
 * Checks items apart from any tree: what text they give for a kind, how they change under SetText,
 * how they are written to and made from records, and what they would open. An item holds its
 * target or body, while the name and the parameter sit in the node text, split by a TAB, so calls
 * here pass both. OnBind decides the flags that the text calls later take, and several tests pass
 * those flags by hand instead. The record tests run items through CXArchive and MakeItem, and
 * opening ends in a hook that notes the target.
 */
#include "model/item.h"

#include <gtest/gtest.h>

#include <vector>

namespace lc {
namespace {

// The marker text makes a GetText that leaves its output untouched show up as a mismatch, where an
// empty start would look like a correct empty answer.
Text TextOf(const CXObject& item, TextView nodeText, uint16_t flags, int kind) {
    Text out = u"<unset>";
    item.GetText(out, nodeText, flags, kind);
    return out;
}

// OnBind changes the flags in place, so the value passed in lets a test see flags being cleared as
// well as set. The height is needed for the call and then dropped.
uint16_t BoundFlags(const CXObject& item, uint16_t flags = 0) {
    int height = 17;
    item.OnBind(flags, height, 17);
    return flags;
}

TEST(Items, TypeTagsAndIcons) {
    // The first letter sits in the lowest byte: 0x67 is g, 0x72 is r, 0x70 is p, and the top byte
    // stays zero.
    EXPECT_EQ(TAG_GRP, 0x00707267u);
    struct Case {
        std::unique_ptr<CXObject> item;
        uint32_t tag;
        int icon;
    };
    Case cases[] = {
        {std::make_unique<CXObjNull>(), 0, -1},        {std::make_unique<CXObjGroup>(), TAG_GRP, 2},
        {std::make_unique<CXObjText>(), TAG_TXT, 5},   {std::make_unique<CXObjFile>(), TAG_FIL, 3},
        {std::make_unique<CXObjFolder>(), TAG_DIR, 4}, {std::make_unique<CXObjWeb>(), TAG_WEB, 6},
        {std::make_unique<CXObjWindow>(), TAG_WND, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item->TypeTag(), c.tag);
        EXPECT_EQ(c.item->IconIndex(), c.icon);
    }
}

TEST(Items, PercentEncoding) {
    struct Case {
        const char16_t* parameter;
        const char16_t* encoded;
    };
    // Letters, digits, minus, dot and underscore pass unchanged, and the tilde is encoded. Other
    // characters go through UTF-8 first, with one %XX per byte: U+00E9 becomes the bytes C3 A9 and
    // so %C3%A9.
    const Case cases[] = {
        {u"a b&c", u"a%20b%26c"},
        {u"AZaz09-._", u"AZaz09-._"},
        {u"~/?=+%", u"%7E%2F%3F%3D%2B%25"},
        {u"caf\u00E9", u"caf%C3%A9"},
        {u"\u00FF", u"%C3%BF"},
        {u"\u20AC", u"%E2%82%AC"},
        {u"\U0001F600", u"%F0%9F%98%80"},  // a surrogate pair is one code point
        {u"", u""},
        {u"\t\r\n", u"%09%0D%0A"},
    };
    for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.parameter), c.encoded) << Utf16ToUtf8(c.parameter);
    // Built by count, because a literal holding a NUL would be read as an empty string.
    EXPECT_EQ(PercentEncode(Text(1, u'\0')), u"%00");
    EXPECT_EQ(PercentEncode(Text{char16_t(0xD800), u'x'}), u"%EF%BF%BDx");  // a lone surrogate is U+FFFD
    EXPECT_EQ(PercentEncode(Text(5000, u'&')).size(), 15000u);              // no length limit
}

TEST(Items, InternetShortcutTexts) {
    CXObjWeb web(u"find?q=$param$");
    ASSERT_EQ(BoundFlags(web), NF_PARAM);
    struct Case {
        const char16_t* nodeText;
        int kind;
        const char16_t* text;
    };
    // The target encodes the parameter, while the search text inserts it as typed and puts the
    // name on a line before it. A node text without a TAB has an empty parameter, so the
    // placeholder simply vanishes and find?q= is left.
    const Case cases[] = {
        {u"Search\ta b&c", TK_TARGET, u"find?q=a%20b%26c"},
        {u"Search\ta b&c", TK_SEARCH, u"Search\r\nfind?q=a b&c"},
        {u"Search\ta b&c", TK_NAME, u"Search"},
        {u"Search\ta b&c", TK_PARAM, u"a b&c"},
        {u"Search\ta b&c", TK_BODY, u"Search\ta b&c"},
        {u"Search", TK_TARGET, u"find?q="},
        {u"Search", TK_NAME, u"Search"},
        {u"Search", TK_PARAM, u""},
        {u"S\tx\ty", TK_PARAM, u"x\ty"},                     // the first TAB separates
        {u"S\t$param$", TK_SEARCH, u"S\r\nfind?q=$param$"},  // inserted text is not scanned again
        {u"S\t$param$", TK_TARGET, u"find?q=%24param%24"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(web, c.nodeText, NF_PARAM, c.kind), c.text)
            << Utf16ToUtf8(c.nodeText) << " " << c.kind;

    CXObjWeb twice(u"a=$param$&b=$param$");
    EXPECT_EQ(TextOf(twice, u"n\tx y", NF_PARAM, TK_TARGET), u"a=x%20y&b=x%20y");

    CXObjWeb plain(u"https://example.org/");
    EXPECT_EQ(BoundFlags(plain, NF_PARAM), 0);  // binding clears the flag again
    EXPECT_EQ(TextOf(plain, u"Ex", 0, TK_SEARCH), u"Ex\r\nhttps://example.org/");
    EXPECT_EQ(BoundFlags(CXObjWeb(u"$PARAM$")), 0);  // case-sensitive
}

TEST(Items, FileShortcutOpensItsPathLiterally) {
    CXObjFile file(u"C:\\x\\$param$.txt");
    // The path contains the placeholder, yet binding sets no flag: for a file it is part of the
    // name on disk and must reach the shell unchanged.
    EXPECT_EQ(BoundFlags(file), 0);
    Text target;
    ASSERT_TRUE(LaunchTarget(file, u"name\tp", 0, target));
    EXPECT_EQ(target, u"C:\\x\\$param$.txt");
    EXPECT_EQ(TextOf(file, u"name", 0, TK_SEARCH), u"name\r\nC:\\x\\$param$.txt");
}

TEST(Items, RenameKeepsTheParameterAndSettingItAddsTheTab) {
    CXObjWeb web(u"q=$param$");
    Text node = u"Old\tred fox";
    // SetText gets the node text by reference and replaces one side of the TAB, so the parameter
    // outlives a rename.
    web.SetText(u"New", node, NF_PARAM, TK_NAME);
    EXPECT_EQ(node, u"New\tred fox");
    node = u"Search";
    web.SetText(u"p", node, NF_PARAM, TK_PARAM);
    EXPECT_EQ(node, u"Search\tp");
    node = u"Group";
    CXObjGroup group;
    group.SetText(u"Renamed", node, 0, TK_NAME);
    EXPECT_EQ(node, u"Renamed");
    // A group has no body, so this kind must leave the node text as it is.
    group.SetText(u"ignored", node, 0, TK_BODY);
    EXPECT_EQ(node, u"Renamed");
}

TEST(Items, TextNote) {
    CXObjText note(20, u"line one\r\nsecret");
    uint16_t flags = 0;
    int height = 17;
    note.OnBind(flags, height, 17);
    EXPECT_EQ(flags, NF_NOTE);
    // The note's size is added to the row height passed in: 17 + 20 = 37.
    EXPECT_EQ(height, 37);
    EXPECT_EQ(TextOf(note, u"Todo", NF_NOTE, TK_SEARCH), u"Todo");  // the body is not searched
    EXPECT_EQ(TextOf(note, u"Todo", NF_NOTE, TK_BODY), u"line one\r\nsecret");
    EXPECT_EQ(TextOf(note, u"Todo", NF_NOTE, TK_NAME), u"Todo");
    Text node = u"Todo";
    // The body lives in the item, so setting it must not touch the node text, which is the note's
    // name.
    note.SetText(u"new body", node, NF_NOTE, TK_BODY);
    EXPECT_EQ(note.body, u"new body");
    EXPECT_EQ(node, u"Todo");
    Text target;
    EXPECT_FALSE(LaunchTarget(note, u"Todo", NF_NOTE, target));
}

// A size from a damaged or hostile file cannot make a row height overflow.
TEST(Items, ANotesSizeFromARecordIsHeldWithinWhatARowCanBe) {
    // The limit holds in both directions, and text that is no number gives 0. The last value does
    // not fit in 32 bits and still has to end at the limit instead of wrapping round.
    const std::pair<const char16_t*, int> cases[] = {
        {u"20", 20}, {u"0", 0}, {u"-5", -5}, {u"abc", 0}, {u"32767", kMaxNoteSize},
        {u"2099999998", kMaxNoteSize}, {u"-2099999998", -kMaxNoteSize}, {u"99999999999", kMaxNoteSize},
    };
    for (const auto& [value, size] : cases) EXPECT_EQ(NoteSizeOfRecord(value), size) << Utf16ToUtf8(value);
}

TEST(Items, WriteKeysAndItemRecords) {
    struct Case {
        std::unique_ptr<CXObject> item;
        const char16_t* name;
        int level;
        const char16_t* text;
    };
    auto window = std::make_unique<CXObjWindow>();
    window->colour = 0xA8D7B6;
    // The record stores left, top, width and height, so the right and bottom edges become 990 -
    // 765 = 225 and 645 - 180 = 465. The colour is written lowest byte first: 0xA8D7B6 gives
    // b6d7a8.
    window->savedRect = {765, 180, 990, 645};
    // An empty target still gets its line break, which keeps the block present though empty. A
    // window record carries no level, so the 5 given here does not appear in the text.
    Case cases[] = {
        {std::make_unique<CXObjText>(20, u"a\r\nb"), u"Todo", 0, u"txt=0,Todo\r\nsiz=20\r\na\r\nb"},
        {std::make_unique<CXObjGroup>(), u"News, daily", 1, u"grp=1,News, daily"},
        {std::make_unique<CXObjWeb>(u"q=$param$"), u"Search\tv", 0, u"web=0,Search\tv\r\nq=$param$"},
        {std::make_unique<CXObjFile>(u""), u"f", 2, u"fil=2,f\r\n"},
        {std::move(window), u"Links", 5, u"wnd=Links\r\ncol=b6d7a8\r\npos=765,180,225,465"},
    };
    for (const Case& c : cases) {
        CXArchive out;
        out.WriteItem(c.name, *c.item, c.level);
        EXPECT_EQ(out.text(), c.text);
    }
}

TEST(Items, FactoryFillsItemsFromTheRecord) {
    CXArchive a;
    a.SetText(
        u"web=0,w\r\nhttp://x/$param$\r\nfil=0,f\r\nC:\\f.txt\r\ndir=0,d\r\ntxt=0,t\r\nsiz=20\r\nbody\r\n"
        u"grp=0,g\r\nwnd=p\r\ntxt=0,empty");
    a.LoadText();
    struct Expect {
        uint32_t tag;
        const char16_t* target;
        int size;
    };
    // One row per record above, in order. The sixth record is wnd=p, for which MakeItem gives a
    // group. The folder and the last note have no block and come out with empty text, the note
    // also with size 0.
    const Expect expect[] = {{TAG_WEB, u"http://x/$param$", 0},
                             {TAG_FIL, u"C:\\f.txt", 0},
                             {TAG_DIR, u"", 0},
                             {TAG_TXT, u"body", 20},
                             {TAG_GRP, nullptr, 0},
                             {TAG_GRP, nullptr, 0},
                             {TAG_TXT, u"", 0}};
    TypeTag tag;
    int level;
    TextView name;
    for (const Expect& e : expect) {
        ASSERT_TRUE(a.NextItem(tag, level, name));
        // MakeItem reads the block of the record that NextItem has just reached, so it has to run
        // before the next step of the loop.
        const std::unique_ptr<CXObject> item = MakeItem(tag, a);
        EXPECT_EQ(item->TypeTag(), e.tag);
        // The casts pick the fields to compare. Groups are expected to match neither, which is why
        // their rows can hold a null target.
        if (auto* s = dynamic_cast<CXObjShortcut*>(item.get())) {
            EXPECT_EQ(s->target, e.target);
        }
        if (auto* t = dynamic_cast<CXObjText*>(item.get())) {
            EXPECT_EQ(t->body, e.target);
            EXPECT_EQ(t->size, e.size);
        }
    }
    EXPECT_FALSE(a.NextItem(tag, level, name));
    EXPECT_EQ(MakeItem(MakeTag("zzz"), a)->TypeTag(), 0u);  // an unknown tag makes a null item
}

std::vector<Text> g_opened;
void RecordOpen(const Text& target) {
    g_opened.push_back(target);
}

TEST(Items, OpeningGoesThroughTheShellHook) {
    // The list is global and outlives the test, so a repeated run in the same process would
    // otherwise start with old entries.
    g_opened.clear();
    CXObjWeb web(u"https://s.example/?q=$param$");
    EXPECT_TRUE(OpenItem(web, u"S\tred fox", NF_PARAM, RecordOpen));
    EXPECT_TRUE(OpenItem(CXObjFolder(u"C:\\Docs\\"), u"Docs", 0, RecordOpen));
    // A group has no target: the call reports false and the hook is not reached, which leaves two
    // entries in the list.
    EXPECT_FALSE(OpenItem(CXObjGroup(), u"G", 0, RecordOpen));
    EXPECT_EQ(g_opened, (std::vector<Text>{u"https://s.example/?q=red%20fox", u"C:\\Docs\\"}));
}

TEST(Items, CleanNameTurnsLineBreaksAndTabsIntoSpaces) {
    struct Case {
        const char16_t* name;
        bool keepFirstTab;
        const char16_t* clean;
    };
    // A CR LF pair counts as one break and gives one space, while two separate breaks give two.
    // Keeping the first TAB preserves the split between name and parameter; later TABs still turn
    // into spaces.
    const Case cases[] = {
        {u"a\r\nb", false, u"a b"},    {u"a\rb\nc", false, u"a b c"}, {u"a\tb", false, u"a b"},
        {u"a\tb\tc", true, u"a\tb c"}, {u"\n\n", false, u"  "},       {u"plain", true, u"plain"},
        {u"a\r\n\tb", true, u"a \tb"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanName(c.name, c.keepFirstTab), c.clean) << Utf16ToUtf8(c.name);
}

}  // namespace
}  // namespace lc
