/*
 * Drives the kit's edit control and its floating editor with real window messages and checks the
 * text, painted pixels, notifications and completions that come back. The windows are children of
 * one host window that records the commands it receives, so a test acts on an edit and then reads
 * the host's record. Change notifications are posted, which is why a test drains the queue before
 * counting them. The floating editor belongs to the kit and outlives a test, so its fixture
 * collects completed requests and status texts in vectors and closes the editor afterwards.
 */
#include "uikit/edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit_host.h"
#include "support/win_test.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/look.h"

namespace lc {
namespace {

using test::PumpUntil;

constexpr int kId = 310;
// Differs from the ids the edits here are created with (310, 311 and 315), so Drain does not
// mistake their notifications for its marker.
constexpr WORD kSentinel = 999;

// The colour of a pixel of a window as it was last painted.
COLORREF WindowPixel(HWND hwnd, int x, int y) {
    // A window DC covers the frame as well as the client area, so (0, 0) is the corner of the
    // frame.
    const HDC dc = GetWindowDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

void Paint(HWND hwnd) {
    // RDW_FRAME has the non-client area repainted too, and RDW_UPDATENOW paints before the call
    // returns, so a pixel can be read straight afterwards.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void Type(HWND hwnd, const wchar_t* text) {
    // Each character is handled before the next is sent. Notifications that the edit posts in
    // response still wait in the queue until Drain.
    for (; *text; ++text) SendMessageW(hwnd, WM_CHAR, *text, 1);
}

class EditTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.hwnd()); }
    // Handles what has been posted so far.
    void Drain() {
        // Markers of earlier drains may still be recorded, so the wait is for one more than there
        // are now. The marker is queued behind everything posted before it, so its arrival means
        // those messages have been handled.
        const int seen = host.CountCommands(kSentinel, 0);
        host.Post(WM_COMMAND, MAKEWPARAM(kSentinel, 0), 0);
        EXPECT_TRUE(PumpUntil([&] { return host.CountCommands(kSentinel, 0) > seen; }));
    }
    test::KitHost& host = test::Host();
};

TEST_F(EditTest, TextSetBeforeTheWindowShowsAndUserChangesArePosted) {
    CXEdit edit;
    // The narrow overload turns the single byte 0xE9 into U+00E9. With no window yet, the text is
    // held as pending until Create hands it over.
    edit.SetText(std::string_view("caf\xe9"));
    EXPECT_TRUE(edit.pending());
    EXPECT_EQ(edit.GetText(), u"caf\u00e9");
    ASSERT_TRUE(edit.Create(host.hwnd(), RECT{10, 10, 200, 32}, kId));
    EXPECT_FALSE(edit.pending());
    wchar_t shown[32] = {};
    GetWindowTextW(edit.hwnd(), shown, 32);
    EXPECT_STREQ(shown, L"caf\u00e9");
    // A change made by the program must not be reported. Draining first makes the zero count mean
    // that nothing was posted, not that it is still on its way.
    edit.SetText(u"set by the program");
    Drain();
    EXPECT_EQ(host.CountCommands(kId, EN_CHANGE), 0);

    // With everything selected, "a" replaces the old text and "b" is added to it, which makes two
    // changes and two notifications.
    SendMessageW(edit.hwnd(), EM_SETSEL, 0, -1);
    Type(edit.hwnd(), L"ab");
    Drain();
    EXPECT_EQ(host.CountCommands(kId, EN_CHANGE), 2);
    for (const auto& c : host.commands) {
        if (c.id == kId && c.code == EN_CHANGE) {
            // A standard EN_CHANGE carries the control's handle in lParam; the posted one carries
            // 0, so receivers have to go by the id.
            EXPECT_EQ(c.lp, 0);
        }
    }
    EXPECT_EQ(edit.GetTextA(), "ab");
    edit.Destroy();
    EXPECT_EQ(edit.GetText(), u"ab");  // the last text outlives the window
}

TEST_F(EditTest, FrameFollowsTheFocusAndTheBackgroundIsTheKits) {
    CXEdit edit;
    ASSERT_TRUE(edit.Create(host.hwnd(), RECT{10, 40, 200, 62}, kId));
    CXEdit single;
    single.SetFrameStyle(CXEdit::kFrameSingle);
    ASSERT_TRUE(single.Create(host.hwnd(), RECT{10, 70, 200, 92}, kId + 1));
    // Takes the focus away from the edits, so that the first paint shows the unfocused frame.
    SetFocus(host.hwnd());
    Paint(edit.hwnd());
    EXPECT_EQ(WindowPixel(edit.hwnd(), 0, 0), RGB(0x7c, 0x9f, 0xc1));
    // The window is 190 by 22 pixels (200 - 10 and 62 - 40), so (189, 21) is its last pixel.
    EXPECT_EQ(WindowPixel(edit.hwnd(), 189, 21), RGB(0x7c, 0x9f, 0xc1));
    // One pixel in is background already: without the focus the frame is one pixel thick.
    EXPECT_EQ(WindowPixel(edit.hwnd(), 1, 10), RGB(0xf5, 0xf5, 0xff));
    EXPECT_EQ(WindowPixel(edit.hwnd(), 150, 10), RGB(0xf5, 0xf5, 0xff));
    SetFocus(edit.hwnd());
    Paint(edit.hwnd());
    // With the focus the frame is two pixels thick, so the second pixel from the left, and from
    // the right and bottom at (188, 20), now has the frame colour.
    EXPECT_EQ(WindowPixel(edit.hwnd(), 1, 10), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(WindowPixel(edit.hwnd(), 188, 20), RGB(0x7c, 0x9f, 0xc1));
    SetFocus(single.hwnd());
    Paint(single.hwnd());
    // The single frame stays one pixel thick even with the focus.
    EXPECT_EQ(WindowPixel(single.hwnd(), 0, 5), RGB(0x7c, 0x9f, 0xc1));
    EXPECT_EQ(WindowPixel(single.hwnd(), 1, 5), RGB(0xf5, 0xf5, 0xff));

    edit.SetLocked(true);
    // Typing and Delete are both tried on the locked edit. The "x" must not arrive, and the
    // background takes a different colour at the next paint.
    SendMessageW(edit.hwnd(), EM_SETSEL, 0, -1);
    Type(edit.hwnd(), L"x");
    SendMessageW(edit.hwnd(), WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(edit.GetText(), u"");
    Paint(edit.hwnd());
    EXPECT_EQ(WindowPixel(edit.hwnd(), 150, 10), RGB(0xcf, 0xd9, 0xe2));
}

// The floating editor, with a dialog edit beside it and a plain window to click into.
class FloatTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        ASSERT_TRUE(other.Create(host.hwnd(), RECT{10, 200, 200, 222}, kId + 5));
        // The sink captures the fixture while the kit lives on, so TearDown has to take it out
        // again.
        Kit().SetStatusSink([this](const Text& t) { status.push_back(t); });
    }
    void TearDown() override {
        // The sink goes first, so that closing the editor no longer reports a status to this
        // fixture. Closing may still run the completion, which is fine because the vectors live
        // until the fixture is destroyed.
        Kit().SetStatusSink(nullptr);
        if (Kit().editor().IsOpen()) Kit().editor().Close(0);
        // Closing ends the edit at once but the window disappears only while messages are pumped.
        // Waiting for that lets the next test start without an old window.
        PumpUntil([] { return Kit().editor().hwnd() == nullptr; }, 1000);
    }
    bool Open(const char16_t* text, bool multiLine = false) {
        CXEditRequest r;
        r.parent = host.hwnd();
        r.rect = RECT{10, 120, 210, 144};
        r.text = text;
        r.multiLine = multiLine;
        // The text starts out selected, so the first typed character replaces it unless a test
        // moves the caret first.
        r.selectAll = true;
        // Keeps a copy of each finished request, so the size of the vector tells how often an edit
        // has ended.
        r.completion = [this](const CXEditRequest& done) { ended.push_back(done); };
        return Kit().editor().Open(r);
    }
    HWND editor() const { return Kit().editor().hwnd(); }

    CXEdit other;
    std::vector<CXEditRequest> ended;
    std::vector<Text> status;
};

TEST_F(FloatTest, OpensFocusedWithTheTextSelectedAndAHint) {
    ASSERT_TRUE(Open(u"Page 1"));
    EXPECT_EQ(GetFocus(), editor());
    EXPECT_EQ(GetDlgCtrlID(editor()), CXEditFloat::kControlId);
    // The start values differ from the expected 0 and 6, so a message that wrote nothing would
    // fail the checks.
    DWORD from = 1, to = 0;
    SendMessageW(editor(), EM_GETSEL, WPARAM(&from), LPARAM(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 6u);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), u"Enter to change, Esc to cancel edit");
    EXPECT_TRUE(ended.empty());
}

TEST_F(FloatTest, EnterAcceptsEscapeDiscards) {
    ASSERT_TRUE(Open(u"old"));
    Type(editor(), L"new");
    // The completion runs inside this call, so the result is checked without pumping.
    SendMessageW(editor(), WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].committed, 1);
    EXPECT_EQ(ended[0].text, u"new");
    EXPECT_FALSE(Kit().editor().IsOpen());
    EXPECT_EQ(status.back(), u"");
    // IsOpen is false already, while the window itself goes only once messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return editor() == nullptr; }));

    ASSERT_TRUE(Open(u"old"));
    Type(editor(), L"x");
    SendMessageW(editor(), WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].committed, 0);
    SetFocus(host.hwnd());  // the focus leaving afterwards ends nothing twice
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(FloatTest, FocusIntoAnotherEditAcceptsFocusElsewhereDiscards) {
    ASSERT_TRUE(Open(u"a"));
    Type(editor(), L"renamed");
    // The window that receives the focus decides how a single-line edit ends: another edit commits
    // the text, the host window discards it.
    SetFocus(other.hwnd());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].committed, 1);
    EXPECT_EQ(ended[0].text, u"renamed");

    ASSERT_TRUE(Open(u"b"));
    Type(editor(), L"dropped");
    // A click elsewhere: the window under the mouse takes the focus.
    SendMessageW(host.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(400, 400));
    SetFocus(host.hwnd());
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].committed, 0);
}

TEST_F(FloatTest, AnotherOpenDiscardsTheFirstAndMultiLineKeepsEnter) {
    ASSERT_TRUE(Open(u"first"));
    // Opened while the first edit is still running. The first must end exactly once, uncommitted
    // and with its own text, before the second takes over.
    ASSERT_TRUE(Open(u"second", true));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].committed, 0);
    EXPECT_EQ(ended[0].text, u"first");
    EXPECT_EQ(status.back(), u"Ctrl+Enter or click elsewhere to change, Esc to cancel edit");
    EXPECT_TRUE(Kit().editor().IsOpen());
    // End drops the initial selection and puts the caret after "second"; otherwise the line break
    // would replace the whole text.
    SendMessageW(editor(), WM_KEYDOWN, VK_END, 1);
    SendMessageW(editor(), WM_KEYDOWN, VK_RETURN, 1);
    // Sent messages are not translated, so the character that Enter produces has to be sent by
    // itself. It is what adds "\r\n" to the text.
    SendMessageW(editor(), WM_CHAR, L'\r', 1);
    EXPECT_TRUE(Kit().editor().IsOpen());
    Kit().editor().Close(1);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].text, u"second\r\n");
}

// Keys as the user presses them, so that the edit sees Ctrl held.
void CtrlKey(HWND hwnd, WPARAM key) {
    // Changes the key table of this thread, where the high bit (0x80) means that a key is down.
    // Handlers that ask for the state of Ctrl during the sent messages then see it held.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(hwnd, WM_KEYDOWN, key, 1);
    // Stands in for the translation a message loop does: Ctrl+A gives character 1 and Ctrl+Enter
    // gives a line feed.
    SendMessageW(hwnd, WM_CHAR, key == 'A' ? 1 : '\n', 1);
    // Ctrl is released again, or later keys on this thread would still count as Ctrl combinations.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

TEST_F(FloatTest, ANoteBodyIsKeptByCtrlEnterAndByLeavingItAnywhere) {
    // How the body editor ends, and whether the text is kept: only Escape throws it away.
    const struct {
        const char* how;
        std::function<void()> end;
        int committed;
    } cases[] = {
        {"Ctrl+Enter", [this] { CtrlKey(editor(), VK_RETURN); }, 1},
        {"focus elsewhere", [this] { SetFocus(host.hwnd()); }, 1},
        {"press elsewhere", [this] { Kit().editor().CloseForPressOn(host.hwnd()); }, 1},
        {"Escape", [this] { SendMessageW(editor(), WM_KEYDOWN, VK_ESCAPE, 1); }, 0},
    };
    for (const auto& c : cases) {
        // Each case must end exactly one edit, so the completions of the case before are dropped.
        ended.clear();
        ASSERT_TRUE(Open(u"milk", true)) << c.how;
        // Puts the caret after the four letters of "milk" and removes the selection, so typing
        // appends instead of replacing.
        SendMessageW(editor(), EM_SETSEL, 4, 4);
        Type(editor(), L" and bread");
        c.end();
        ASSERT_EQ(ended.size(), 1u) << c.how;
        EXPECT_EQ(ended[0].committed, c.committed) << c.how;
        EXPECT_EQ(ended[0].text, u"milk and bread") << c.how << ": no line break from Ctrl+Enter";
        EXPECT_FALSE(Kit().editor().IsOpen());
    }
    // A press on the editor itself (the second click of a double click) leaves it open.
    ASSERT_TRUE(Open(u"milk", true));
    Kit().editor().CloseForPressOn(editor());
    EXPECT_TRUE(Kit().editor().IsOpen());
}

TEST_F(FloatTest, APressDecidesARenameByWhereItLands) {
    ASSERT_TRUE(Open(u"a"));
    // The focus is not moved here; the window handed in decides the outcome by itself. For a
    // single-line edit the host window means discard, whereas a multi-line edit is kept by the
    // same press.
    Kit().editor().CloseForPressOn(other.hwnd());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].committed, 1) << "into another edit";
    ASSERT_TRUE(Open(u"b"));
    Kit().editor().CloseForPressOn(host.hwnd());
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].committed, 0) << "anywhere else";
    Kit().editor().CloseForPressOn(host.hwnd());
    EXPECT_EQ(ended.size(), 2u) << "nothing open, nothing ended";
}

TEST_F(EditTest, CtrlASelectsTheWholeTextOfEveryEdit) {
    CXEdit edit;
    edit.SetText(u"several words here");
    ASSERT_TRUE(edit.Create(host.hwnd(), RECT{10, 10, 200, 32}, kId));
    SetFocus(edit.hwnd());
    // An empty selection at 3 first, so the range 0 to 18 read below can only come from Ctrl+A.
    SendMessageW(edit.hwnd(), EM_SETSEL, 3, 3);
    CtrlKey(edit.hwnd(), 'A');
    DWORD from = 1, to = 0;
    SendMessageW(edit.hwnd(), EM_GETSEL, WPARAM(&from), LPARAM(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 18u);
    EXPECT_EQ(edit.GetText(), u"several words here") << "the key's character is not typed";
}

}  // namespace
}  // namespace lc
