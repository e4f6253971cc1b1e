// Reading the documents the web view shows: MHTML, pictures, the tree and its styles.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "webview/mhtml_model.h"
#include "webview/png_model.h"
#include "webview/web_css_properties_model.h"
#include "webview/web_page_model.h"

namespace lc {
namespace {

// Binary mode keeps line ends and picture bytes as they are. A file that cannot be opened gives an
// empty string, which ReadMhtml refuses, so the caller's assertion catches it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Mhtml, TransferEncodings) {
    // An equals sign before a line end, CR LF or a bare LF, joins the two lines and leaves nothing
    // behind. The literal space and the =20 after it both count, hence two spaces.
    EXPECT_EQ(DecodeQuotedPrintable("a=3Db=\r\nc =20d=\nend"), "a=bc  dend");
    // Hex digits are read in either case, and the result is raw bytes: the charset is applied
    // later.
    EXPECT_EQ(DecodeQuotedPrintable("=E9t=e9"), "\xE9t\xE9");
    // The equals sign at the very end is taken as a line join with nothing after it, so it is
    // dropped, unlike the one before the percent sign.
    EXPECT_EQ(DecodeQuotedPrintable("50=% off="), "50=% off");  // not an escape: kept
    // Line breaks inside the data are skipped, so a group of four characters may span them.
    EXPECT_EQ(DecodeBase64("aGVs\r\nbG8="), "hello");
    // Padding may be missing: 15 characters carry 90 bits, which make 11 bytes with 2 bits left
    // over.
    EXPECT_EQ(DecodeBase64("aGVsbG8gd29ybGQ"), "hello world");
    EXPECT_EQ(DecodeBase64(""), "");
}

TEST(Mhtml, ReadsThePageAndItsParts) {
    // The boundary itself begins with two dashes, so the lines between parts have four. Its
    // parameter sits on a folded header line, which has to be joined to Content-Type before it can
    // be found. The text before the first boundary and after the closing one belongs to no part.
    const std::string file =
        "From: <x>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n\ttype=\"text/html\";\r\n"
        "\tboundary=\"--b1\"\r\n\r\npreamble\r\n"
        "----b1\r\nContent-Type: text/html; charset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: quoted-printable\r\n"
        "Content-Location: https://h/help/index.html\r\n\r\n<p class=3D\"x\">caf=E9 lo=\r\nng</p>\r\n"
        "----b1\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
        "Content-Location: https://h/help/img/a.png\r\n\r\naGVsbG8=\r\n"
        "----b1\r\nContent-Type: image/gif\r\nContent-ID: <pic1@x>\r\n\r\nraw\r\n----b1--\r\nafter\r\n";
    MhtmlDocument doc;
    ASSERT_TRUE(ReadMhtml(file, doc));
    // Shows three steps in their order: the transfer encoding is undone first (=3D, =E9 and the
    // joined "long"), then byte E9 is read as iso-8859-1, and the line end before the next
    // boundary is left out of the page.
    EXPECT_EQ(doc.html, u"<p class=\"x\">caf\u00e9 long</p>");
    EXPECT_EQ(doc.location, u"https://h/help/index.html");
    ASSERT_EQ(doc.parts.count(u"https://h/help/img/a.png"), 1u);
    EXPECT_EQ(doc.parts[u"https://h/help/img/a.png"], "hello");
    // A part without a location is kept under its Content-ID, with the angle brackets removed and
    // "cid:" put in front, the form in which a page refers to it. No transfer encoding means the
    // bytes are taken as they are.
    EXPECT_EQ(doc.parts[u"cid:pic1@x"], "raw");

    // A base64 page, and a message that is the page itself.
    MhtmlDocument b64;
    // This message has bare LF line ends and an unquoted boundary, which are read like the CR LF
    // and quoted forms above.
    ASSERT_TRUE(ReadMhtml("Content-Type: multipart/related; boundary=q\n\n--q\nContent-Type: text/html\n"
                          "Content-Transfer-Encoding: base64\n\nPGgxPkhpPC9oMT4=\n--q--\n",
                          b64));
    EXPECT_EQ(b64.html, u"<h1>Hi</h1>");
    MhtmlDocument single;
    ASSERT_TRUE(ReadMhtml("Content-Type: text/html\n\n<b>x</b>", single));
    EXPECT_EQ(single.html, u"<b>x</b>");

    // In turn: nothing at all, no headers, a multipart message that names no boundary, and one
    // that is well formed but holds just a picture, so there is no page to show.
    for (const char* bad : {"", "<html>no headers</html>", "Content-Type: multipart/related\n\n--x\n",
                            "Content-Type: multipart/related; boundary=z\n\n--z\nContent-Type: image/png\n\nab\n--z--"}) {
        MhtmlDocument none;
        EXPECT_FALSE(ReadMhtml(bad, none)) << bad;
    }
}

TEST(Mhtml, AddressesReadAgainstThePage) {
    struct Case {
        const char16_t *base, *address, *expected;
    };
    // A relative address replaces what follows the last slash or backslash of the base, and one
    // starting with a slash replaces the whole path after the host. An address with its own scheme
    // or drive letter ignores the base, and an empty base leaves the address as it is.
    const Case cases[] = {
        {u"https://h/help/index.html", u"img/a.png", u"https://h/help/img/a.png"},
        {u"https://h/help/index.html", u"/top.png", u"https://h/top.png"},
        {u"https://h/help/index.html", u"https://o/x.png", u"https://o/x.png"},
        {u"https://h/help/index.html", u"cid:p1", u"cid:p1"},
        {u"C:\\app\\help.mht", u"pic.png", u"C:\\app\\pic.png"},
        {u"", u"pic.png", u"pic.png"},
        {u"https://h/a.html", u"C:\\x.png", u"C:\\x.png"},
    };
    // The number printed on failure is the row's index in the table, found from its address.
    for (const Case& c : cases) EXPECT_EQ(ResolveAddress(c.base, c.address), c.expected) << int(&c - cases);
}

// A PNG with the given colour type and depth, every row under its own filter.
std::string MakePng(int width, int height, int type, int depth, const std::vector<unsigned char>& rows,
                    const std::string& extraChunks = std::string()) {
    // PNG stores its numbers with the highest byte first, so the bytes are written by shifting and
    // do not depend on the machine's own order.
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // A chunk is length, name, body and checksum. The length counts the body alone, while the
    // checksum covers name and body, so crc32 starts 4 bytes in, past the length.
    auto chunk = [&](const char* name, const std::string& body) {
        std::string c = be32(std::uint32_t(body.size())) + name + body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.data() + 4), uInt(c.size() - 4));
        return c + be32(std::uint32_t(crc));
    };
    std::string ihdr = be32(std::uint32_t(width)) + be32(std::uint32_t(height));
    // The three zeros are the compression method, the filter method and "not interlaced".
    ihdr += {char(depth), char(type), 0, 0, 0};
    // compressBound gives the largest size the packed rows can take. compress reads size as the
    // room it has and writes back the length it used, to which the string is then cut; otherwise
    // the chunk would end in stray zeros.
    uLongf size = compressBound(uLong(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, rows.data(), uLong(rows.size()));
    packed.resize(size);
    // The extra chunks go between header and data because a palette and its transparency must come
    // before the pixels that use them.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + extraChunks + chunk("IDAT", packed) +
           chunk("IEND", "");
}

TEST(Png, DecodesFiltersAndColourTypes) {
    // 2x5 RGB: rows under filters none, sub, up, average, Paeth, all meaning the same two pixels.
    const unsigned char p0[3] = {10, 20, 30}, p1[3] = {50, 70, 90};
    std::vector<unsigned char> rows;
    // Adds one row of 7 bytes: the filter number, then two pixels of 3 bytes. What is passed is
    // the filtered difference, not the colour, except under filter 0.
    auto raw = [&](int filter, const unsigned char* a, const unsigned char* b) {
        rows.push_back((unsigned char)filter);
        rows.insert(rows.end(), a, a + 3);
        rows.insert(rows.end(), b, b + 3);
    };
    raw(0, p0, p1);
    const unsigned char sub1[3] = {40, 50, 60};
    raw(1, p0, sub1);                              // right pixel minus left
    const unsigned char zero[3] = {0, 0, 0};
    raw(2, zero, zero);                            // same as the row above
    // The first pixel has nothing to its left, which counts as 0, so the average is half of the
    // pixel above: for red, 10 - (0 + 10) / 2 = 5.
    const unsigned char avg0[3] = {5, 10, 15};     // p0 - p0/2
    // Here the left neighbour is p0 and the one above is p1: for red, 50 - (10 + 50) / 2 = 20.
    // Each channel is reckoned on its own.
    const unsigned char avg1[3] = {20, 25, 30};    // p1 - (p0 + p1)/2
    raw(3, avg0, avg1);
    // Paeth estimates left + above - upper left and takes the neighbour nearest to that. For the
    // second pixel's red this is 10 + 50 - 10 = 50, exactly the one above, so a difference of zero
    // repeats it.
    raw(4, zero, zero);                            // Paeth picks the pixel above
    RgbaImage image;
    ASSERT_TRUE(DecodePng(MakePng(2, 5, 2, 8, rows), image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 5);
    for (int y = 0; y < 5; ++y) {
        // Pixels are 0xAARRGGBB: 10, 20, 30 become 0A, 14, 1E, and an image without alpha gets FF.
        // Styles below hold their colours the other way round, with blue highest.
        EXPECT_EQ(image.pixels[size_t(y * 2)], 0xFF0A141Eu) << y;
        EXPECT_EQ(image.pixels[size_t(y * 2 + 1)], 0xFF32465Au) << y;
    }

    // A 2-bit palette with transparency, and grey with alpha.
    std::string plte = "\x00\x00\x00\xff\x00\x00\x00\xff\x00";
    plte.resize(9);
    plte[0] = plte[1] = plte[2] = 0;
    // Writes the length into the last of its four bytes alone, so it serves bodies under 256
    // bytes; the two made here have 9 and 1.
    auto chunk = [](const char* name, const std::string& body) {
        std::string c{char(0), char(0), char(0), char(body.size())};
        c += name;
        c += body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(c.data() + 4), uInt(c.size() - 4));
        return c + std::string{char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    };
    // The palette is black, red and green. The transparency list has one entry, making index 0
    // clear; indexes beyond its end stay opaque. Both strings are given their length because they
    // contain zero bytes.
    const std::string palette = chunk("PLTE", std::string("\0\0\0\xff\0\0\0\xff\0", 9)) + chunk("tRNS", std::string("\0", 1));
    RgbaImage indexed;
    // The row is filter 0 and then 0x18, in bits 00 01 10 00: three 2-bit indexes from the high
    // end, and two unused bits that fill the byte.
    ASSERT_TRUE(DecodePng(MakePng(3, 1, 3, 2, {0, 0x18}, palette), indexed));  // indices 0, 1, 2
    EXPECT_EQ(indexed.pixels[0], 0x00000000u);
    EXPECT_EQ(indexed.pixels[1], 0xFFFF0000u);
    EXPECT_EQ(indexed.pixels[2], 0xFF00FF00u);
    RgbaImage grey;
    ASSERT_TRUE(DecodePng(MakePng(1, 1, 4, 8, {0, 0x80, 0x40}), grey));
    // The grey value is repeated in the three colour channels and alpha goes on top. The colour is
    // not multiplied by alpha: that would give 20 instead of 80.
    EXPECT_EQ(grey.pixels[0], 0x40808080u);

    // Damaged files fail instead of showing garbage.
    const std::string good = MakePng(2, 5, 2, 8, rows);
    // In turn: the 12-byte end chunk missing, a cut inside the data chunk's header, another
    // format, a last row 3 bytes short, filter 7 where 0 to 4 exist, and a width whose single row
    // needs 300,001 bytes but has one.
    for (const std::string& bad : {good.substr(0, good.size() - 12), good.substr(0, 40), std::string("GIF89a"),
                                   MakePng(2, 5, 2, 8, std::vector<unsigned char>(rows.begin(), rows.end() - 3)),
                                   MakePng(1, 1, 2, 8, {7, 1, 2, 3}), MakePng(100000, 1, 2, 8, {0})}) {
        RgbaImage none;
        EXPECT_FALSE(DecodePng(bad, none));
        // A failed decode must leave no half-filled picture behind for a caller to draw.
        EXPECT_TRUE(none.pixels.empty());
    }
}

TEST(Png, TheHelpDocumentsPicturesAllDecode) {
    MhtmlDocument doc;
    const std::string data = LC_TEST_DATA;
    // The test data lies below a "tests" directory; cutting the path at the last one gives the
    // root under which the program's resources are found.
    const std::string root = data.substr(0, data.rfind("/tests/"));
    ASSERT_TRUE(ReadMhtml(ReadFile(root + "/resources/pack/help.mht"), doc));
    EXPECT_NE(doc.html.find(u"<h1>Linkcellar User Manual</h1>"), Text::npos);
    // Without a least number of parts, the loop below would pass on a document whose pictures had
    // all been lost.
    ASSERT_GE(doc.parts.size(), 10u);
    for (const auto& [location, bytes] : doc.parts) {
        RgbaImage image;
        EXPECT_TRUE(DecodePng(bytes, image)) << Narrow(location);
        EXPECT_EQ(image.width, 16) << Narrow(location);
    }
}

// Indexes count text nodes as well as elements, and one past the end gives null. The tests use the
// result at once, so a change to a test's HTML needs its indexes changed too.
const WebNode* Child(const WebNode& node, size_t i) {
    return i < node.children.size() ? node.children[i].get() : nullptr;
}

// The tags of a tree as one line: "p(b)div" for <p><b/></p><div/>, texts as their characters.
Text Shape(const WebNode& node) {
    // Texts are written one by one in quotes, so two neighbouring text nodes show as 'x''y' and a
    // split text can be told from a whole one. An element without children gets no brackets.
    Text out;
    for (const auto& child : node.children) {
        if (child->IsText()) {
            out += u"'" + child->text + u"'";
            continue;
        }
        out += child->tag;
        if (!child->children.empty()) out += u"(" + Shape(*child) + u")";
    }
    return out;
}

TEST(WebDocument, TreeMendsWhatBrowsersMend) {
    struct Case {
        const char16_t *html, *shape;
    };
    // A block ends an open paragraph, and a new item, cell or row ends the one before it. A stray
    // end tag or a second body tag is ignored but still splits the text around it. Style and
    // script leave no node. No missing html, body or tbody is added, and an unknown entity stays
    // as written.
    const Case cases[] = {
        {u"<p>a<div>b</div>", u"p('a')div('b')"},
        {u"<ul><li>a<li>b</ul>", u"ul(li('a')li('b'))"},
        {u"<table><tr><td>1<td>2<tr><td>3</table>", u"table(tr(td('1')td('2'))tr(td('3')))"},
        {u"<b>x</i>y</b>", u"b('x''y')"},
        {u"a<br/>b<img src=x>", u"'a'br'b'img"},
        {u"<style>p{}</style><script>if (a<b) x();</script><p>t", u"p('t')"},
        {u"<body><p>x<body>y", u"body(p('x''y'))"},
        {u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html><p>x</html>", u"html(p('x'))"},
        {u"&lt;&amp;&#65;&#x42;&nbsp;&bogus;&middot;", u"'<&AB\u00a0&bogus;\u00b7'"},
    };
    for (const Case& c : cases) {
        WebDom dom;
        ParseHtml(c.html, dom);
        EXPECT_EQ(Shape(*dom.root), c.shape) << Narrow(c.html);
    }
    WebDom dom;
    ParseHtml(u"<style>a { color: red }</style><a href=\"x?a=1&amp;b=2\">l</a>", dom);
    // The style element's text is gathered here for ApplyStyles and leaves no node, which is why
    // the link is child 0 of the root.
    EXPECT_EQ(dom.css, u"a { color: red }");
    // Entities are decoded in attribute values too, or the address would keep a literal "&amp;".
    EXPECT_EQ(*Child(*dom.root, 0)->Attribute(u"href"), u"x?a=1&b=2");
}

TEST(WebDocument, DeepNestingStaysFlatEnoughToWalk) {
    Text html;
    // Opens 20,000 elements and closes none of them.
    for (int i = 0; i < 5000; ++i) html += u"<div><table><tr><td>";
    html += u"x";
    WebDom dom;
    ParseHtml(html, dom);
    ApplyStyles(dom);
    int depth = 0;
    // Follows the last child down from the root, one step a level. The bound means the parser has
    // to stop nesting at some depth, which keeps functions that call themselves for each level,
    // like Shape above, from running out of stack.
    for (const WebNode* n = dom.root.get(); !n->children.empty(); n = n->children.back().get()) ++depth;
    EXPECT_LE(depth, 130);
}

TEST(WebDocument, StylesCascadeByWeightThenOrder) {
    WebDom dom;
    // One sheet sets the same colour at rising weight: tag, class, tag with class, id, and last
    // the inline style. The values differ in each rule, so the colour found names the rule that
    // won.
    ParseHtml(u"<style>/* c */ p { color: #010101; margin: 1px 2px } .k { color: #020202 } p.k { color: #030303 }"
              u" #i { color: #040404 } div p { font-size: 20px } a:hover { color: #050505 }"
              u" td.x, th { padding: 3px 4px 5px; font-weight: bold } @media print { p { color: #060606 } }"
              u" .b { border: 1px solid #7c9fc1; border-bottom-width: 2px; background: #fffff5 }"
              u" .w { white-space: nowrap; width: 150px; max-width: 50%; margin: 0 auto; line-height: 150% }</style>"
              u"<p>plain<p class=k>k<div><p class=\"k z\" id=i style=\"color:#070707 !important\">all</div>"
              u"<p id=i class=k>id<a href=#>link</a><table><tr><td class=x>c<th>h</table><div class=b>b</div>"
              u"<div class=w>w</div><h1>H</h1><p style=\"font: italic 9pt 'Courier New', monospace\">f",
              dom);
    ApplyStyles(dom);
    const WebNode& root = *dom.root;
    // The print rule comes later with the same weight and would give 0x060606, so this also shows
    // that its block is skipped.
    EXPECT_EQ(Child(root, 0)->style.color, 0x010101u);
    EXPECT_EQ(Child(root, 0)->style.margin[kRight].value, 2);
    // The class rule and the tag rule match as well, but a tag with a class outweighs either.
    EXPECT_EQ(Child(root, 1)->style.color, 0x030303u);
    const WebNode& inner = *Child(*Child(root, 2), 0);
    // The inline declaration outweighs the id rule, which matches this paragraph too.
    EXPECT_EQ(inner.style.color, 0x070707u);
    // "div p" needs an ancestor: of the paragraphs here, this is the one inside a div.
    EXPECT_EQ(inner.style.fontSize, 20);
    const WebNode& byId = *Child(root, 3);
    EXPECT_EQ(byId.style.color, 0x040404u);
    // The link has its own built-in colour and so does not take 0x040404 from its paragraph. Blue
    // is the high byte.
    EXPECT_EQ(Child(byId, 1)->style.color, 0xee0000u) << "a:hover never applies";
    EXPECT_TRUE(Child(byId, 1)->style.underline);
    // The table is child 4 of the root and not part of the paragraph before it, because its start
    // tag ended that paragraph.
    const WebNode& row = *Child(*Child(root, 4), 0);
    // Three values mean top, both sides, bottom: 3, 4 and 5, so the left side takes the second.
    EXPECT_EQ(Child(row, 0)->style.padding[kBottom], 5);
    EXPECT_EQ(Child(row, 0)->style.padding[kLeft], 4);
    EXPECT_TRUE(Child(row, 0)->style.bold);
    EXPECT_TRUE(Child(row, 1)->style.bold);
    const WebStyle& boxed = Child(root, 5)->style;
    EXPECT_EQ(boxed.border[kTop], 1);
    // The width for one side comes after the shorthand in the same rule and replaces its 1 px
    // there alone.
    EXPECT_EQ(boxed.border[kBottom], 2);
    EXPECT_EQ(boxed.borderColor[kLeft], 0xc19f7cu);
    EXPECT_TRUE(boxed.hasBackground);
    const WebStyle& w = Child(root, 6)->style;
    EXPECT_TRUE(w.nowrap);
    // A pixel length ignores the 400 passed in, while the percentage on the next line is taken of
    // it: 50% gives 200.
    EXPECT_EQ(w.width.Resolve(400), 150);
    EXPECT_EQ(w.maxWidth.Resolve(400), 200);
    // "auto" is kept as a unit of its own, as its size is not known before layout.
    EXPECT_EQ(w.margin[kLeft].unit, WebLength::kAuto);
    EXPECT_FLOAT_EQ(w.lineFactor, 1.5f);
    // Child 0 is the text node itself; texts carry a style too, taken from the element around
    // them.
    EXPECT_EQ(Child(*Child(root, 6), 0)->style.lineFactor, 1.5f) << "inherited";
    // Nothing in the sheet sizes headings: this is the built-in style, twice the 12 px default.
    EXPECT_EQ(Child(root, 7)->style.fontSize, 24);
    EXPECT_TRUE(Child(root, 7)->style.bold);
    const WebStyle& font = Child(root, 8)->style;
    EXPECT_TRUE(font.italic);
    // Points are turned into pixels at 96 to the inch: 9 * 96 / 72 = 12.
    EXPECT_EQ(font.fontSize, 12);
    EXPECT_EQ(font.face, u"Courier New");
}

TEST(WebDocument, FractionsOfLengthsAreKept) {
    WebDom dom;
    ParseHtml(u"<p style='font-size: 1.5em; line-height: 1.25; margin-top: 0.5em; padding-left: 7.6px'>x"
              u"<p style='width: 12.5%; text-indent: 2.5px; margin-left: 7pt'>y",
              dom);
    ApplyStyles(dom);
    const WebStyle& first = Child(*dom.root, 0)->style;
    EXPECT_FLOAT_EQ(first.lineFactor, 1.25f);
    // 1.5 times the 12 px default. Cutting the number at its point would leave 12.
    EXPECT_EQ(first.fontSize, 18);
    // An em in other properties is measured in the element's own font, so the font size has to be
    // settled before the margin is worked out.
    EXPECT_EQ(first.margin[kTop].Resolve(0), 9) << "half of the new 18 px font";
    EXPECT_EQ(first.padding[kLeft], 8);
    const WebStyle& second = Child(*dom.root, 1)->style;
    EXPECT_EQ(second.width.Resolve(400), 50);
    // Lengths are rounded to whole pixels, a half going up here: 2.5 gives 3, while 7pt on the
    // next line is 9.33 and gives 9.
    EXPECT_EQ(second.textIndent, 3);
    EXPECT_EQ(second.margin[kLeft].Resolve(0), 9);
}

// Every property the view reads, each into its field, and reaching a child exactly when the
// property table says it is inherited.
TEST(WebDocument, EachPropertySetsItsFieldAndIsInheritedAsItsTableRowSays) {
    struct Case {
        const char16_t* property;
        const char16_t* declarations;  // on a div with a span inside
        // The check is run on the div and again on the span, so it must fail for an element with
        // default style. A check that held by default would make a property look inherited when it
        // is not.
        bool (*holds)(const WebStyle& s);
    };
    // Colours are held as 0xBBGGRR, so #123456 reads back as 0x563412. Relative sizes start from
    // the 12 px default: 150% is 18 and 2em is 24. Where a row has several declarations, the later
    // one acts on what the earlier one set: "transparent" clears the background flag but leaves
    // the colour red.
    static const Case cases[] = {
        {u"color", u"color: #123456", [](const WebStyle& s) { return s.color == 0x563412u; }},
        {u"background-color", u"background-color: #010203",
         [](const WebStyle& s) { return s.hasBackground && s.background == 0x030201u; }},
        {u"background", u"background: url(x.png) #0a0b0c",
         [](const WebStyle& s) { return s.hasBackground && s.background == 0x0c0b0au; }},
        {u"background", u"background: red; background: transparent",
         [](const WebStyle& s) { return !s.hasBackground && s.background == 0xffu; }},
        {u"font-size", u"font-size: x-large", [](const WebStyle& s) { return s.fontSize == 24; }},
        {u"font-size", u"font-size: 150%", [](const WebStyle& s) { return s.fontSize == 18; }},
        {u"font-size", u"font-size: 2em", [](const WebStyle& s) { return s.fontSize == 24; }},
        {u"font-size", u"font-size: smaller", [](const WebStyle& s) { return s.fontSize == 10; }},
        {u"font-size", u"font-size: larger", [](const WebStyle& s) { return s.fontSize == 14; }},
        {u"font-size", u"font-size: 30px; font-size: 0.5px",
         [](const WebStyle& s) { return s.fontSize == 30; }},
        {u"font-weight", u"font-weight: 700", [](const WebStyle& s) { return s.bold; }},
        {u"font-style", u"font-style: oblique", [](const WebStyle& s) { return s.italic; }},
        {u"font-family", u"font-family: 'Lucida Console', monospace",
         [](const WebStyle& s) {
             // The first family is also held alone in face. The generic name monospace is replaced
             // by a real font in the list.
             return s.face == u"Lucida Console" && s.faces && s.faces->size() == 2 &&
                    (*s.faces)[1] == u"Courier New";
         }},
        {u"font", u"font: bold 20px/30px Verdana, sans-serif",
         [](const WebStyle& s) {
             // The size ends at the slash; the 30px after it is a line height and must not be read
             // as part of the size or the family.
             return s.bold && s.fontSize == 20 && s.face == u"Verdana" && s.faces &&
                    (*s.faces)[1] == u"Arial";
         }},
        {u"text-decoration", u"text-decoration: overline underline",
         [](const WebStyle& s) { return s.underline; }},
        {u"text-align", u"text-align: justify", [](const WebStyle& s) { return s.align == 3; }},
        {u"vertical-align", u"vertical-align: text-bottom", [](const WebStyle& s) { return s.valign == 3; }},
        {u"vertical-align", u"vertical-align: -3px",
         [](const WebStyle& s) { return s.valign == 0 && s.valignPx == -3; }},
        {u"white-space", u"white-space: pre", [](const WebStyle& s) { return s.pre && s.nowrap; }},
        {u"white-space", u"white-space: pre-wrap", [](const WebStyle& s) { return s.pre && !s.nowrap; }},
        {u"margin", u"margin: 1px 2px 3px",
         [](const WebStyle& s) {
             // With three values the left margin repeats the second, as the right one does.
             return s.margin[kTop].value == 1 && s.margin[kLeft].value == 2 && s.margin[kBottom].value == 3;
         }},
        {u"margin-top", u"margin-top: 2em", [](const WebStyle& s) { return s.margin[kTop].value == 24; }},
        {u"margin-right", u"margin-right: 7pt",
         [](const WebStyle& s) { return s.margin[kRight].Resolve(0) == 9; }},
        {u"margin-bottom", u"margin-bottom: 10%",
         [](const WebStyle& s) {
             // A percentage stays one until layout knows the width it refers to, whereas the 2em
             // two rows up becomes 24 px at once.
             return s.margin[kBottom].unit == WebLength::kPercent && s.margin[kBottom].value == 10;
         }},
        {u"margin-left", u"margin-left: auto",
         [](const WebStyle& s) { return s.margin[kLeft].unit == WebLength::kAuto; }},
        {u"padding", u"padding: 1px 2px 3px 4px",
         [](const WebStyle& s) {
             // Four values go clockwise from the top, so the third is the bottom and the fourth
             // the left.
             return s.padding[kTop] == 1 && s.padding[kBottom] == 3 && s.padding[kLeft] == 4;
         }},
        {u"padding-top", u"padding-top: 5px", [](const WebStyle& s) { return s.padding[kTop] == 5; }},
        {u"padding-right", u"padding-right: 6px", [](const WebStyle& s) { return s.padding[kRight] == 6; }},
        {u"padding-bottom", u"padding-bottom: 1em",
         [](const WebStyle& s) { return s.padding[kBottom] == 12; }},
        {u"padding-left", u"padding-left: 7.6px", [](const WebStyle& s) { return s.padding[kLeft] == 8; }},
        {u"border", u"border: 2px dashed red",
         [](const WebStyle& s) {
             // Width, style and colour reach the four sides from one declaration; two sides stand
             // for the widths and a third for the colour.
             return s.border[kTop] == 2 && s.border[kLeft] == 2 && s.borderColor[kBottom] == 0xffu;
         }},
        {u"border", u"color: blue; border: solid",
         [](const WebStyle& s) { return s.border[kRight] == 3 && s.borderColor[kRight] == 0xff0000u; }},
        {u"border-width", u"border-width: thin thick",
         [](const WebStyle& s) {
             // With two values the first is for top and bottom and the second for right and left.
             // The words thin and thick stand for 1 and 5 px; medium, also the width when none is
             // given, is 3.
             return s.border[kTop] == 1 && s.border[kRight] == 5 && s.border[kLeft] == 5;
         }},
        {u"border-color", u"border-color: red blue",
         [](const WebStyle& s) { return s.borderColor[kTop] == 0xffu && s.borderColor[kLeft] == 0xff0000u; }},
        {u"border-style", u"border: 1px solid; border-style: none hidden solid",
         [](const WebStyle& s) {
             // The styles none and hidden set a side's width to 0, so layout need not know about
             // styles; solid leaves the 1 px set before it.
             return s.border[kTop] == 0 && s.border[kRight] == 0 && s.border[kBottom] == 1;
         }},
        {u"border-collapse", u"border-collapse: collapse", [](const WebStyle& s) { return s.collapse; }},
        {u"border-spacing", u"border-spacing: 5px", [](const WebStyle& s) { return s.spacing == 5; }},
        {u"border-top", u"border-top: 4px solid #000001",
         [](const WebStyle& s) {
             // The right side is checked as well, to show that a one-side shorthand leaves the
             // others alone.
             return s.border[kTop] == 4 && s.borderColor[kTop] == 0x010000u && s.border[kRight] == 0;
         }},
        {u"border-right", u"border-right: 1px solid",
         [](const WebStyle& s) { return s.border[kRight] == 1 && s.border[kTop] == 0; }},
        {u"border-bottom", u"border-bottom: 2px",
         [](const WebStyle& s) { return s.border[kBottom] == 2 && s.border[kTop] == 0; }},
        {u"border-left", u"border: 1px solid; border-left: hidden",
         [](const WebStyle& s) { return s.border[kLeft] == 0 && s.border[kTop] == 1; }},
        {u"border-top-width", u"border-top-width: medium",
         [](const WebStyle& s) { return s.border[kTop] == 3; }},
        {u"border-right-width", u"border-right-width: 2px",
         [](const WebStyle& s) { return s.border[kRight] == 2; }},
        {u"border-bottom-width", u"border: 4px solid; border-bottom-width: 1px 2px",
         [](const WebStyle& s) { return s.border[kBottom] == 0 && s.border[kTop] == 4; }},
        {u"border-left-width", u"border-left-width: thick",
         [](const WebStyle& s) { return s.border[kLeft] == 5; }},
        {u"border-top-color", u"border-top-color: #00ff00",
         [](const WebStyle& s) { return s.borderColor[kTop] == 0xff00u; }},
        {u"border-right-color", u"border-right-color: navy",
         [](const WebStyle& s) { return s.borderColor[kRight] == 0x800000u; }},
        {u"border-bottom-color", u"border-bottom-color: #010101",
         [](const WebStyle& s) { return s.borderColor[kBottom] == 0x010101u; }},
        {u"border-left-color", u"border-left-color: #020202",
         [](const WebStyle& s) { return s.borderColor[kLeft] == 0x020202u; }},
        {u"border-top-style", u"border: 1px solid; border-top-style: none",
         [](const WebStyle& s) { return s.border[kTop] == 0 && s.border[kRight] == 1; }},
        {u"border-right-style", u"border: 1px solid; border-right-style: hidden",
         [](const WebStyle& s) { return s.border[kRight] == 0 && s.border[kBottom] == 1; }},
        {u"border-bottom-style", u"border: 1px solid; border-bottom-style: NONE",
         [](const WebStyle& s) { return s.border[kBottom] == 0 && s.border[kLeft] == 1; }},
        {u"border-left-style", u"border: 1px solid; border-left-style: none",
         [](const WebStyle& s) { return s.border[kLeft] == 0 && s.border[kTop] == 1; }},
        {u"width", u"width: 50%",
         [](const WebStyle& s) { return s.width.unit == WebLength::kPercent && s.width.value == 50; }},
        {u"height", u"height: 3em",
         [](const WebStyle& s) { return s.height.unit == WebLength::kPx && s.height.value == 36; }},
        {u"max-width", u"max-width: 200px", [](const WebStyle& s) { return s.maxWidth.Resolve(0) == 200; }},
        {u"min-height", u"min-height: 2em", [](const WebStyle& s) { return s.minHeight == 24; }},
        {u"line-height", u"line-height: 1.25",
         [](const WebStyle& s) { return s.lineFactor == 1.25f && s.linePx == 0; }},
        {u"line-height", u"line-height: 120%", [](const WebStyle& s) { return s.lineFactor == 1.2f; }},
        {u"line-height", u"line-height: 18px",
         [](const WebStyle& s) { return s.linePx == 18 && s.lineFactor == 0; }},
        {u"text-indent", u"text-indent: -2em", [](const WebStyle& s) { return s.textIndent == -24; }},
        {u"display", u"display: table-cell",
         [](const WebStyle& s) { return s.display == WebDisplay::kCell; }},
        {u"display", u"display: none", [](const WebStyle& s) { return s.display == WebDisplay::kNone; }},
        {u"display", u"display: flex", [](const WebStyle& s) { return s.display == WebDisplay::kBlock; }},
        {u"list-style", u"list-style: square none", [](const WebStyle& s) { return s.listNone; }},
        {u"list-style-type", u"list-style-type: none", [](const WebStyle& s) { return s.listNone; }},
        {u"overflow", u"overflow: hidden", [](const WebStyle& s) { return s.overflowHidden; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.declarations));
        WebDom dom;
        // The declarations stand inside a double-quoted attribute, so font names in the table have
        // to use single quotes.
        ParseHtml(u"<div style=\"" + Text(c.declarations) + u"\"><span>x</span></div>", dom);
        ApplyStyles(dom);
        const WebNode& div = *Child(*dom.root, 0);
        EXPECT_TRUE(c.holds(div.style));
        const CssProperty* property = FindCssProperty(c.property);
        ASSERT_NE(property, nullptr);
        // Both ways count: an inherited property must reach the span, and one that is not must
        // stop at the div.
        EXPECT_EQ(c.holds(Child(div, 0)->style), property->inherited);
    }
    // Each row found by its own name, and each tried above, so that its flag is checked.
    for (const CssProperty& property : CssProperties()) {
        SCOPED_TRACE(Narrow(property.name));
        // Comparing addresses shows that the lookup gives this very row and not another with the
        // same name.
        EXPECT_EQ(FindCssProperty(property.name), &property);
        // A property added to the table fails here until it has a case above.
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [&](const Case& c) { return c.property == property.name; }));
    }
    EXPECT_EQ(FindCssProperty(u"colour"), nullptr);
}
TEST(WebDocument, ProgramPictureAddresses) {
    Text path;
    int number = 0;
    ASSERT_TRUE(ParseResAddress(u"res://Z:\\a b\\Linkcellar.exe/img/152", path, number));
    EXPECT_EQ(path, u"Z:\\a b\\Linkcellar.exe");
    EXPECT_EQ(number, 152);
    // In turn: no number, no path, a letter after the number, another scheme, another kind of
    // resource than img, and number 0, which names no picture.
    for (const char16_t* bad : {u"res://x.exe/img/", u"res:///img/1", u"res://x.exe/img/1a", u"http://x/img/1",
                                u"res://x.exe/bmp/1", u"res://x.exe/img/0"})
        EXPECT_FALSE(ParseResAddress(bad, path, number)) << Narrow(bad);
}

}  // namespace
}  // namespace lc
