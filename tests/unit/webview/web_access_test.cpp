// A laid-out page as a screen reader reads it.
#include <gtest/gtest.h>

#include "tests/unit/webview/half_width.h"
#include "webview/web_access_model.h"

namespace lc {
namespace {

using test::HalfWidth;

// Runs a page through the same four steps for each test: parse, style, lay out, then read the
// elements off the layout. The DOM and the layout end with this call, so the elements must stand
// on their own.
std::vector<WebAccessElement> Read(const char16_t* html, int width = 300) {
    WebDom dom;
    ParseHtml(html, dom);
    ApplyStyles(dom);
    HalfWidth metrics;
    WebLayout layout;
    LayoutWebPage(dom, width, 400, metrics, layout);
    return WebAccessElements(layout);
}

TEST(WebAccess, LinesAndLinksInReadingOrder) {
    const auto e = Read(u"<style>body { margin: 0 }</style><h1>Help</h1>"
                        u"<p>Read the <a href=\"#keys\">keys</a> first, then <b>the</b> rest.</p>"
                        u"<p><a href=\"https://site.test/\">Site</a></p>");
    struct Want {
        WebAccessElement::Kind kind;
        const char16_t* name;
        const char16_t* href;
    };
    // A link splits its line into separate elements, while bold text does not: "first, then ",
    // "the" and " rest." come back as one name. Spaces next to a link belong to neither name.
    const Want want[] = {
        {WebAccessElement::kText, u"Help", u""},
        {WebAccessElement::kText, u"Read the", u""},
        {WebAccessElement::kLink, u"keys", u"#keys"},
        {WebAccessElement::kText, u"first, then the rest.", u""},
        {WebAccessElement::kLink, u"Site", u"https://site.test/"},
    };
    // Stops here on a wrong count, since want[i] and the fixed indexes below would otherwise run
    // past the end.
    ASSERT_EQ(e.size(), std::size(want));
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].kind, want[i].kind) << i;
        EXPECT_EQ(e[i].name, want[i].name) << i;
        EXPECT_EQ(e[i].href, want[i].href) << i;
    }
    // Each where it is drawn: the link between the words of its line, the last below.
    EXPECT_GT(e[2].rect.left, e[1].rect.left);
    EXPECT_EQ(e[2].rect.top, e[1].rect.top);
    EXPECT_GT(e[4].rect.top, e[3].rect.top);
}

TEST(WebAccess, AWrappedParagraphIsOneElementALine) {
    // 6 px a character: 20 characters a line at 120 px.
    const auto e = Read(u"<style>body { margin: 0 }</style><p>aaaa bbbb cccc dddd eeee ffff</p>", 120);
    // Four words and their three spaces take 19 characters, 114 px; a fifth word would need 144.
    // The space at the break is in neither name.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].name, u"aaaa bbbb cccc dddd");
    EXPECT_EQ(e[1].name, u"eeee ffff");
    EXPECT_TRUE(Read(u"").empty());
}

}  // namespace
}  // namespace lc
