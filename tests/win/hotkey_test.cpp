// The key that shows the organizer from any program: registered with the system, answered, a key
// another program holds found and told once, and the window it calls up ready for a keyword launch.
#include <gtest/gtest.h>
#include <windows.h>

#include "app/hotkey.h"
#include "app/settings_host.h"
#include "app/paths_model.h"
#include "tests/win/organizer_fixture.h"
#include "win/window.h"

namespace lc {
namespace {

using test::ScriptedOrganizer;
using test::WriteDefaultConfig;

// A window that counts the hot keys it is sent.
class HotKeyWindow : public Window {
public:
    HotKeyWindow() { Create(kDefaultClass, 0, WS_POPUP, RECT{0, 0, 10, 10}, nullptr); }
    ~HotKeyWindow() override { Destroy(); }
    int pressed = 0;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_HOTKEY && int(wp) == CXGlobalHotKey::kId) ++pressed;
        return Window::OnMessage(msg, wp, lp);
    }
};

void Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

TEST(GlobalHotKey, IsRegisteredAnsweredAndFoundTakenByAnotherHolder) {
    HotKeyWindow first, second;
    CXGlobalHotKey mine, theirs;
    ASSERT_EQ(mine.Set(first.hwnd(), u"Ctrl+Alt+L"), CXGlobalHotKey::kRegistered);
    EXPECT_TRUE(mine.registered());

    // The keys pressed on the keyboard reach the window that holds them.
    for (WORD vk : {WORD(VK_CONTROL), WORD(VK_MENU), WORD('L')}) Key(vk, false);
    for (WORD vk : {WORD('L'), WORD(VK_MENU), WORD(VK_CONTROL)}) Key(vk, true);
    EXPECT_TRUE(test::PumpUntil([&] { return first.pressed == 1; }));

    EXPECT_EQ(theirs.Set(second.hwnd(), u"alt+ctrl+l"), CXGlobalHotKey::kTaken);
    EXPECT_FALSE(theirs.registered());
    EXPECT_TRUE(theirs.FirstReport(u"alt+ctrl+l"));
    EXPECT_FALSE(theirs.FirstReport(u"alt+ctrl+l"));
    EXPECT_EQ(theirs.Set(second.hwnd(), u"None"), CXGlobalHotKey::kOff);
    EXPECT_EQ(theirs.Set(second.hwnd(), u"Ctrl+L+Alt"), CXGlobalHotKey::kUnreadable);

    // Choosing the key it holds again keeps it; once let go, the other holder can have it.
    EXPECT_EQ(mine.Set(first.hwnd(), u"Ctrl+Alt+L"), CXGlobalHotKey::kRegistered);
    mine.Release();
    EXPECT_EQ(theirs.Set(second.hwnd(), u"Ctrl+Alt+L"), CXGlobalHotKey::kRegistered);
}

// The number of taken-key reports waiting in the window's queue, taken out of it.
int TakeReports(HWND window) {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, window, CXOrganizerDlg::kHotKeyTakenMessage,
                        CXOrganizerDlg::kHotKeyTakenMessage, PM_REMOVE))
        ++count;
    return count;
}

TEST(GlobalHotKey, TheOrganizerHoldsTheSettingsKeyAndTellsOfATakenOneOnce) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ScriptedOrganizer organizer(folder.path());
    HotKeyWindow other;
    CXGlobalHotKey held;
    ASSERT_EQ(held.Set(other.hwnd(), u"Ctrl+Shift+K"), CXGlobalHotKey::kRegistered);
    organizer.script = [&](ScriptedOrganizer& o) {
        // The file from before the key gives the default, which the window now holds.
        EXPECT_TRUE(o.hotKey().registered());
        EXPECT_EQ(TakeReports(o.hwnd()), 0);
        ASSERT_TRUE(IsWindowVisible(o.hwnd()));
        o.Send(WM_HOTKEY, CXGlobalHotKey::kId, 0);
        EXPECT_FALSE(IsWindowVisible(o.hwnd()));
        o.Send(WM_HOTKEY, CXGlobalHotKey::kId, 0);
        EXPECT_TRUE(IsWindowVisible(o.hwnd()));

        CXOrganizerSettingsHost host(o);
        host.SetHotKey(u"Ctrl+Shift+K");
        EXPECT_FALSE(o.hotKey().registered());
        EXPECT_EQ(TakeReports(o.hwnd()), 1);
        host.SetHotKey(u"Ctrl+Shift+K");
        EXPECT_EQ(TakeReports(o.hwnd()), 0);  // told once

        host.SetHotKey(u"None");
        EXPECT_FALSE(o.hotKey().registered());
        EXPECT_EQ(TakeReports(o.hwnd()), 0);
        EXPECT_EQ(host.Current().hotKey, u"None");
        EXPECT_TRUE(o.SaveAll());
    };
    organizer.RunModal(nullptr);
    EXPECT_EQ(test::ConfigValue(folder, u"hotKey"), u"None");
}

std::vector<Text>& Opened() {
    static std::vector<Text> opened;
    return opened;
}
void RecordOpen(const Text& target) {
    Opened().push_back(target);
}

void Press(WORD vk) {
    Key(vk, false);
    Key(vk, true);
}

// Ctrl+Alt+L, "g cats", Enter as a user types them: the window comes up with the find box taking
// the keys, the first of which brings up the find dialog with its edit taking the rest, and Enter
// there opens the keyword's shortcut with the words.
TEST(GlobalHotKey, CallsTheWindowUpReadyToTypeAKeywordLaunch) {
    test::TempFolder folder;
    WriteDefaultConfig(folder);
    ASSERT_TRUE(WriteTextFile(PageFilePath(0, folder.path()),
                              u"pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=10,10,300,300\r\ncol=ffffff\r\n"
                              u"web=0,[g] Search\r\nhttp://search.example/?q=$param$\r\n"
                              u"web=0,Plain\r\nhttp://plain.example/\r\n"));
    Opened().clear();
    ScriptedOrganizer organizer(folder.path());
    bool boxTookTheKeys = false, textSelected = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        o.GetCommandUi().shellOpen = &RecordOpen;
        CXEdit& box = o.GetPages().toolbar().findBox();
        o.GetPages().toolbar().SetFindBoxText(u"old words");
        // The focus taken as 10 ms after the start, not in the middle of what follows; then the
        // window minimised.
        o.Send(WM_TIMER, CXOrganizerDlg::kFocusTimer);
        ASSERT_NE(GetFocus(), box.hwnd());
        ShowWindow(o.hwnd(), SW_MINIMIZE);
        ASSERT_TRUE(test::PumpUntil([&] { return IsIconic(o.hwnd()) != FALSE; }));

        for (WORD vk : {WORD(VK_CONTROL), WORD(VK_MENU), WORD('L')}) Key(vk, false);
        for (WORD vk : {WORD('L'), WORD(VK_MENU), WORD(VK_CONTROL)}) Key(vk, true);
        ASSERT_TRUE(test::PumpUntil([&] { return !IsIconic(o.hwnd()) && GetFocus() == box.hwnd(); }));
        boxTookTheKeys = true;
        DWORD start = 1, end = 0;
        box.Send(EM_GETSEL, WPARAM(&start), LPARAM(&end));
        textSelected = start == 0 && end == 9;

        // One key at a time, each taken before the next, as typing goes.
        CDlgFind& find = o.GetFindDialog();
        const Text typed = u"g cats";
        for (size_t i = 0; i < typed.size(); ++i) {
            Press(typed[i] == u' ' ? WORD(VK_SPACE) : WORD(typed[i] - u'a' + 'A'));
            ASSERT_TRUE(test::PumpUntil([&] { return find.EditText() == typed.substr(0, i + 1); }))
                << "after " << i + 1 << " keys: " << Narrow(find.EditText());
        }
        Press(VK_RETURN);
        test::PumpUntil([] { return !Opened().empty(); });
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(boxTookTheKeys);
    EXPECT_TRUE(textSelected);
    EXPECT_EQ(Opened(), std::vector<Text>{u"http://search.example/?q=cats"});
}

}  // namespace
}  // namespace lc
