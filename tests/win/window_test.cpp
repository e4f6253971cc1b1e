// The Win32 layer: binding, dispatch, subclassing, reflection, pre-translation and modal dialogs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "resources/resource.h"
#include "tests/win/support/win_test.h"
#include "win/dialog.h"
#include "win/message_loop.h"
#include "win/paint_buffer.h"
#include "win/window.h"
#include "win/wtext.h"

namespace lc {
namespace {

// Messages from WM_APP up are left to applications, so the system sends none by this number and
// the tests can count it exactly.
constexpr UINT kProbe = WM_APP + 1;

// Records what reaches it; answers kProbe with 42 and leaves everything else to Default.
class Recorder : public Window {
public:
    std::vector<UINT> seen;
    bool hwndAtCreate = false;
    int detached = 0;
    bool swallowReflected = false;
    std::vector<UINT> reflected;
    std::vector<UINT> pretranslated;
    bool handlePretranslate = false;

    // Notes the probe even when declining it, so a test can tell that the object was asked.
    // Returning true keeps the message from being dispatched.
    bool PreTranslateMessage(MSG& msg) override {
        if (msg.message == kProbe) pretranslated.push_back(msg.message);
        return handlePretranslate && msg.message == kProbe;
    }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        // Noted before any handling, so messages that the base class or the control's own
        // procedure then answers are listed too.
        seen.push_back(msg);
        if (msg == WM_CREATE) hwndAtCreate = hwnd() != nullptr;
        if (msg == kProbe) return 42;
        return Window::OnMessage(msg, wp, lp);
    }
    bool OnReflected(UINT msg, WPARAM, LPARAM, LRESULT& result) override {
        reflected.push_back(msg);
        // Set even when the message is declined; only a true return makes the 7 count as the
        // answer.
        result = 7;
        return swallowReflected;
    }
    void OnDetached() override { ++detached; }
};

bool Saw(const Recorder& r, UINT msg) {
    for (UINT m : r.seen) {
        if (m == msg) return true;
    }
    return false;
}

const RECT kBox{10, 10, 210, 110};

TEST(Window, OwnClassBindsAtCreationAndUnbindsWhenDestroyed) {
    Recorder window;
    ASSERT_TRUE(window.Create(Window::kDefaultClass, 0, WS_OVERLAPPEDWINDOW, kBox, nullptr));
    const HWND hwnd = window.hwnd();
    EXPECT_TRUE(window.hwndAtCreate);
    EXPECT_EQ(Window::FromHandle(hwnd), &window);
    EXPECT_EQ(window.Send(kProbe), 42);
    // What the object does not handle goes to the default procedure.
    SetWindowTextW(hwnd, L"title");
    EXPECT_EQ(GetWindowTextOf(hwnd), u"title");
    // DestroyWindow returns after the window has handled its last messages, so the unbinding can
    // be checked at once.
    DestroyWindow(hwnd);
    EXPECT_EQ(window.hwnd(), nullptr);
    EXPECT_EQ(window.detached, 1);
    EXPECT_EQ(Window::FromHandle(hwnd), nullptr);
}

// A handler that throws: without the catch in dispatch the exception would unwind through the
// system's frames and end the test program. The message is dropped, the fault handler hears of it
// (out of memory told apart), and the window goes on working.
class Thrower : public Window {
protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kProbe && wp == 1) throw std::bad_alloc();
        if (msg == kProbe && wp == 2) throw std::runtime_error("broken");
        if (msg == kProbe) return 42;
        return Window::OnMessage(msg, wp, lp);
    }
};

TEST(Window, AThrowingHandlerIsReportedAndTheWindowGoesOn) {
    std::vector<int> faults;
    Window::SetFaultHandler([](bool outOfMemory, void* seen) {
        static_cast<std::vector<int>*>(seen)->push_back(outOfMemory ? 1 : 2);
    }, &faults);
    Thrower window;
    ASSERT_TRUE(window.Create(Window::kDefaultClass, 0, WS_OVERLAPPEDWINDOW, kBox, nullptr));
    EXPECT_EQ(window.Send(kProbe, 1), 0);
    EXPECT_EQ(window.Send(kProbe, 2), 0);
    ASSERT_TRUE(window.Post(kProbe, 1));
    EXPECT_TRUE(test::PumpUntil([&] { return faults.size() == 3; }));
    EXPECT_EQ(faults, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(window.Send(kProbe), 42);
    Window::SetFaultHandler(nullptr, nullptr);
    window.Destroy();
}

TEST(Window, AnObjectThatDiesFirstDestroysItsWindowWithoutHearingFromIt) {
    HWND hwnd = nullptr;
    {
        auto window = std::make_unique<Recorder>();
        ASSERT_TRUE(window->Create(Window::kDefaultClass, 0, WS_OVERLAPPEDWINDOW, kBox, nullptr));
        // Copied out because the object no longer exists when the handle is checked.
        hwnd = window->hwnd();
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(Window, AttachedControlKeepsWorkingAndDetachLeavesItAlive) {
    // Made with the plain Win32 call, so the object attaches to a window it did not create. That
    // decides who ends it: a window made by Create dies with its object, an attached one is only
    // unbound.
    const HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    {
        Recorder control;
        ASSERT_TRUE(control.Attach(edit));
        EXPECT_EQ(Window::FromHandle(edit), &control);
        SetWindowTextW(edit, L"abc");
        EXPECT_TRUE(Saw(control, WM_SETTEXT));
        EXPECT_EQ(GetWindowTextOf(edit), u"abc");  // the edit's own procedure still ran
        Recorder second;
        EXPECT_FALSE(second.Attach(edit));  // one object per window
        control.Detach();
        EXPECT_EQ(control.hwnd(), nullptr);
        // Emptied so that anything found after the next call could only have arrived through a
        // binding that Detach left behind.
        control.seen.clear();
        SetWindowTextW(edit, L"def");
        EXPECT_TRUE(control.seen.empty());
        // Shows that a detached object can be bound again, and leaves it attached for the end of
        // the scope.
        ASSERT_TRUE(control.Attach(edit));
    }
    // The object went out of scope while attached: the control lives on, unbound.
    EXPECT_TRUE(IsWindow(edit));
    EXPECT_EQ(Window::FromHandle(edit), nullptr);
    SetWindowTextW(edit, L"ghi");
    EXPECT_EQ(GetWindowTextOf(edit), u"ghi");
    // No object owns the control, so the test destroys it itself.
    DestroyWindow(edit);
}

TEST(Window, ControlDestroyedWhileAttachedUnbindsTheObject) {
    Recorder control;
    ASSERT_TRUE(control.CreateControl(L"BUTTON", 0, WS_POPUP, kBox, nullptr, 0, L"b"));
    const HWND button = control.hwnd();
    // Destroyed through the bare handle, without the object's help: it has to learn of this from
    // the window's own messages.
    DestroyWindow(button);
    EXPECT_EQ(control.hwnd(), nullptr);
    EXPECT_EQ(control.detached, 1);
}

TEST(Window, ParentMessagesAboutAChildReachTheChildFirst) {
    Recorder parent;
    ASSERT_TRUE(parent.Create(Window::kDefaultClass, 0, WS_OVERLAPPEDWINDOW, kBox, nullptr));
    Recorder child;
    // Control id 5 is the one that the WM_COMMAND below carries in its low word.
    ASSERT_TRUE(
        child.CreateControl(L"STATIC", 0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, parent.hwnd(), 5, L"x"));
    test::Canvas canvas(50, 20, RGB(0, 0, 0));
    // Declined by the child: the parent sees it too.
    parent.seen.clear();
    // The lParam names the child window, which is how the parent's side finds the object to ask
    // first.
    SendMessageW(parent.hwnd(), WM_CTLCOLORSTATIC, WPARAM(canvas.dc()), LPARAM(child.hwnd()));
    ASSERT_EQ(child.reflected.size(), 1u);
    EXPECT_EQ(child.reflected[0], UINT(WM_CTLCOLORSTATIC));
    EXPECT_TRUE(Saw(parent, WM_CTLCOLORSTATIC));
    // Taken by the child: its answer is the answer and the parent does not see it.
    child.swallowReflected = true;
    parent.seen.clear();
    // The 7 is the result set in OnReflected, handed back to the sender as the parent's answer.
    EXPECT_EQ(SendMessageW(parent.hwnd(), WM_COMMAND, MAKEWPARAM(5, 0), LPARAM(child.hwnd())), 7);
    EXPECT_FALSE(Saw(parent, WM_COMMAND));
    // A menu command names no control and goes to the parent alone.
    child.reflected.clear();
    // With an lParam of 0 there is no control to reflect to, whatever the id in the low word.
    SendMessageW(parent.hwnd(), WM_COMMAND, MAKEWPARAM(9, 0), 0);
    EXPECT_TRUE(child.reflected.empty());
    EXPECT_TRUE(Saw(parent, WM_COMMAND));
}

TEST(Window, PreTranslationRunsFromTheChildUpAndCanKeepAMessage) {
    Recorder parent;
    ASSERT_TRUE(parent.Create(Window::kDefaultClass, 0, WS_OVERLAPPEDWINDOW, kBox, nullptr));
    Recorder child;
    ASSERT_TRUE(child.Create(Window::kDefaultClass, 0, WS_CHILD, RECT{0, 0, 10, 10}, parent.hwnd(), 1));
    // Built by hand and passed straight to the dispatcher, so the test needs no queue or running
    // loop.
    MSG msg{child.hwnd(), kProbe, 0, 0, 0, {}};
    DispatchThreadMessage(msg);
    EXPECT_EQ(child.pretranslated.size(), 1u);
    EXPECT_EQ(parent.pretranslated.size(), 1u);
    EXPECT_TRUE(Saw(child, kProbe));
    // Kept by the parent: never dispatched to the child.
    parent.handlePretranslate = true;
    child.seen.clear();
    DispatchThreadMessage(msg);
    // The second entry shows that the parent was asked again and that its true return, not a
    // skipped step, stopped the message.
    EXPECT_EQ(parent.pretranslated.size(), 2u);
    EXPECT_FALSE(Saw(child, kProbe));
}

// A dialog that runs a test's callback from inside its modal loop. OnInitDialog posts the probe,
// and OnMessage calls whenRunning when the loop delivers it. Unless endInInit is set, the callback
// has to bring the dialog to an end, or RunModal does not return.
class TestDialog : public Dialog {
public:
    TestDialog() : Dialog(IDD_HOST) {}
    bool endInInit = false;
    int initCount = 0;
    std::function<void(TestDialog&)> whenRunning;

protected:
    bool OnInitDialog() override {
        ++initCount;
        // Ends the dialog before its loop has started, the case in which it must not be shown.
        if (endInInit) EndModal(5);
        // Posted, not called, so that the callback runs after initialisation. Nothing is posted
        // without a callback, because calling an empty std::function throws.
        if (whenRunning) Post(kProbe);
        return true;
    }
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == kProbe) {
            whenRunning(*this);
            return 0;
        }
        return Dialog::OnMessage(msg, wp, lp);
    }
};

TEST(Dialog, RunModalDisablesOnlyItsOwnerAndReturnsTheResult) {
    Recorder owner, other;
    ASSERT_TRUE(owner.Create(Window::kDefaultClass, 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, kBox, nullptr));
    ASSERT_TRUE(other.Create(Window::kDefaultClass, 0, WS_OVERLAPPEDWINDOW, kBox, nullptr));
    TestDialog dialog;
    // Each flag starts as the opposite of what is expected, so a callback that never ran fails the
    // checks.
    bool ownerEnabled = true, otherEnabled = false, visible = false, bound = false;
    // Capturing locals by reference works because RunModal returns only after the callback has
    // run, while they still exist.
    dialog.whenRunning = [&](TestDialog& d) {
        ownerEnabled = IsWindowEnabled(owner.hwnd());
        otherEnabled = IsWindowEnabled(other.hwnd());
        visible = IsWindowVisible(d.hwnd());
        // The binding is checked both ways: from handle to object, and through the object's
        // address in the window's user data.
        bound =
            Window::FromHandle(d.hwnd()) == &d && GetWindowLongPtrW(d.hwnd(), GWLP_USERDATA) == LONG_PTR(&d);
        d.EndModal(17);
    };
    EXPECT_EQ(dialog.RunModal(owner.hwnd()), 17);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(otherEnabled);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(bound);
    EXPECT_EQ(dialog.initCount, 1);
    // The owner must be usable again once RunModal returns, and the dialog's window is gone by
    // then.
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_EQ(dialog.hwnd(), nullptr);
}

TEST(Dialog, EndedDuringInitialisationItIsNeverShown) {
    TestDialog dialog;
    dialog.endInInit = true;
    int shows = 0;
    // A thread timer would see the window if the loop ran; it must not run at all.
    test::ThreadTimer watch(1, [&] {
        if (dialog.hwnd() && IsWindowVisible(dialog.hwnd())) ++shows;
        return false;
    });
    // The 5 given to EndModal during initialisation has to survive as the result even though no
    // loop ran.
    EXPECT_EQ(dialog.RunModal(nullptr), 5);
    EXPECT_EQ(shows, 0);
}

TEST(Dialog, EscapeGoesThroughTheDialogManagerToCancel) {
    TestDialog dialog;
    // Posted so that it passes through the modal loop, where the dialog manager turns Escape into
    // Cancel. A sent message would go straight to the window procedure and skip that step.
    dialog.whenRunning = [](TestDialog& d) { PostMessageW(d.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); };
    EXPECT_EQ(dialog.RunModal(nullptr), IDCANCEL);
}

TEST(Dialog, CloseBoxCancelsAndADestroyedDialogEndsTheLoop) {
    TestDialog closed;
    closed.whenRunning = [](TestDialog& d) { PostMessageW(d.hwnd(), WM_CLOSE, 0, 0); };
    EXPECT_EQ(closed.RunModal(nullptr), IDCANCEL);
    TestDialog destroyed;
    // No EndModal is called here, so the loop has to notice that its window is gone; -1 tells this
    // apart from a chosen result.
    destroyed.whenRunning = [](TestDialog& d) { DestroyWindow(d.hwnd()); };
    EXPECT_EQ(destroyed.RunModal(nullptr), -1);
}

TEST(PaintBuffer, PaintsInTargetCoordinatesAndCopiesOnlyItsRectangle) {
    test::Canvas target(40, 30, RGB(1, 2, 3));
    {
        // The buffer covers 20 by 20 pixels, yet drawing uses the target's own coordinates: (10,
        // 5) is its top left corner, not (0, 0).
        PaintBuffer outer(target.dc(), RECT{10, 5, 30, 25});
        ASSERT_TRUE(outer.offScreen());
        FillSolid(outer.dc(), RECT{10, 5, 30, 25}, RGB(200, 0, 0));
        FillSolid(outer.dc(), RECT{12, 7, 14, 9}, RGB(0, 200, 0));
        // A buffer inside a buffer gets a bitmap of its own.
        {
            // Copied into the outer buffer at its closing brace, so the blue square reaches the
            // target only with the outer copy.
            PaintBuffer inner(outer.dc(), RECT{20, 15, 25, 20});
            ASSERT_TRUE(inner.offScreen());
            FillSolid(inner.dc(), RECT{20, 15, 25, 20}, RGB(0, 0, 200));
        }
        EXPECT_EQ(target.At(12, 7), RGB(1, 2, 3));  // nothing reaches the target before the end
    }
    EXPECT_EQ(target.At(10, 5), RGB(200, 0, 0));
    // Right and bottom edges are exclusive: (29, 24) is the last pixel inside, and (30, 25) below
    // must keep the old colour.
    EXPECT_EQ(target.At(29, 24), RGB(200, 0, 0));
    EXPECT_EQ(target.At(12, 7), RGB(0, 200, 0));
    EXPECT_EQ(target.At(22, 17), RGB(0, 0, 200));
    EXPECT_EQ(target.At(9, 5), RGB(1, 2, 3));
    EXPECT_EQ(target.At(30, 25), RGB(1, 2, 3));
    // The shared bitmap is free again and grows when a larger buffer is asked for.
    test::Canvas large(300, 200, RGB(1, 2, 3));
    {
        // Far larger than the 20 by 20 buffer before it; the check of (299, 199), the last pixel,
        // shows that the whole area was covered.
        PaintBuffer buffer(large.dc(), RECT{0, 0, 300, 200});
        FillSolid(buffer.dc(), RECT{0, 0, 300, 200}, RGB(9, 9, 9));
    }
    EXPECT_EQ(large.At(299, 199), RGB(9, 9, 9));
}

TEST(Gdi, SelectionsAndDeviceStateAreGivenBack) {
    test::Canvas canvas(4, 4, RGB(0, 0, 0));
    const HGDIOBJ before = GetCurrentObject(canvas.dc(), OBJ_PEN);
    // Declared after the canvas, so it is deleted first. It must be out of the device context by
    // then, since GDI does not delete a pen that is still selected.
    Pen pen = SolidPen(RGB(1, 1, 1));
    {
        Select selected(canvas.dc(), pen.get());
        EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen.get());
    }
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), before);
    {
        // Unlike Select, which puts back one object, this restores the whole state: the text
        // colour and a pen selected with a bare SelectObject.
        DcState state(canvas.dc());
        SetTextColor(canvas.dc(), RGB(5, 6, 7));
        SelectObject(canvas.dc(), pen.get());
    }
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), before);
}

}  // namespace
}  // namespace lc
