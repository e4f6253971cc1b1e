#include "util/text.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

TEST(Text, WidenAndNarrowGoByteByByte) {
    const std::string bytes("a\xE9\xFF", 3);
    const Text wide = Widen(bytes);
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[1], char16_t(0xE9));
    EXPECT_EQ(Narrow(u"a\u0142z"), std::string("a\x42z"));  // low byte only
}

TEST(Text, Utf8RoundTripsIncludingSurrogatePairs) {
    const std::string utf8 = "caf\xC3\xA9 \xF0\x9F\x98\x80";
    const Text wide = Utf8ToUtf16(utf8);
    EXPECT_EQ(wide, u"caf\u00E9 \U0001F600");
    EXPECT_EQ(Utf16ToUtf8(wide), utf8);
}

TEST(Text, MalformedUtf8) {
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xC0\x80"));  // overlong
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_EQ(Utf8ToUtf16("ab\xE2\x82"), u"ab");  // cut off by the end: the text ends there
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFD"
              u"b");
    EXPECT_EQ(Utf16ToUtf8(Text(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
    // Surrogates written as UTF-8 (ED A0 80 is U+D800) are no UTF-8: never half a pair in a name.
    for (const char* surrogate : {"\xED\xA0\x80", "\xED\xBF\xBF"}) EXPECT_FALSE(IsValidUtf8(surrogate));
    EXPECT_EQ(Utf8ToUtf16("a\xED\xA0\x80"
                          "b"),
              u"a\uFFFD\uFFFD\uFFFD"
              u"b");
    EXPECT_EQ(Utf8ToUtf16("\xED\x9F\xBF\xEE\x80\x80"), u"\uD7FF\uE000");  // the neighbours are fine
}

TEST(Text, Utf7AsWindowsWritesIt) {
    struct Case {
        const char* utf7;
        const char16_t* text;
    } cases[] = {
        {"http://caf+AOk-.example/", u"http://caf\u00e9.example/"},
        {"a+-b", u"a+b"},
        {"+ZeVnLIqe-", u"\u65e5\u672c\u8a9e"},
        {"+2D3eAA-x", u"\U0001F600x"},  // a surrogate pair spans the run
        {"+AOk.", u"\u00e9."},          // the run ends at any other character, which stays
        {"+AOkA", u"\u00e9"},           // bits left at the end are dropped
        {"+", u""},
        {"\xe9", u"\u00e9"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf7ToUtf16(c.utf7), c.text) << c.utf7;
}

TEST(Text, FoldsOnlyAToZ) {
    EXPECT_EQ(LowerAZ(u"AbZ\u00C9"), u"abz\u00C9");
    EXPECT_TRUE(EqualsNoCaseAZ(u"PAGCOUNT", u"pagCount"));
    EXPECT_FALSE(EqualsNoCaseAZ(u"\u00C9", u"\u00E9"));
}

TEST(Text, ToIntReadsTheLeadingNumber) {
    struct Case {
        const char16_t* text;
        int value;
    } cases[] = {{u"42", 42}, {u"  -7x", -7}, {u"+3", 3}, {u"", 0}, {u"abc", 0}, {u"12,34", 12}};
    for (const auto& c : cases) EXPECT_EQ(ToInt(c.text), c.value) << Narrow(c.text);
    EXPECT_EQ(FromInt(-15), u"-15");
}

}  // namespace
}  // namespace lc
