/*
 * Runs a real browser view inside the test host's window and judges it from outside: by its HTML,
 * its scroll position, the links it finds at a point and the pixels it paints. The document comes
 * into being only while messages are pumped, so a test waits on Ready() before relying on it; text
 * written earlier has to wait in the view. Clicks are mouse messages sent to points found by
 * scanning the page. Addresses that would go to the shell land in a static list, which SetUp
 * empties for each test.
 */
#include "uikit/web_browser.h"

#include <gtest/gtest.h>

#include "kit_host.h"
#include "support/win_test.h"
#include "util/file.h"
#include "win/shell.h"

namespace lc {
namespace {

// RecordOpen is a free function with no fixture to write to, so its list is static and outlives
// each test.
std::vector<Text>& Opened() {
    static std::vector<Text> opened;
    return opened;
}
void RecordOpen(const Text& address) {
    Opened().push_back(address);
}

class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Opened().clear();
        // A fatal failure in SetUp keeps the test body from running. The 320 by 200 size is
        // repeated in CountPainted and the pixel limits below, so they must change together.
        ASSERT_TRUE(view.CreateView(1003, test::Host().hwnd(), RECT{0, 0, 320, 200}));
        view.SetLinkOpener(&RecordOpen);
    }
    bool Ready() {
        return test::PumpUntil([this] { return view.HasDocument(); });
    }
    // Where on screen the page shows what: the view painted into a canvas of its size.
    int CountPainted(COLORREF colour) {
        // The canvas starts in a colour that no caller counts, so pixels the view leaves unpainted
        // cannot pass for a match.
        test::Canvas canvas(320, 200, RGB(1, 2, 3));
        view.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        return canvas.Count(RECT{0, 0, 320, 200}, colour);
    }
    // Tries every second pixel, row by row, and returns the first hit, or (-1, -1) when no visible
    // point carries the link. The point holds only until the page scrolls.
    POINT PointOf(const Text& href) {
        const RECT client = view.ClientRect();
        for (int y = 0; y < client.bottom; y += 2) {
            for (int x = 0; x < client.right; x += 2) {
                if (view.LinkAt(POINT{x, y}) == href) return POINT{x, y};
            }
        }
        return POINT{-1, -1};
    }
    // Sent, not posted, so the view has handled both messages on return. Separate points let a
    // press slide off a link.
    void Click(POINT down, POINT up) {
        view.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
        view.Send(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    }

    CXWebBrowser view;
};

TEST_F(WebBrowserTest, TextWrittenBeforeTheDocumentExistsWaitsAndShowsInOrder) {
    EXPECT_FALSE(view.HasDocument());
    view.WriteHtml("<body style=\"margin:0;background:#102030\">");
    view.WriteHtml("");
    view.WriteHtml("<p style=\"color:#f00000\">\x80 one</p>");
    EXPECT_FALSE(view.HasDocument());
    // Taken before pumping, because the pending text is empty once the document has it.
    const Text waiting = view.PendingText();
    EXPECT_NE(waiting.find(u"one</p>"), Text::npos);
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(view.PendingText().empty());
    // Written now, straight into the document: the same byte gives the same character as before.
    view.WriteHtml("<p>\x80 two</p>");
    const Text html = view.DocumentHtml();
    // The tail comes from html itself, so this checks only that the document begins with exactly
    // the waiting text.
    EXPECT_EQ(html, waiting + html.substr(waiting.size()));
    const size_t one = html.find(u" one"), two = html.find(u" two");
    ASSERT_NE(one, Text::npos);
    ASSERT_NE(two, Text::npos);
    EXPECT_EQ(html[one - 1], html[two - 1]);
    // 48000 of the 64000 pixels, which leaves room for the text. The red limit is low because
    // smoothed glyph edges blend into other colours.
    EXPECT_GT(CountPainted(RGB(0x10, 0x20, 0x30)), 320 * 150);
    EXPECT_GT(CountPainted(RGB(0xf0, 0, 0)), 5);
}

TEST_F(WebBrowserTest, LinksOpenThroughTheShellOrScrollToTheirAnchor) {
    ASSERT_TRUE(Ready());
    std::string tall;
    for (int i = 0; i < 40; ++i) tall += "<p>line</p>";
    view.WriteHtml("<p><a href=\"https://example.test/page\">web</a> <a href=\"#end\">down</a> "
                   "<a href=\"javascript:alert(1)\">script</a> <a href=\"C:\\windows\\notepad.exe\">file</a></p>" +
                   tall + "<a name=\"end\"></a><p>end</p>");
    const POINT web = PointOf(u"https://example.test/page");
    ASSERT_GE(web.x, 0);
    // A press that slides off the link opens nothing; a click does.
    Click(web, POINT{web.x, 190});
    EXPECT_TRUE(Opened().empty());
    Click(web, web);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], u"https://example.test/page");
    for (const char16_t* other : {u"javascript:alert(1)", u"C:\\windows\\notepad.exe"}) {
        const POINT p = PointOf(other);
        // The link must be found first; otherwise an unchanged count could just mean that the
        // click missed.
        ASSERT_GE(p.x, 0) << Narrow(other);
        Click(p, p);
    }
    EXPECT_EQ(Opened().size(), 1u) << "only web and mail addresses leave the view";
    EXPECT_EQ(view.ScrollTop(), 0);
    const POINT down = PointOf(u"#end");
    Click(down, down);
    EXPECT_GT(view.ScrollTop(), 0);
    // The anchor sits just above the last line, so scrolling stops at the lowest position:
    // document height less view height.
    EXPECT_EQ(view.ScrollTop(), view.DocumentHeight() - Height(view.ClientRect()));
    EXPECT_TRUE(Opened().size() == 1u);
}

TEST_F(WebBrowserTest, ShowsAnMhtmlFileWithItsPicturesAndTheProgramsOwn) {
    test::TempFolder folder;
    // A 2x2 opaque green PNG, as a saved page carries it.
    const std::string file =
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
        "--b\r\nContent-Type: text/html; charset=\"us-ascii\"\r\nContent-Transfer-Encoding: quoted-printable\r\n"
        "Content-Location: https://h/help/index.html\r\n\r\n"
        "<body style=3D\"margin:0\"><h1>Manual</h1><img src=3D\"img/g.png\" width=3D\"40\" height=3D\"40\">=\r\n"
        "<img src=3D\"res://" + Narrow(ProgramFilePath()) + "/img/152\"></body>\r\n"
        "--b\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
        "Content-Location: https://h/help/img/g.png\r\n\r\n"
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAD0lEQVR4nGNg+M8AQhAKABvyA/1tVLjHAAAAAElFTkSuQmCC\r\n"
        "--b--\r\n";
    ASSERT_TRUE(WriteFileAtomic(folder.File("help.mht"), file));
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(view.Navigate(folder.File("help.mht")));
    ASSERT_TRUE(test::PumpUntil([this] { return view.DocumentHtml().find(u"Manual") != Text::npos; }));
    // The 2x2 picture is stretched to 40 by 40, so exactly 1600 pixels are green.
    EXPECT_EQ(CountPainted(RGB(0, 0xff, 0)), 40 * 40);
    // The product logo from the program file is drawn beside it.
    EXPECT_GT(view.DocumentHeight(), 40);
    test::Canvas canvas(320, 200, RGB(1, 2, 3));
    view.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    int logo = 0;
    for (int y = 0; y < 200; ++y) {
        // With no body margin the green picture covers columns 0 to 39; starting at 44 leaves it
        // out.
        for (int x = 44; x < 320; ++x) logo += canvas.At(x, y) != RGB(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(logo, 200);

    // Navigate succeeds even for a missing file; the failure appears as a page with the error
    // text.
    ASSERT_TRUE(view.Navigate(folder.File("missing.mht")));
    ASSERT_TRUE(test::PumpUntil([this] { return view.DocumentHtml().find(u"Cannot open file") != Text::npos; }));
}

}  // namespace
}  // namespace lc
