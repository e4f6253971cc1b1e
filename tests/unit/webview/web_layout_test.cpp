// Layout of web view documents with a font whose every character is half its size wide.
#include <gtest/gtest.h>

#include "tests/unit/webview/half_width.h"
#include "webview/web_layout_model.h"
#include "webview/web_selection_model.h"

namespace lc {
namespace {

using test::HalfWidth;

struct Laid {
    WebDom dom;
    WebLayout layout;
    const WebDrawItem* Text(TextView text) const {
        for (const WebDrawItem& item : layout.items) {
            if (item.kind == WebDrawItem::kText && item.text == text) return &item;
        }
        return nullptr;
    }
    std::vector<const WebDrawItem*> Fills(std::uint32_t colour) const {
        std::vector<const WebDrawItem*> out;
        for (const WebDrawItem& item : layout.items) {
            if (item.kind == WebDrawItem::kFill && item.colour == colour) out.push_back(&item);
        }
        return out;
    }
};

// Font 12 px: 6 px a character, lines 12 px high unless a line height says otherwise.
Laid Lay(const char16_t* html, int width = 120, int height = 100) {
    Laid laid;
    ParseHtml(html, laid.dom);
    ApplyStyles(laid.dom);
    HalfWidth metrics;
    LayoutWebPage(laid.dom, width, height, metrics, laid.layout);
    return laid;
}

const char16_t* kPlain = u"<style>body { margin: 0 }</style>";

TEST(WebLayout, HugeLengthsAreClampedWhereTheyAreRead) {
    // Lengths near 2^31, past it, and runs of digits beyond any float: each is held within
    // kMaxWebLength (a font within kMaxFontSize) as it is read, so the boxes are whole numbers the
    // layout can add up.
    const std::string nines(60, '9');
    const Text huge = Utf8ToUtf16(nines);
    const Text pages[] = {
        u"<p style='font-size:2000000000px'>x</p>",
        u"<p style='font-size:3000000000%'>x</p>",
        u"<p style='font:2000000000em Tahoma'>x</p>",
        u"<div style='width:2147483647px; padding:2147483000px; border:2147483000px solid red'>x</div>",
        u"<div style='margin:-2147483648px " + huge + u"px'>x</div>",
        u"<div style='width:" + huge + u"%; max-width:" + huge + u"em'><div style='width:" + huge +
            u"%'>x</div></div>",
        u"<p style='line-height:100000000; text-indent:-" + huge + u"px; vertical-align:2147483647px'>x</p>",
        u"<p style='line-height:" + huge + u"px; min-height:" + huge + u"pt'>x</p>",
        u"<table border=2147483647 cellpadding=2147483647 cellspacing=2147483647 width=2147483647>"
        u"<tr><td height=" +
            huge + u">x</td><td>y</td></tr></table>",
    };
    // A few dozen clamped lengths added up.
    constexpr long long kSane = 100LL * kMaxWebLength;
    for (const Text& page : pages) {
        const Laid l = Lay((Text(kPlain) + page).c_str());
        const std::string what = Utf16ToUtf8(page);
        const WebDrawItem* x = l.Text(u"x");
        ASSERT_TRUE(x) << what;
        EXPECT_GE(l.layout.height, -kSane) << what;
        EXPECT_LE(l.layout.height, kSane) << what;
        for (const WebDrawItem& item : l.layout.items) {
            EXPECT_LE(item.rect.left, item.rect.right) << what;
            EXPECT_LE(item.rect.top, item.rect.bottom) << what;
            for (const int v : {item.rect.left, item.rect.top, item.rect.right, item.rect.bottom}) {
                EXPECT_GE(v, -kSane) << what;
                EXPECT_LE(v, kSane) << what;
            }
        }
        for (const WebFont& font : l.layout.fonts) {
            EXPECT_GE(font.size, 1) << what;
            EXPECT_LE(font.size, kMaxFontSize) << what;
        }
    }
    EXPECT_EQ(Lay(u"<p style='font-size:2000000000px'>x</p>").layout.fonts.back().size, kMaxFontSize);
}

TEST(WebLayout, WordsWrapAtTheWidthAndSpacesCollapse) {
    const Laid l = Lay((Text(kPlain) + u"<p style='margin:0'>aaaa  bbbb\n <b>cc</b>cc dddddddddddddddddddddd e</p>").c_str(), 60);
    // "aaaa bbbb" is 54 px, "cccc" joins no more; the long word stands alone on its line.
    const WebDrawItem* first = l.Text(u"aaaa ");
    ASSERT_TRUE(first && l.Text(u"bbbb"));
    EXPECT_EQ(first->rect.left, 0);
    EXPECT_EQ(first->rect.top, 0);
    EXPECT_EQ(l.Text(u"bbbb")->rect.left, 30);
    EXPECT_EQ(l.Text(u"bbbb")->rect.top, 0);
    const WebDrawItem* bold = l.Text(u"cc");
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->rect.top, 12);
    EXPECT_EQ(bold->rect.left, 0);
    // The space that ends a line takes no room on it; a word longer than the line is cut where
    // the line is full.
    std::vector<std::pair<::lc::Text, int>> cut;
    for (const WebDrawItem& item : l.layout.items) {
        if (item.kind == WebDrawItem::kText && item.rect.top >= 24) cut.emplace_back(item.text, item.rect.top);
    }
    const std::vector<std::pair<::lc::Text, int>> expected{
        {u"dddddddddd", 24}, {u"dddddddddd", 36}, {u"dd ", 48}, {u"e", 48}};
    EXPECT_EQ(cut, expected);
    EXPECT_EQ(l.layout.height, 60);
    EXPECT_EQ(l.layout.fonts[size_t(bold->font)].bold, true);
}

TEST(WebLayout, BlocksStackWithCollapsedMarginsPaddingAndBorders) {
    const Laid l = Lay((Text(kPlain) +
                        u"<div style='margin:0 0 10px'>a</div><div style='margin:20px 5px 0; padding:3px; "
                        u"border:2px solid #000001; background:#000002'>b</div><p style='margin:4px 0'>c</p>")
                           .c_str());
    EXPECT_EQ(l.Text(u"a")->rect.top, 0);
    // 12 + max(10, 20) = 32 for the box; text inside border and padding.
    const auto background = l.Fills(0x020000);
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0]->rect.top, 32);
    EXPECT_EQ(background[0]->rect.left, 5);
    EXPECT_EQ(background[0]->rect.right, 115);
    EXPECT_EQ(background[0]->rect.bottom, 32 + 2 + 3 + 12 + 3 + 2);
    EXPECT_EQ(l.Fills(0x010000).size(), 4u);
    EXPECT_EQ(l.Text(u"b")->rect.top, 37);
    EXPECT_EQ(l.Text(u"b")->rect.left, 10);
    EXPECT_EQ(l.Text(u"c")->rect.top, 54 + 4);
}

TEST(WebLayout, AlignmentCentredPagesAndLineHeight) {
    const Laid l = Lay((Text(kPlain) +
                        u"<div style='max-width:60px; margin:0 auto; background:#000003'><p style='margin:0; "
                        u"text-align:center'>ab</p><p style='margin:0; text-align:right; line-height:200%'>cd</p></div>")
                           .c_str());
    const auto page = l.Fills(0x030000);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0]->rect.left, 30);
    EXPECT_EQ(page[0]->rect.right, 90);
    EXPECT_EQ(l.Text(u"ab")->rect.left, 30 + 24);
    EXPECT_EQ(l.Text(u"cd")->rect.left, 90 - 12);
    // A 24 px line puts half the extra 12 px above the text.
    EXPECT_EQ(l.Text(u"cd")->rect.top, 12 + 6);
    EXPECT_EQ(page[0]->rect.bottom, 36);
}

TEST(WebLayout, ListsNumberTheirItemsBesideTheText) {
    const Laid l = Lay((Text(kPlain) + u"<ol style='margin:0;padding-left:30px'><li>one<li>two</ol>"
                                       u"<ul style='margin:0;padding-left:30px'><li>dot</ul>")
                           .c_str());
    const WebDrawItem* one = l.Text(u"1.");
    const WebDrawItem* two = l.Text(u"2.");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->rect.top, l.Text(u"one")->rect.top);
    EXPECT_EQ(two->rect.top, l.Text(u"two")->rect.top);
    EXPECT_LT(one->rect.right, 30);
    ASSERT_TRUE(l.Text(u"\u2022"));
    EXPECT_EQ(l.Text(u"\u2022")->rect.top, 24);
    EXPECT_EQ(l.Text(u"dot")->rect.left, 30);
}

TEST(WebLayout, TablesSizeColumnsToContent) {
    // A full-width table with a fixed, unbroken first column: the rest goes to the second.
    const Laid l = Lay((Text(kPlain) +
                        u"<style>table { border-collapse: collapse; width: 100% } td { border: 1px solid #000004; "
                        u"padding: 0 2px; vertical-align: top } td.k { width: 30px; white-space: nowrap }</style>"
                        u"<table><tr><td class=k>F1 key</td><td>opens the help window</td></tr>"
                        u"<tr><td class=k>x</td><td>y</td></tr></table>")
                           .c_str(),
                       200);
    const WebDrawItem* key = l.Text(u"F1 ");
    const WebDrawItem* text = l.Text(u"opens ");
    ASSERT_TRUE(key && text);
    EXPECT_EQ(key->rect.left, 3);
    // "F1 key" is 36 px, wider than the 30 asked: the column takes 36 + 6 of padding and border.
    EXPECT_EQ(text->rect.left, 42 - 1 + 3);
    EXPECT_EQ(text->rect.top, 1);
    EXPECT_EQ(l.Text(u"y")->rect.top, 1 + 12 + 1);
    const auto borders = l.Fills(0x040000);
    ASSERT_FALSE(borders.empty());
    int right = 0;
    for (const WebDrawItem* b : borders) right = std::max(right, b->rect.right);
    EXPECT_EQ(right, 200);

    // Without a width, a table is as wide as its content; cells share a row's height.
    const Laid narrow = Lay((Text(kPlain) + u"<table style='border-spacing:0'><tr><td style='padding:0'>ab<br>cd</td>"
                                            u"<td style='padding:0'>e</td></tr></table>")
                                .c_str());
    EXPECT_EQ(narrow.Text(u"e")->rect.left, 12);
    EXPECT_EQ(narrow.Text(u"e")->rect.top, 6) << "middle of a 24 px row";
    EXPECT_EQ(narrow.layout.height, 24);
}

TEST(WebLayout, AFullHeightTableCentresItsCell) {
    const Laid l = Lay(u"<style>html, body { height: 100%; } body { margin: 0; background-color: #e2ecfd; "
                       u"overflow: hidden } table.f { width: 100%; height: 100%; border-collapse: collapse; } "
                       u"td.c { text-align: center; vertical-align: middle; padding: 8px }</style>"
                       u"<body oncontextmenu=\"return false\"><table class=f><tr><td class=c>"
                       u"<img src=\"pic.png\" alt=\"L\"><div>Version 1.0</div><img src=missing.png alt=\"Maker\">"
                       u"</td></tr></table></body>",
                       200, 100);
    EXPECT_EQ(l.layout.canvas, 0xfdece2u);
    EXPECT_FALSE(l.layout.scrolls);
    const WebDrawItem* version = l.Text(u"Version ");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->rect.left, 100 - 33);
    const WebDrawItem* picture = nullptr;
    for (const WebDrawItem& item : l.layout.items) {
        if (item.kind == WebDrawItem::kImage) picture = &item;
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->text, u"pic.png");
    EXPECT_EQ(picture->rect.left, 92);
    EXPECT_EQ(picture->rect.right - picture->rect.left, 16);
    // A picture that cannot be had shows its alternative text.
    ASSERT_TRUE(l.Text(u"Maker"));
    // The picture's line is 16 over the baseline and the font's 3 below; with the two text lines and
    // the padding 59 px, centred in 100.
    EXPECT_EQ(picture->rect.top, 20 + 8);
    EXPECT_EQ(l.layout.height, 100);
}

TEST(WebLayout, LinksAndAnchorsAreFound) {
    const Laid l = Lay((Text(kPlain) + u"<p style='margin:0'><a href='#two'>go to two</a></p><p style='margin:0'>x</p>"
                                       u"<a name=two></a><h2 id=h style='margin:0;font-size:12px'>Two</h2>"
                                       u"<a href='https://x/'><img src=pic.png></a>")
                           .c_str(),
                       200);
    ASSERT_GE(l.layout.links.size(), 2u);
    EXPECT_EQ(l.layout.links[0].href, u"#two");
    EXPECT_EQ(l.layout.links[0].rect.left, 0);
    EXPECT_EQ(l.layout.links[0].rect.right, 54);
    EXPECT_EQ(l.layout.links[1].href, u"https://x/");
    EXPECT_EQ(l.layout.links[1].rect.right - l.layout.links[1].rect.left, 16);
    ASSERT_EQ(l.layout.anchors.count(u"two"), 1u);
    EXPECT_EQ(l.layout.anchors.at(u"two"), 24);
    EXPECT_EQ(l.layout.anchors.at(u"h"), 24);
    EXPECT_TRUE(l.layout.scrolls);
}

TEST(WebLayout, InlineBoxesGetTheirBackgroundUnderTheText) {
    const Laid l = Lay((Text(kPlain) + u"<p style='margin:0'>Press <span style='border:1px solid #000005; "
                                       u"padding:0 4px; background:#000006'>F1</span> now</p>")
                           .c_str(),
                       200);
    const auto back = l.Fills(0x060000);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->rect.left, 36);
    EXPECT_EQ(back[0]->rect.right, 36 + 1 + 4 + 12 + 4 + 1);
    EXPECT_EQ(l.Text(u"F1")->rect.left, 36 + 5);
    EXPECT_EQ(l.Text(u" ")->rect.left, 36 + 22);
    EXPECT_EQ(l.Text(u"now")->rect.left, 36 + 22 + 6);
    size_t backIndex = 0, textIndex = 0;
    for (size_t i = 0; i < l.layout.items.size(); ++i) {
        if (&l.layout.items[i] == back[0]) backIndex = i;
        if (&l.layout.items[i] == l.Text(u"F1")) textIndex = i;
    }
    EXPECT_LT(backIndex, textIndex);
}

TEST(WebLayout, TheHelpDocumentsShapeLaysOut) {
    // Nested lists, tables in a centred page, empty documents: nothing is lost or misplaced.
    const Laid empty = Lay(u"");
    EXPECT_EQ(empty.layout.height, 0);
    EXPECT_TRUE(empty.layout.items.empty());
    const Laid l = Lay(u"<body><div id=page style='max-width:300px;margin:0 auto'><h1>Title</h1><ul><li>a<ul><li>b</ul>"
                       u"<li>c</ul><table border=1><tr><th>k<th>v<tr><td>1<td>2</table><p>end</div>",
                       400);
    for (const char16_t* text : {u"Title", u"a", u"b", u"c", u"k", u"v", u"1", u"2", u"end"}) {
        ASSERT_TRUE(l.Text(text)) << Narrow(text);
    }
    EXPECT_LT(l.Text(u"Title")->rect.bottom, l.Text(u"a")->rect.top);
    EXPECT_GT(l.Text(u"b")->rect.left, l.Text(u"a")->rect.left);
    EXPECT_LT(l.Text(u"b")->rect.top, l.Text(u"c")->rect.top);
    EXPECT_EQ(l.Text(u"k")->rect.top, l.Text(u"v")->rect.top);
    EXPECT_LT(l.Text(u"2")->rect.bottom, l.Text(u"end")->rect.top);
    EXPECT_GT(l.layout.height, l.Text(u"end")->rect.bottom);
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// Top-left corners of the text items, in painting order.
std::vector<std::pair<Text, std::pair<int, int>>> Places(const Laid& l) {
    std::vector<std::pair<Text, std::pair<int, int>>> out;
    for (const WebDrawItem& item : l.layout.items) {
        if (item.kind == WebDrawItem::kText) out.push_back({item.text, {item.rect.left, item.rect.top}});
    }
    return out;
}

TEST(WebLayout, JustifiedLinesShareTheRoomLeftAmongTheirSpacesButTheLastLineDoesNot) {
    const Laid l = Lay((Text(kPlain) + u"<p style='margin:0;text-align:justify'>aa bb cc dd ee<br>ff gg hh ii jj kk</p>").c_str(), 60);
    // "aa bb cc" is 48 px on a 60 px line: each of its two spaces grows by 6. The line before the
    // break and the paragraph's last line keep their spaces.
    const std::vector<std::pair<Text, std::pair<int, int>>> expected{
        {u"aa ", {0, 0}}, {u"bb ", {24, 0}}, {u"cc", {48, 0}},   {u"dd ", {0, 12}}, {u"ee", {18, 12}},
        {u"ff ", {0, 24}}, {u"gg ", {24, 24}}, {u"hh", {48, 24}}, {u"ii ", {0, 36}}, {u"jj ", {18, 36}},
        {u"kk", {36, 36}}};
    EXPECT_EQ(Places(l), expected);
    EXPECT_EQ(l.Text(u"cc")->rect.right, 60);
}

TEST(WebLayout, ChineseAndJapaneseTextBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    // Ten characters fit a 60 px line; the full stop holds on to the character before it.
    const Laid l = Lay((Text(kPlain) + u"<p style='margin:0'>ab\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b\u5341\u3002\u4e5d</p>").c_str(), 60);
    std::vector<std::pair<Text, std::pair<int, int>>> expected{{u"ab", {0, 0}}};
    const Text first = u"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b";
    for (size_t i = 0; i < first.size(); ++i) expected.push_back({first.substr(i, 1), {12 + 6 * int(i), 0}});
    expected.push_back({u"\u5341\u3002", {0, 12}});
    expected.push_back({u"\u4e5d", {12, 12}});
    EXPECT_EQ(Places(l), expected);
    // A cell is as narrow as one character.
    EXPECT_FALSE(CanBreakBetween(u'a', u'b'));
    EXPECT_TRUE(CanBreakBetween(u'a', 0x4e00));
    EXPECT_FALSE(CanBreakBetween(0x300c, 0x4e00));  // after an opening bracket
}

// Fonts with a few scripts each: Tahoma the Latin ones, "Hebrew Only" Hebrew, DejaVu Sans Latin,
// Greek and Hebrew; the others the list names are missing.
class FewScripts : public HalfWidth {
public:
    bool HasFace(const Text& face) override {
        return face == u"Tahoma" || face == u"Hebrew Only" || face == u"DejaVu Sans";
    }
    bool HasChar(const WebFont& font, char32_t c) override {
        if (font.face == u"Tahoma") return c < 0x370;
        if (font.face == u"Hebrew Only") return c >= 0x590 && c < 0x600;
        if (font.face == u"DejaVu Sans") return c < 0x600;
        return false;
    }
};

TEST(WebLayout, EachCharacterIsDrawnInTheFirstFontThatHasIt) {
    WebDom dom;
    ParseHtml(u"<body style='margin:0'><p style=\"margin:0;font-family:'No Such Font', Tahoma, 'Hebrew Only'\">"
              u"ab\u03b3\u03b4 \u05d0\u05d1 c\u4e2d</p><p style='margin:0;font-family:Missing'>x</p></body>",
              dom);
    ApplyStyles(dom);
    FewScripts metrics;
    WebLayout layout;
    LayoutWebPage(dom, 300, 100, metrics, layout);
    std::vector<std::pair<Text, Text>> faces;
    for (const WebDrawItem& item : layout.items) {
        if (item.kind == WebDrawItem::kText) faces.emplace_back(item.text, layout.fonts[size_t(item.font)].face);
    }
    // The missing first family is passed over; Greek comes from the fallbacks, Hebrew from the
    // page's own list first; what no font has stays in the page's font. A list of none the
    // system has keeps its first name.
    const std::vector<std::pair<Text, Text>> expected{{u"ab", u"Tahoma"},       {u"\u03b3\u03b4 ", u"DejaVu Sans"},
                                                      {u"\u05d0\u05d1 ", u"Hebrew Only"}, {u"c", u"Tahoma"},
                                                      {u"\u4e2d", u"Tahoma"},
                                                      {u"x", u"Missing"}};
    EXPECT_EQ(faces, expected);
}

TEST(WebLayout, TableCaptionsStandAboveAndCellsSpanRows) {
    const Laid l = Lay((Text(kPlain) +
                        u"<table cellspacing=0 cellpadding=0><caption>Cap</caption>"
                        u"<tr><td rowspan=2>A</td><td>bbbb</td><td rowspan=3>T<br>T<br>T<br>T</td></tr>"
                        u"<tr><td>c</td></tr><tr><td>d</td><td>e</td></tr></table><p style='margin:0'>after</p>")
                           .c_str(), 200);
    // Columns 6 (A, d), 24 (bbbb, c, e) and 6 (T): the caption centred over 36 px, the rows
    // below it; the third row takes what the four lines of T need beyond the first two rows.
    ASSERT_TRUE(l.Text(u"Cap") && l.Text(u"A") && l.Text(u"c") && l.Text(u"d") && l.Text(u"e") && l.Text(u"after"));
    EXPECT_EQ(l.Text(u"Cap")->rect.left, 9);
    EXPECT_EQ(l.Text(u"Cap")->rect.top, 0);
    EXPECT_EQ(l.Text(u"bbbb")->rect.top, 12);
    EXPECT_EQ(l.Text(u"c")->rect.left, 6);
    EXPECT_EQ(l.Text(u"c")->rect.top, 24);
    EXPECT_EQ(l.Text(u"A")->rect.top, 18);  // in the middle of its two rows
    EXPECT_EQ(l.Text(u"d")->rect.left, 0);
    EXPECT_EQ(l.Text(u"e")->rect.left, 6);
    EXPECT_EQ(l.Text(u"e")->rect.top, 42);  // the 24 px left of T's 48, in the middle
    EXPECT_EQ(l.Text(u"after")->rect.top, 60);
}

TEST(WebSelection, ASelectionCopiesItsTextWithLineBreaksBetweenParagraphs) {
    const Laid l = Lay((Text(kPlain) +
                        u"<p style='margin:0'>aa bb cc dd</p><p style='margin:0'>e<br>f</p>"
                        u"<p style='margin:0'>\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b\u4e5d\u5341\u4e00\u4e8c "
                        u"gggggggggggg</p>")
                           .c_str(), 60);
    HalfWidth metrics;
    const WebLayout& layout = l.layout;
    const WebTextPoint start{}, end = WebTextEnd(layout);
    // Lines that broke at a space get it back; lines broken inside a word join as they were.
    EXPECT_EQ(WebSelectedText(layout, start, end),
              u"aa bb cc dd\r\ne\r\nf\r\n\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b\u4e5d\u5341\u4e00\u4e8c "
              u"gggggggggggg");
    struct Case {
        int x1, y1, x2, y2;
        const char16_t* text;
    } cases[] = {
        {7, 5, 40, 5, u"a bb c"},      // inside one line, either way round
        {40, 5, 7, 5, u"a bb c"},
        {25, 3, 5, 14, u"b cc d"},     // across a wrapped line
        {50, 14, 5, 27, u"\r\ne"},     // past a line's end: from its end
        {-5, -5, 100, 3, u"aa bb cc"}, // beyond the text: to the nearest line's ends
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebSelectedText(layout, WebHitText(layout, metrics, c.x1, c.y1), WebHitText(layout, metrics, c.x2, c.y2)),
                  c.text)
            << c.x1 << "," << c.y1;
    }
    // The keyboard: a character at a time across runs, a line down at the same place.
    WebTextPoint p = WebHitText(layout, metrics, 0, 0);
    for (int i = 0; i < 4; ++i) p = WebStepChar(layout, p, 1);
    EXPECT_EQ(WebSelectedText(layout, start, p), u"aa b");
    EXPECT_EQ(WebSelectedText(layout, start, WebStepChar(layout, p, -1)), u"aa ");
    EXPECT_EQ(WebSelectedText(layout, p, WebStepLine(layout, metrics, p, 1)), u"b cc dd");  // a shorter line: its end
    EXPECT_EQ(WebSelectedText(layout, p, WebLineEdge(layout, p, 1)), u"b cc");
    EXPECT_EQ(WebSelectedText(layout, WebLineEdge(layout, p, -1), p), u"aa b");
    // A double click's word: not over a space, over runs of one line, none from a space alone.
    const Laid words = Lay((Text(kPlain) + u"<p style='margin:0'>one t<b>w</b>o three</p>").c_str(), 200);
    for (const auto& [x, word] : std::vector<std::pair<int, const char16_t*>>{{7, u"one"}, {27, u"two"}, {37, u"two"},
                                                                               {50, u"three"}, {200, u"three"}}) {
        WebTextPoint from, to;
        WebWordAt(words.layout, WebHitText(words.layout, metrics, x, 5), from, to);
        EXPECT_EQ(WebSelectedText(words.layout, from, to), word) << x;
    }
    const std::vector<WebRect> rects = WebSelectionRects(layout, metrics, p, WebStepLine(layout, metrics, p, 1));
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].left, 24);
    EXPECT_EQ(rects[2].right, 12);
    EXPECT_EQ(rects[2].top, 12);
}

}  // namespace
}  // namespace lc
