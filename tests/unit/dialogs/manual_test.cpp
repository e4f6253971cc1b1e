// The manual that Help shows, read as the help window reads it, against the program it describes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "dialogs/hotkey_model.h"
#include "webview/mhtml_model.h"

namespace lc {
namespace {

Text ManualHtml() {
    const std::string data = LC_TEST_DATA;
    std::ifstream in(data.substr(0, data.rfind("/tests/")) + "/resources/pack/help.mht", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    MhtmlDocument doc;
    EXPECT_TRUE(ReadMhtml(bytes.str(), doc));
    return doc.html;
}

// Every value of the attribute in the order it stands, e.g. every `name="..."`.
std::vector<Text> Values(const Text& html, const Text& attribute) {
    std::vector<Text> values;
    const Text open = attribute + u"=\"";
    for (size_t at = html.find(open); at != Text::npos; at = html.find(open, at + 1)) {
        const size_t start = at + open.size(), end = html.find(u'"', start);
        if (end != Text::npos) values.push_back(html.substr(start, end - start));
    }
    return values;
}

TEST(Manual, EveryLinkWithinItFindsItsPlaceAndTheContentsListEverySection) {
    const Text html = ManualHtml();
    const std::vector<Text> names = Values(html, u"name");
    const std::set<Text> anchors(names.begin(), names.end());
    for (const Text& href : Values(html, u"href")) {
        if (!href.empty() && href[0] == u'#') {
            EXPECT_TRUE(anchors.count(href.substr(1))) << Narrow(href);
        }
    }
    // The contents: one line per section heading, in the sections' order.
    const size_t toc = html.find(u"<div id=\"toc\">");
    ASSERT_NE(toc, Text::npos);
    std::vector<Text> contents;
    for (const Text& href : Values(html.substr(toc, html.find(u"</div>", toc) - toc), u"href"))
        contents.push_back(href.substr(1));
    std::vector<Text> sections;
    for (size_t at = html.find(u"<h2>"); at != Text::npos; at = html.find(u"<h2>", at + 1)) {
        const size_t name = html.rfind(u"<a name=\"", at);
        ASSERT_NE(name, Text::npos);
        sections.push_back(Values(html.substr(name, at - name), u"name").back());
    }
    EXPECT_EQ(contents, sections);
}

TEST(Manual, NamesTheHotKeyTheProgramStartsWith) {
    EXPECT_NE(ManualHtml().find(kDefaultHotKeyText), Text::npos);
}

}  // namespace
}  // namespace lc
