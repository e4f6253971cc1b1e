/*
 * Drives a web view through window messages and its own methods, and checks what it paints,
 * selects, copies, scrolls to and opens. The view has no document until messages have been pumped,
 * so a test waits for Ready before it relies on the page. Links are found by scanning the client
 * area, clicked at the point found, and end up in a list kept by a recording opener instead of a
 * browser. Colours are counted in an off-screen canvas. That list, the thread's key state and the
 * clipboard outlive a single test, so they are reset where a test depends on them.
 */
#include "webview/web_browser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit_host.h"
#include "support/win_test.h"
#include "util/file.h"
#include "win/shell.h"
#include "win/wtext.h"

namespace lc {
namespace {

// The opener is a plain function without a context argument, so the addresses go to a static list
// that SetUp clears for each test.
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
        // GoogleTest skips the test body when this fails. The size of 320 by 200 is the one the
        // canvases and pixel counts below assume.
        ASSERT_TRUE(view.CreateView(1003, test::Host().hwnd(), RECT{0, 0, 320, 200}));
        view.SetLinkOpener(&RecordOpen);
    }
    bool Ready() {
        return test::PumpUntil([this] { return view.HasDocument(); });
    }
    // Where on screen the page shows what: the view painted into a canvas of its size.
    int CountPainted(COLORREF colour) {
        // WM_PRINTCLIENT makes the view draw into the given device context, so the count does not
        // depend on the window being visible or uncovered.
        test::Canvas canvas(320, 200, RGB(1, 2, 3));
        view.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
        return canvas.Count(RECT{0, 0, 320, 200}, colour);
    }
    // Looks at every second pixel, row by row, and returns the first hit in client coordinates.
    // Only the part scrolled into view is searched; (-1, -1) means the link is not there, which
    // callers test with x >= 0.
    POINT PointOf(const Text& href) {
        const RECT client = view.ClientRect();
        for (int y = 0; y < client.bottom; y += 2) {
            for (int x = 0; x < client.right; x += 2) {
                if (view.LinkAt(POINT{x, y}) == href) return POINT{x, y};
            }
        }
        return POINT{-1, -1};
    }
    // Keys as the user presses them: through the thread's key state and the view's own handler.
    void Press(int key, bool shift = false, bool control = false) {
        // The high bit, 0x80, marks a key as held down. SetKeyboardState changes the calling
        // thread's table, which GetKeyState reads, and the message is sent on the same thread.
        // Both modifiers are released again afterwards so that the next key does not inherit them.
        BYTE state[256] = {};
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(state);
        view.Send(WM_KEYDOWN, WPARAM(key), 0);
        state[VK_SHIFT] = state[VK_CONTROL] = 0;
        SetKeyboardState(state);
    }
    // Separate points allow a press that slides off its target. MK_LBUTTON is absent from the
    // second message because the button is up by then.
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
    // The space ends the hex escape, which would otherwise take in any hex digits that follow. The
    // test does not fix which character the byte 0x80 becomes, only that it is the same one on
    // both routes.
    view.WriteHtml("<p style=\"color:#f00000\">\x80 one</p>");
    EXPECT_FALSE(view.HasDocument());
    // Taken before Ready, because the pending text is empty once the document has received it.
    const Text waiting = view.PendingText();
    EXPECT_NE(waiting.find(u"one</p>"), Text::npos);
    ASSERT_TRUE(Ready());
    EXPECT_TRUE(view.PendingText().empty());
    // Written now, straight into the document: the same byte gives the same character as before.
    view.WriteHtml("<p>\x80 two</p>");
    const Text html = view.DocumentHtml();
    // The expected value ends in the document's own tail, so this checks one thing: the document
    // starts with exactly the text that was waiting.
    EXPECT_EQ(html, waiting + html.substr(waiting.size()));
    const size_t one = html.find(u" one"), two = html.find(u" two");
    ASSERT_NE(one, Text::npos);
    ASSERT_NE(two, Text::npos);
    // The character just before " one" and " two" is what the byte 0x80 was turned into.
    EXPECT_EQ(html[one - 1], html[two - 1]);
    // 48,000 of the 64,000 pixels, which leaves room for the text. Few pixels are asked of the
    // red, as smoothed glyph edges are blends and do not count.
    EXPECT_GT(CountPainted(RGB(0x10, 0x20, 0x30)), 320 * 150);
    EXPECT_GT(CountPainted(RGB(0xf0, 0, 0)), 5);
}

TEST_F(WebBrowserTest, LinksOpenThroughTheShellOrScrollToTheirAnchor) {
    ASSERT_TRUE(Ready());
    std::string tall;
    // Makes the page taller than the view, without which the jump to the anchor could not scroll.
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
        // Both addresses must still be found as links, so it is the click that is ignored and not
        // the link that is missing.
        const POINT p = PointOf(other);
        ASSERT_GE(p.x, 0) << Narrow(other);
        Click(p, p);
    }
    EXPECT_EQ(Opened().size(), 1u) << "only web and mail addresses leave the view";
    EXPECT_EQ(view.ScrollTop(), 0);
    const POINT down = PointOf(u"#end");
    Click(down, down);
    EXPECT_GT(view.ScrollTop(), 0);
    // Less than one view height follows the anchor, so scrolling stops at its limit: a document
    // 1000 high in a client area of 200 would stop at 800.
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
    // The 2x2 picture is stretched to 40 by 40; being of one colour, it must give exactly 1600
    // pure green pixels.
    EXPECT_EQ(CountPainted(RGB(0, 0xff, 0)), 40 * 40);
    // The product logo from the program file is drawn beside it.
    EXPECT_GT(view.DocumentHeight(), 40);
    test::Canvas canvas(320, 200, RGB(1, 2, 3));
    view.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    int logo = 0;
    for (int y = 0; y < 200; ++y) {
        // The green picture fills columns 0 to 39, so starting at 44 keeps it out of the count.
        for (int x = 44; x < 320; ++x) logo += canvas.At(x, y) != RGB(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(logo, 200);

    // Navigate succeeds even for a missing file; the failure shows up as text in the page that
    // loads.
    ASSERT_TRUE(view.Navigate(folder.File("missing.mht")));
    ASSERT_TRUE(test::PumpUntil([this] { return view.DocumentHtml().find(u"Cannot open file") != Text::npos; }));
}

// Gives empty text when the clipboard cannot be opened or holds no Unicode text. The handle still
// belongs to the clipboard, so it is unlocked but not freed, and the characters are taken before
// the clipboard closes.
Text ClipboardText() {
    Text text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = FromW(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST_F(WebBrowserTest, TextIsSelectedByMouseAndKeysAndCopiedAsUnicodeText) {
    ASSERT_TRUE(Ready());
    view.WriteHtml("<body style=\"margin:0\"><p style=\"margin:0\">Caf&eacute; &alpha;&beta;&gamma; &#x4E2D;&#x6587;</p>"
                   "<p>Second line</p></body>");
    // Emptied first, so that text left by another test or program is not mistaken for a copy made
    // here.
    OpenClipboard(nullptr);
    EmptyClipboard();
    CloseClipboard();
    Press('C', false, true);
    EXPECT_EQ(ClipboardText(), u"") << "nothing selected copies nothing";
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The system's highlight colour may already occur in the page, so the selection is measured as
    // an increase over this count.
    const int before = CountPainted(highlight);
    Press('A', false, true);
    Press('C', false, true);
    EXPECT_EQ(ClipboardText(), u"Caf\u00e9 \u03b1\u03b2\u03b3 \u4e2d\u6587\r\nSecond line");
    EXPECT_GT(CountPainted(highlight), before + 200);

    // Dragged over the first word from its left edge: the word; Shift and the arrows go on from there.
    const WebLayout* layout = view.Layout();
    ASSERT_TRUE(layout && layout->runs.size() >= 2);
    const WebRect first = layout->items[layout->runs[0].item].rect;
    const int middle = (first.top + first.bottom) / 2;
    view.Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left, middle));
    view.Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(first.right, middle));
    view.Send(WM_LBUTTONUP, 0, MAKELPARAM(first.right, middle));
    EXPECT_EQ(view.SelectedText(), u"Caf\u00e9 ");
    // Each press moves the end that the drag left behind by one character, so two presses add two
    // letters and one press to the left takes one back.
    Press(VK_RIGHT, true);
    Press(VK_RIGHT, true);
    EXPECT_EQ(view.SelectedText(), u"Caf\u00e9 \u03b1\u03b2");
    Press(VK_LEFT, true);
    EXPECT_EQ(view.SelectedText(), u"Caf\u00e9 \u03b1");
    Press(VK_DOWN, true);
    // A line down: on into the second paragraph, under where the end stood.
    EXPECT_EQ(view.SelectedText().substr(0, 14), u"Caf\u00e9 \u03b1\u03b2\u03b3 \u4e2d\u6587\r\nS");
    // Home and End: to that line's start and end.
    Press(VK_HOME, true);
    // The end now stands before the S, so the line break between the paragraphs stays selected.
    EXPECT_EQ(view.SelectedText(), u"Caf\u00e9 \u03b1\u03b2\u03b3 \u4e2d\u6587\r\n");
    Press(VK_END, true);
    EXPECT_EQ(view.SelectedText(), u"Caf\u00e9 \u03b1\u03b2\u03b3 \u4e2d\u6587\r\nSecond line");
    // A double click selects a word.
    const WebRect greek = layout->items[layout->runs[1].item].rect;
    // Two pixels in from the left edge is surely inside the word. The space after it is not
    // selected, unlike in the drag above.
    view.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(greek.left + 2, middle));
    view.Send(WM_LBUTTONUP, 0, MAKELPARAM(greek.left + 2, middle));
    EXPECT_EQ(view.SelectedText(), u"\u03b1\u03b2\u03b3");
    // A click clears it.
    Click(POINT{first.left + 2, middle}, POINT{first.left + 2, middle});
    EXPECT_EQ(view.SelectedText(), u"");
}

TEST_F(WebBrowserTest, TabMovesBetweenLinksAndEnterFollowsOne) {
    ASSERT_TRUE(Ready());
    std::string tall;
    for (int i = 0; i < 30; ++i) tall += "<p>line</p>";
    view.WriteHtml("<p><a href=\"https://one.test/\">one</a> and <a href=\"https://two.test/\">two</a></p>" + tall +
                   "<p><a href=\"https://three.test/\">three</a></p>");
    view.Send(WM_SETFOCUS, 0, 0);
    SetFocus(view.hwnd());
    Press(VK_TAB);
    // Links are numbered from 0 in page order, so the second Tab reaches link 1, whose address
    // Enter opens.
    EXPECT_EQ(view.FocusedLink(), 0);
    Press(VK_TAB);
    Press(VK_RETURN);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], u"https://two.test/");
    // The last link, far down, is scrolled into view; Shift+Tab goes back.
    Press(VK_TAB);
    EXPECT_EQ(view.FocusedLink(), 2);
    EXPECT_GT(view.ScrollTop(), 0);
    // PointOf sees only the visible part, so finding the link proves that it was scrolled in.
    const POINT three = PointOf(u"https://three.test/");
    EXPECT_GE(three.x, 0) << "the focused link is in view";
    // Past the last link Tab is the dialog's again.
    MSG tab{view.hwnd(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(view.Send(WM_GETDLGCODE, VK_TAB, LPARAM(&tab)) & DLGC_WANTTAB);
    Press(VK_TAB, true);
    EXPECT_EQ(view.FocusedLink(), 1);
    EXPECT_TRUE(view.Send(WM_GETDLGCODE, VK_TAB, LPARAM(&tab)) & DLGC_WANTTAB);
    // The focus frame is drawn around the focused link: the dotted frame's pixels are not the page's.
    view.FocusLink(0);
    // At scroll position 0 the link's rectangle in the page can be used directly as canvas
    // coordinates.
    view.ScrollTo(0);
    test::Canvas canvas(320, 200, RGB(1, 2, 3));
    view.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    const WebLink& link = view.Layout()->links[0];
    int frame = 0;
    // Follows the top edge of the frame. A dotted line leaves gaps, so only a few pixels that are
    // not white are required.
    for (int x = link.rect.left - 1; x <= link.rect.right; ++x) frame += canvas.At(x, link.rect.top) != RGB(255, 255, 255);
    EXPECT_GT(frame, 3);
}

TEST_F(WebBrowserTest, GifAndJpegPicturesAreDecodedByTheSystem) {
    test::TempFolder folder;
    // A 2x2 blue GIF, an 8x8 red JPEG and a GIF cut short, as made by ImageMagick.
    const std::string file =
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"b\"\r\n\r\n"
        "--b\r\nContent-Type: text/html\r\nContent-Location: https://h/p.html\r\n\r\n"
        "<body style=\"margin:0\"><img src=\"b.gif\" width=\"40\" height=\"40\"><img src=\"r.jpg\" width=\"40\" "
        "height=\"40\"><img src=\"cut.gif\" alt=\"Broken picture\"></body>\r\n"
        "--b\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\nContent-Location: https://h/b.gif\r\n\r\n"
        "R0lGODlhAgACAPAAAAAA/wAAACH5BAAAAAAALAAAAAACAAIAAAIChFEAOw==\r\n"
        "--b\r\nContent-Type: image/jpeg\r\nContent-Transfer-Encoding: base64\r\nContent-Location: https://h/r.jpg\r\n\r\n"
        "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAIBAQEBAQIBAQECAgICAgQDAgICAgUEBAMEBgUGBgYFBgYGBwkIBgcJBwYGCAsICQoKCgoKBggLDAsK"
        "DAkKCgr/2wBDAQICAgICAgUDAwUKBwYHCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgr/wAARCAAIAAgD"
        "AREAAhEBAxEB/8QAFAABAAAAAAAAAAAAAAAAAAAACP/EABQQAQAAAAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAAAAAAAAAAAAAAAAAICf/EABQRAQAA"
        "AAAAAAAAAAAAAAAAAAD/2gAMAwEAAhEDEQA/ABeKa/j/2Q==\r\n"
        "--b\r\nContent-Type: image/gif\r\nContent-Transfer-Encoding: base64\r\nContent-Location: https://h/cut.gif\r\n\r\n"
        "R0lGODlhAgACAPAAAAAA\r\n"
        "--b--\r\n";
    ASSERT_TRUE(WriteFileAtomic(folder.File("p.mht"), file));
    ASSERT_TRUE(Ready());
    ASSERT_TRUE(view.Navigate(folder.File("p.mht")));
    ASSERT_TRUE(test::PumpUntil([this] { return view.DocumentHtml().find(u"b.gif") != Text::npos; }));
    EXPECT_EQ(CountPainted(RGB(0, 0, 0xff)), 40 * 40);
    test::Canvas canvas(320, 200, RGB(1, 2, 3));
    view.Send(WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
    int red = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 40; x < 80; ++x) {
            const COLORREF c = canvas.At(x, y);
            // JPEG is lossy, so red is accepted within a margin, whereas the GIF's blue above is
            // matched exactly.
            red += GetRValue(c) > 0xe0 && GetGValue(c) < 0x20 && GetBValue(c) < 0x20;
        }
    }
    EXPECT_EQ(red, 40 * 40);
    // Pictures that were decoded add no text to the selection; the one cut short is represented by
    // its alt text.
    view.SelectAll();
    EXPECT_EQ(view.SelectedText(), u"Broken picture");
}

// Whether the font of that family has a glyph for each of the characters, as the system says.
bool FontHas(const Text& face, TextView text) {
    LOGFONTW lf{};
    lf.lfHeight = -16;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, W(face), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // One index per UTF-16 unit, which suffices here because none of the tested characters needs a
    // surrogate pair.
    std::vector<WORD> glyphs(text.size());
    const Text copy(text);
    GetGlyphIndicesW(dc, W(copy), int(copy.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    // With GGI_MARK_NONEXISTING_GLYPHS the system reports 0xFFFF for a character the font lacks; a
    // single one makes the answer false.
    return std::find(glyphs.begin(), glyphs.end(), WORD(0xFFFF)) == glyphs.end();
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero stops the enumeration, as one match is enough.
    return 0;
}
// Enumerating by name substitutes nothing: the callback does not run for a family that is missing,
// and found stays false.
bool Installed(const Text& face) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, W(face), LF_FACESIZE);
    HDC dc = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(dc, &lf, &NoteFace, LPARAM(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

TEST_F(WebBrowserTest, CharactersThePagesFontLacksComeFromAFontThatHasThem) {
    ASSERT_TRUE(Ready());
    // The first family does not exist, so the page's font has to be the second in the list,
    // Tahoma.
    view.WriteHtml("<p style=\"font-family: 'No Such Face', Tahoma\">Latin &alpha;&beta;&gamma; &#x5D0;&#x5D1;&#x5D2; "
                   "&#x4E2D;&#x6587;</p>");
    const WebLayout* layout = view.Layout();
    ASSERT_TRUE(layout);
    int checked = 0;
    for (const WebTextRun& run : layout->runs) {
        const WebDrawItem& item = layout->items[run.item];
        const Text& face = layout->fonts[size_t(item.font)].face;
        // Cuts the run at its first space; without one, find gives npos and the whole text is
        // taken.
        const Text word = item.text.substr(0, item.text.find(u' '));
        if (word == u"Latin") {
            EXPECT_EQ(face, u"Tahoma");
        }
        // Greek and Hebrew have a font on every system the tests run on; a CJK character may be
        // left in the page's font only when no installed fallback family has it.
        if (word[0] < 0x4E00) {
            EXPECT_TRUE(FontHas(face, word)) << Narrow(word) << " in " << Narrow(face);
            ++checked;
        } else if (!FontHas(face, word)) {
            // A missing glyph is accepted only if each installed fallback family lacks it too.
            for (size_t i = 0; i < kFallbackFaceCount; ++i) {
                if (Installed(kFallbackFaces[i])) {
                    EXPECT_FALSE(FontHas(kFallbackFaces[i], word)) << Narrow(kFallbackFaces[i]);
                }
            }
        }
    }
    // One run each for Latin, Greek and Hebrew. The count also catches a loop that checked nothing
    // and scripts merged into one run.
    EXPECT_EQ(checked, 3);
}

}  // namespace
}  // namespace lc
