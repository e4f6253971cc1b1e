/*
 * Runs real modal message boxes on the test's own thread and answers them from a timer. A script
 * is set up before the call that opens the box, because that call does not return until the box is
 * gone. While the box runs its message loop, the timer finds it by title, records its layout,
 * focus and texts, then posts the input that ends it. The test afterwards compares the returned
 * result and that record with expected pixels, often worked out from a text width measured
 * separately.
 */
#include "uikit/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit_host.h"
#include "resources/uikit_ids.h"
#include "support/win_test.h"
#include "uikit/edit.h"
#include "uikit/look.h"
#include "win/wtext.h"

namespace lc {
namespace {

using test::FindThreadWindow;
using test::ThreadTimer;

// What a test saw of the box while it was up.
struct Seen {
    bool found = false;
    RECT window{};
    // In the box's client coordinates, while window above stays in screen coordinates.
    RECT buttons[3]{};
    bool visible[3]{};
    Text labels[3];
    // Starts true so that a script that never found its box cannot pass a check that the owner was
    // disabled.
    bool ownerEnabled = true;
    HWND focus = nullptr;
    Text text;
};

// Waits for the box with that title, looks at it, then acts on it.
class BoxScript {
public:
    BoxScript(const wchar_t* title, std::function<void(HWND box)> act)
        : timer_(30, [this, title, act] {
              const HWND box = FindThreadWindow(title);
              // Returning false keeps the timer going until the box exists; the true at the end
              // makes the script act only once.
              if (!box) return false;
              seen.found = true;
              GetWindowRect(box, &seen.window);
              for (int i = 0; i < 3; ++i) {
                  const HWND b = GetDlgItem(box, IDC_MB_BUTTON1 + i);
                  GetWindowRect(b, &seen.buttons[i]);
                  // A RECT is passed as two points, so both corners are converted from screen to
                  // box coordinates in one call.
                  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&seen.buttons[i]), 2);
                  seen.visible[i] = IsWindowVisible(b) != 0;
                  seen.labels[i] = GetWindowTextOf(b);
              }
              seen.ownerEnabled = IsWindowEnabled(test::Host().hwnd()) != 0;
              seen.focus = GetFocus();
              seen.text = GetWindowTextOf(GetDlgItem(box, IDC_MB_TEXT));
              // Acts last, so the record shows the box before the input changes it.
              act(box);
              return true;
          }) {}
    Seen seen;

private:
    // Declared after seen, so it is destroyed first and its callback, which writes through this,
    // cannot outlive the record.
    ThreadTimer timer_;
};

// Posts the key to the focused window, or to the box if nothing has focus, so that it passes
// through the box's message loop as typed input would. The key-up value sets the top two bits (was
// down, now released) with a repeat count of 1.
void Key(HWND box, WPARAM key) {
    PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYDOWN, key, 1);
    PostMessageW(GetFocus() ? GetFocus() : box, WM_KEYUP, key, 0xC0000001);
}

// The button index counts from 0 and is added to the first id, so the button ids must be
// consecutive. The points are in the button's own client coordinates.
void Click(HWND box, int button) {
    const HWND b = GetDlgItem(box, IDC_MB_BUTTON1 + button);
    PostMessageW(b, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Measures in the stock variable font, which has to match the box's font for the exact width
// checks to hold. The low word of the extent is the width; the high word is the height.
int WidestLine(std::initializer_list<const wchar_t*> lines) {
    ClientDC dc(nullptr);
    Select font(dc.dc(), GetStockObject(ANSI_VAR_FONT));
    int widest = 0;
    for (const wchar_t* line : lines) {
        const DWORD e = GetTabbedTextExtentW(dc.dc(), line, lstrlenW(line), 0, nullptr);
        widest = std::max(widest, int(LOWORD(e)));
    }
    return widest;
}

class MessageBoxTest : public ::testing::Test {
protected:
    // The calls under test name no owner, yet the tests expect the host to be disabled meanwhile,
    // so it must be the active window first. A failed assertion here skips the test body.
    void SetUp() override {
        ASSERT_TRUE(host.hwnd());
        SetForegroundWindow(host.hwnd());
        SetActiveWindow(host.hwnd());
        ASSERT_EQ(GetActiveWindow(), host.hwnd());
    }
    test::KitHost& host = test::Host();
};

TEST_F(MessageBoxTest, OkBoxIsTheTextPlusAHundredWideAndEscapeGivesCancel) {
    const char* text = "Cannot create file 'C:\\some\\rather\\long\\name.htm'";
    BoxScript script(L"Error", [](HWND box) { Key(box, VK_ESCAPE); });
    EXPECT_EQ(CXMessageBox::Error(text), kResultCancel);
    ASSERT_TRUE(script.seen.found);
    const int w = WidestLine({L"Cannot create file 'C:\\some\\rather\\long\\name.htm'"});
    EXPECT_EQ(Width(script.seen.window), w + 100);
    EXPECT_EQ(Height(script.seen.window), 15 + 110);
    // Whole-number division: a text 300 wide gives a box of 400 and a button at 325 / 2 = 162.
    EXPECT_EQ(script.seen.buttons[0].left, (w + 25) / 2);
    EXPECT_EQ(script.seen.buttons[0].top, 65);
    EXPECT_EQ(Width(script.seen.buttons[0]), 70);
    EXPECT_TRUE(script.seen.visible[0]);
    EXPECT_FALSE(script.seen.visible[1] || script.seen.visible[2]);
    EXPECT_FALSE(script.seen.ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
    EXPECT_EQ(script.seen.text, Widen(text));
}

TEST_F(MessageBoxTest, ThreeLinesMakeItTallerAndEnterOnOkGivesOk) {
    BoxScript script(L"Info", [](HWND box) { Key(box, VK_RETURN); });
    EXPECT_EQ(CXMessageBox::Show(u"Backup done\nthree files\nin the folder", kBoxOk, kIconInfo), kResultOk);
    ASSERT_TRUE(script.seen.found);
    EXPECT_EQ(Height(script.seen.window), 3 * 15 + 110);  // two lines more than one: 30 pixels
    // The button moves down with the added lines: 65 + 2 * 15 = 95.
    EXPECT_EQ(script.seen.buttons[0].top, 95);
}

TEST_F(MessageBoxTest, ShortQuestionStillGetsRoomForTwoButtons) {
    BoxScript script(L"Warning", [](HWND box) { Click(box, 1); });
    EXPECT_EQ(CXMessageBox::Show(std::string_view("Delete?"), kBoxYesNo, kIconWarning), kResultNo);
    ASSERT_TRUE(script.seen.found);
    // The minimum for two usual buttons: 15 + 70 + 20 + 70 + 15 = 190, which puts the second at 15
    // + 70 + 20 = 105.
    EXPECT_EQ(Width(script.seen.window), 190);
    EXPECT_EQ(script.seen.buttons[0].left, 15);
    EXPECT_EQ(script.seen.buttons[1].left, 105);
    EXPECT_FALSE(script.seen.visible[2]);
}

TEST_F(MessageBoxTest, YesAndTheCloseBox) {
    BoxScript yes(L"Warning", [](HWND box) { Click(box, 0); });
    EXPECT_EQ(CXMessageBox::Show(u"Delete the page?", kBoxYesNo, kIconWarning), kResultYes);
    // The first script is still in scope but finished with the first box, so only this one
    // answers. Closing gives Cancel even though the box has no such button.
    BoxScript close(L"Warning", [](HWND box) { PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(CXMessageBox::Show(u"Delete the page?", kBoxYesNo, kIconWarning), kResultCancel);
}

// A question's own answers: buttons as wide as their texts need, never narrower than the usual
// ones, side by side inside the box; the first is the default, Escape answers neither.
TEST_F(MessageBoxTest, AQuestionWithItsOwnAnswersSizesItsButtonsToThem) {
    const Text question = u"The copy in X has lost 4 of 5 links since the last sync";
    const struct {
        const char* name;
        std::function<void(HWND)> act;
        int result;
    } answers[] = {
        {"Enter", [](HWND box) { Key(box, VK_RETURN); }, kResultYes},
        {"the first", [](HWND box) { Click(box, 0); }, kResultYes},
        {"the second", [](HWND box) { Click(box, 1); }, kResultNo},
        {"Escape", [](HWND box) { Key(box, VK_ESCAPE); }, kResultCancel},
    };
    for (const auto& a : answers) {
        BoxScript script(L"Warning", a.act);
        EXPECT_EQ(CXMessageBox::Ask(question, u"Keep this machine's", u"Apply"), a.result) << a.name;
        ASSERT_TRUE(script.seen.found) << a.name;
        const Seen& seen = script.seen;
        EXPECT_EQ(seen.labels[0], u"Keep this machine's");
        EXPECT_EQ(seen.labels[1], u"Apply");
        EXPECT_GE(Width(seen.buttons[0]), WidestLine({L"Keep this machine's"}) + 20)
            << "room around the text";
        EXPECT_GT(Width(seen.buttons[0]), 70);
        EXPECT_EQ(Width(seen.buttons[1]), 70);
        EXPECT_LE(seen.buttons[0].right + 20, seen.buttons[1].left);
        EXPECT_GE(seen.buttons[0].left, 15);
        // The window width includes the frame while the button edge is in client coordinates, so
        // this bound is looser by the frame's width.
        EXPECT_LE(seen.buttons[1].right, Width(seen.window) - 15);
        EXPECT_EQ(Width(seen.window),
                  WidestLine({L"The copy in X has lost 4 of 5 links since the last sync"}) + 100);
        EXPECT_FALSE(seen.visible[2]);
    }
    // A short question widens to hold long answers.
    BoxScript script(L"Info", [](HWND box) { Key(box, VK_ESCAPE); });
    // The icon decides the title the script must look for: Info here, Warning in the loop above,
    // where no icon is passed.
    CXMessageBox::Ask(u"Keep?", u"Keep this machine's", u"Keep the other one's", kIconInfo);
    ASSERT_TRUE(script.seen.found);
    EXPECT_GE(Width(script.seen.window) - 15, script.seen.buttons[1].right);
    EXPECT_GE(script.seen.buttons[0].left, 15);
    EXPECT_GE(Width(script.seen.buttons[1]), WidestLine({L"Keep the other one's"}) + 20);
}

TEST_F(MessageBoxTest, ThreeButtonsWithTheThirdAsDefault) {
    HWND cancel = nullptr;
    BoxScript script(L"Warning", [&](HWND box) {
        cancel = GetDlgItem(box, IDC_MB_BUTTON3);
        Key(box, VK_RETURN);
    });
    EXPECT_EQ(CXMessageBox::Show(u"Save changes?", kBoxYesNoCancel | kBoxDefaultThird, kIconWarning),
              kResultCancel);
    ASSERT_TRUE(script.seen.found);
    // Escape would give the same result, so the focus is what shows that the third button was the
    // default.
    EXPECT_EQ(script.seen.focus, cancel);
    // Less than the 280 that three 70-wide buttons with 20 between and 15 at the sides would take,
    // so the two-button sum does not carry over.
    EXPECT_EQ(Width(script.seen.window), 250);
    EXPECT_TRUE(script.seen.visible[0] && script.seen.visible[1] && script.seen.visible[2]);
}

TEST_F(MessageBoxTest, AQuitMessageEndsTheBoxAndIsHandedBack) {
    BoxScript script(L"Info", [](HWND) { PostQuitMessage(3); });
    EXPECT_EQ(CXMessageBox::Show(u"Busy", kBoxOk, kIconInfo), kResultCancel);
    MSG msg;
    // The box's loop consumes the quit message, so it must be posted again for the outer loop,
    // exit code included. Removing it here also keeps it from ending a later test's loop.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_TRUE(IsWindowEnabled(host.hwnd()));
}

TEST_F(MessageBoxTest, ACloseForAnotherWindowWaitsUntilTheBoxIsAnswered) {
    // The floating editor posts itself a close as it goes; a question asked right after an edit
    // must still be answered by the user.
    CXEdit other;
    ASSERT_TRUE(other.Create(host.hwnd(), RECT{10, 10, 200, 32}, 601));
    const HWND otherWindow = other.hwnd();
    // Already queued when the box starts its loop, so that loop is the first to meet it.
    PostMessageW(otherWindow, WM_CLOSE, 0, 0);
    BoxScript script(L"Warning", [](HWND box) { PostMessageW(box, WM_COMMAND, IDC_MB_BUTTON1, 0); });
    EXPECT_EQ(CXMessageBox::Show(u"Delete selected items?", kBoxYesNo, kIconWarning), kResultYes);
    ASSERT_TRUE(script.seen.found);
    // Checked before messages are pumped again, so the window can only be gone if the box's loop
    // let the close through.
    EXPECT_TRUE(IsWindow(otherWindow)) << "not closed while the box was up";
    EXPECT_TRUE(test::PumpUntil([&] { return !IsWindow(otherWindow); })) << "closed once the box was done";
}

TEST_F(MessageBoxTest, RequiredFieldCheck) {
    CXEdit name;
    ASSERT_TRUE(name.Create(host.hwnd(), RECT{10, 10, 200, 32}, 600));
    name.SetText(u"Links");
    // No script is waiting here: a filled field must pass without a box, since nothing would
    // answer one.
    EXPECT_TRUE(CheckRequiredField(name, "Enter a name"));
    name.SetText(Text());
    BoxScript script(L"Error", [](HWND box) { Key(box, VK_ESCAPE); });
    EXPECT_FALSE(CheckRequiredField(name, "Enter a name"));
    EXPECT_EQ(script.seen.text, u"Enter a name");
    // After the error is dismissed the focus is on the empty field, ready for typing.
    EXPECT_EQ(GetFocus(), name.hwnd());
}

}  // namespace
}  // namespace lc
