#include "exchange/html_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/html_entities.h"

namespace lc {
namespace {

// Records what the tokenizer reports, one line per call.
class Recorder : public CXHTMLParser {
public:
    std::vector<std::string> events;

protected:
    void OnComment(TextView text) override { events.push_back("comment[" + Utf16ToUtf8(text) + "]"); }
    void OnText(TextView text) override { events.push_back("text[" + Utf16ToUtf8(text) + "]"); }
    void OnTag(TextView name, int count, const HtmlAttribute* attributes) override {
        std::string e = "tag[" + Utf16ToUtf8(name);
        for (int i = 0; i < count; ++i)
            e += " " + Utf16ToUtf8(attributes[i].name) + "=" + Utf16ToUtf8(attributes[i].value);
        events.push_back(e + "]");
    }
};

std::vector<std::string> Tokens(const std::string& html) {
    Recorder r;
    r.LoadText(Utf8ToUtf16(html));
    r.Parse();
    return r.events;
}

using Events = std::vector<std::string>;

TEST(HtmlTokenizer, TagsTextsAndAttributes) {
    struct Case {
        const char* html;
        Events events;
    } cases[] = {
        {"<DT><A HREF=\"http://a/\" ADD_DATE='1'>Tom &amp; Jerry</A>",
         {"tag[DT]", "tag[A HREF=http://a/ ADD_DATE=1]", "text[Tom &amp; Jerry]", "tag[/A]"}},
        // Leading white space is skipped, trailing white space stays in the run.
        {"  \r\n <p>  two words \n</p>", {"tag[p]", "text[two words \n]", "tag[/p]"}},
        {"<a x y=1 z = v>", {"tag[a x= y=1 z=v]"}},
        // "=" right before ">" drops that attribute; a quoted name is a name.
        {"<a href=>t", {"tag[a]", "text[t]"}},
        {"<a \"q n\"=v>", {"tag[a q n=v]"}},
        // Empty tags, processing instructions and stray "<" are dropped.
        {"<><?xml version=\"1.0\"?>< b>c", {"text[c]"}},
        // A tag cut off by the end of the document is dropped; so are cut-off values.
        {"x<a href=\"http", {"text[x]"}},
        {"<a href=abc", {}},
        // A document type declaration reaches OnTag with its keyword as the name.
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1>", {"tag[!DOCTYPE NETSCAPE-Bookmark-file-1=]"}},
        // Characters that cannot start a name are names of their own, so the reader always moves on.
        {"<a / @ =x>y", {"tag[a /= @=x]", "text[y]"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.html), c.events) << c.html;
}

TEST(HtmlTokenizer, Comments) {
    struct Case {
        const char* html;
        Events events;
    } cases[] = {
        {"<!-- a > b -->x", {"comment[ a > b ]", "text[x]"}},
        {"<!-- no end > after", {"comment[ no end ]", "text[after]"}},
        {"<!-- runs to the end", {"comment[ runs to the end]"}},
        {"<!---->x", {"comment[]", "text[x]"}},
        // A declaration word that reaches the end stops the reader.
        {"a<!--", {"text[a]"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tokens(c.html), c.events) << c.html;
}

TEST(HtmlTokenizer, KeepsOnlyTheFirstHundredAttributes) {
    std::string html = "<a";
    for (int i = 0; i < 150; ++i) html += " n" + std::to_string(i) + "=" + std::to_string(i);
    html += ">";
    const Events events = Tokens(html);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].find(" n99=99]"), std::string::npos);
    EXPECT_EQ(events[0].find("n100"), std::string::npos);
}

TEST(HtmlTokenizer, ManyUnclosedCommentsStayLinear) {
    // Each comment ends at its ">": the search for "-->" must not rescan the rest every time.
    std::string html;
    for (int i = 0; i < 200000; ++i) html += "<!--c>";
    Recorder r;
    r.LoadText(Widen(html));
    r.Parse();
    EXPECT_EQ(r.events.size(), 200000u);
}

TEST(HtmlDecoding, ByteOrderMarksAndUtf8) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        Text text;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "Caf\xC3\xA9",
         u"Café"},
        // Without a mark, valid UTF-8 is UTF-8 (Firefox writes it so)...
        {"Caf\xC3\xA9 ok", u"Café ok"},
        // ...and anything else is one character per byte.
        {"Caf\xE9 ok", u"Caf\u00E9 ok"},
        {"\xFF\xFE"
         "C\0a\0f\0\xE9\0"s,
         u"Café"},
        {"\xEF\xBB\xBF"
         "x\xF0\x9F\x98\x80y",
         u"x\U0001F600y"},
        // After the mark stray bytes stand for themselves and a cut-off sequence ends the text.
        {"\xEF\xBB\xBF"
         "a\x80"
         "b\xE2\x82",
         u"a\u0080b"},
        {"ab", u"ab"},
        {"a\xE9", u"a\u00E9"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeHtmlFile(c.bytes), c.text) << c.bytes;
}

TEST(HtmlEntities, TheWholeTableIsFound) {
    // Names from both ends of the sorted table and between; case matters.
    const struct {
        const char16_t* name;
        char32_t first, second;
    } known[] = {
        {u"AElig", 0xC6, 0},     {u"AMP", u'&', 0},
        {u"amp", u'&', 0},       {u"zwnj", 0x200C, 0},
        {u"zwj", 0x200D, 0},     {u"nbsp", 0xA0, 0},
        {u"Zopf", 0x2124, 0},    {u"zopf", 0x1D56B, 0},
        {u"nvlt", u'<', 0x20D2}, {u"ThickSpace", 0x205F, 0x200A},
        {u"lang", 0x27E8, 0},    {u"CounterClockwiseContourIntegral", 0x2233, 0},
    };
    for (const auto& k : known) {
        char32_t first = 0, second = 0;
        EXPECT_TRUE(LookupNamedReference(k.name, first, second)) << Utf16ToUtf8(k.name);
        EXPECT_EQ(first, k.first) << Utf16ToUtf8(k.name);
        EXPECT_EQ(second, k.second) << Utf16ToUtf8(k.name);
    }
    for (const char16_t* unknown : {u"", u"Amp", u"ampx", u"am", u"AEli", u"zwnjx", u"\u00E9", u"amp;"}) {
        char32_t first = 0, second = 0;
        EXPECT_FALSE(LookupNamedReference(unknown, first, second)) << Utf16ToUtf8(unknown);
    }
}

}  // namespace
}  // namespace lc
