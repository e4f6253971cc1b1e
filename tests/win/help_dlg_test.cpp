#include "dialogs/help_dlg.h"

#include <gtest/gtest.h>

#include "app/pack.h"
#include "kit_host.h"
#include "support/win_test.h"
#include "util/file.h"
#include "win/message_loop.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr int kPackHelp = 2;

bool Shows(CDlgHelp& help, const char16_t* text) {
    return test::PumpUntil([&] { return help.view().DocumentHtml().find(text) != Text::npos; });
}

TEST(HelpWindow, AManualMissingAtFirstShowsOnceItExistsAndIsThenKeptWhereTheUserLeftIt) {
    test::TempFolder folder;
    const Text manual = folder.File("help.mht");
    CDlgHelp help(manual);
    ASSERT_TRUE(help.Create(test::Host().hwnd()));
    help.Show();
    ASSERT_TRUE(Shows(help, u"Cannot open file"));
    EXPECT_TRUE(help.view().OpenFailed());
    help.Send(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindowVisible(help.hwnd()));

    // The installed manual appears; the next request shows it, in the same window.
    ASSERT_TRUE(WriteFileAtomic(manual, std::string(Entry(kPackHelp), EntrySize(kPackHelp))));
    help.Show();
    EXPECT_TRUE(IsWindowVisible(help.hwnd()));
    ASSERT_TRUE(Shows(help, u"Linkcellar User Manual"));
    EXPECT_FALSE(help.view().OpenFailed());
    EXPECT_EQ(help.view().DocumentHtml().find(u"Cannot open file"), Text::npos);

    // A manual that opened is not loaded again: the page stays scrolled where it was.
    help.view().ScrollTo(400);
    const int place = help.view().ScrollTop();
    ASSERT_GT(place, 0);
    help.Send(WM_COMMAND, IDOK, 0);
    help.Show();
    PumpWaitingMessages();
    EXPECT_EQ(help.view().ScrollTop(), place);
    help.Send(WM_COMMAND, IDOK, 0);
}

std::vector<Text>& Opened() {
    static std::vector<Text> opened;
    return opened;
}
void RecordOpen(const Text& address) {
    Opened().push_back(address);
}

// A key as the user presses it: posted to the window with the focus and read by the message loop,
// where the dialog sees it first.
void PressKey(int key, bool shift = false) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, WPARAM(key), 1);
    PostMessageW(focus, WM_KEYUP, WPARAM(key), LPARAM(0xC0000001));
    PumpWaitingMessages();
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
}

TEST(HelpWindow, TabReachesTheLinksAndEnterOpensOneWhileCtrlCCopiesTheSelection) {
    test::TempFolder folder;
    const Text manual = folder.File("help.mht");
    ASSERT_TRUE(WriteFileAtomic(manual, std::string("<html><body><h1>Manual</h1><p>See <a href=\"#keys\">the keys</a> "
                                                    "or <a href=\"https://linkcellar.test/faq\">the questions</a>.</p>"
                                                    "<h2 id=\"keys\">Keys</h2></body></html>")));
    CDlgHelp help(manual);
    ASSERT_TRUE(help.Create(test::Host().hwnd()));
    help.view().SetLinkOpener(&RecordOpen);
    Opened().clear();
    help.Show();
    ASSERT_TRUE(Shows(help, u"Manual"));
    ASSERT_TRUE(test::PumpUntil([&] { return GetFocus() == help.view().hwnd(); }));
    PressKey(VK_TAB);
    EXPECT_EQ(help.view().FocusedLink(), 0);
    EXPECT_EQ(GetFocus(), help.view().hwnd());
    PressKey(VK_TAB);
    EXPECT_EQ(help.view().FocusedLink(), 1);
    PressKey(VK_RETURN);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0], u"https://linkcellar.test/faq");
    EXPECT_TRUE(IsWindowVisible(help.hwnd())) << "Enter on a link is not the dialog's Ok";
    // Past the last link Tab goes on to the dialog's button.
    PressKey(VK_TAB);
    EXPECT_NE(GetFocus(), help.view().hwnd());
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDOK);

    // Ctrl+A and Ctrl+C in the page: the text on the clipboard as Unicode.
    SetFocus(help.view().hwnd());
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    PressKey('A');
    PressKey('C');
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
    Text copied;
    if (OpenClipboard(nullptr)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            copied = FromW(static_cast<const wchar_t*>(GlobalLock(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    EXPECT_EQ(copied, u"Manual\r\nSee the keys or the questions.\r\nKeys");
    help.Send(WM_COMMAND, IDOK, 0);
}

}  // namespace
}  // namespace lc
