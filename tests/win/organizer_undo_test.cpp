// Ctrl+Z in the main window takes a delete back in place: the page's windows stay, its groups stay
// expanded and the item that came back is selected and shown. And running out of memory: a step
// that cannot be recorded keeps the change, a handler that fails says so, and the program goes on.
#include <gtest/gtest.h>
#include <windows.h>

#include <new>

#include "app/application.h"
#include "app/organizer_dlg.h"
#include "app/paths_model.h"
#include "model/workspace_doc.h"
#include "tests/win/organizer_fixture.h"
#include "tests/win/support/win_test.h"
#include "util/file.h"
#include "win/message_loop.h"
#include "workspace/group_wnd.h"
#include "workspace/page_ctrl.h"

namespace lc {
namespace {

using test::ScriptedOrganizer;

// Puts Ctrl into this thread's keyboard state and hands the key straight to the program's
// dispatcher instead of queueing it, so the message is dispatched while Ctrl still counts as held.
// Ctrl is released again afterwards, or later input in the test would be read as shortcuts.
void PressCtrl(HWND window, WPARAM key) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit of a key's byte marks it as down.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG msg{window, WM_KEYDOWN, key, 1, GetTickCount(), {}};
    DispatchThreadMessage(msg);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

// The child at a zero-based index, or null when there are too few. With the page below, index 1
// under Outer starts at Inner, takes one step and ends at Gone. The parent itself must not be
// null.
CXTreeNode* Child(CXTreeNode* parent, int index) {
    CXTreeNode* c = parent->firstChild;
    while (c && index-- > 0) c = c->nextSibling;
    return c;
}

TEST(OrganizerUndo, CtrlZAfterADeleteKeepsTheGroupsExpandedAndSelectsWhatCameBack) {
    test::TempFolder folder;
    test::WriteDefaultConfig(folder);
    Text page = u"pag=Main\r\ncol=e0cbb0\r\nwnd=Panel\r\npos=20,20,300,400\r\ncol=ffffff\r\n";
    // The number after "grp=" is the depth: Outer holds Inner (with Deep) and Gone (with Under),
    // and Other holds Child.
    page += u"grp=0,Outer\r\ngrp=1,Inner\r\ngrp=2,Deep\r\ngrp=1,Gone\r\ngrp=2,Under\r\ngrp=0,Other\r\ngrp=1,Child\r\n";
    ASSERT_TRUE(WriteTextFile(PageFilePath(0, folder.path()), page));

    ScriptedOrganizer organizer(folder.path());
    // Filled in by the script and checked once the window has closed. An ASSERT inside the script
    // leaves only the lambda, so flags not reached stay false and fail the checks at the end.
    bool same = false, expanded = false, selected = false, shown = false, windowKept = false;
    organizer.script = [&](ScriptedOrganizer& o) {
        CXWorkspaceDoc& doc = o.GetDocument();
        ASSERT_EQ(doc.PageCount(), 1);
        CXDocPanel& panel = *doc.Page(0)->panels[0];
        CXTreeModel& tree = panel.tree();
        CXTreeNode* outer = tree.Root()->firstChild;
        CXTreeNode* inner = Child(outer, 0);
        CXTreeNode* gone = Child(outer, 1);
        CXTreeNode* other = outer->nextSibling;
        for (CXTreeNode* group : {outer, inner, other}) tree.Expand(group, true);
        CXPageCtrl* view = o.GetPages().CurrentPage();
        ASSERT_NE(view, nullptr);
        CXGroupWnd* window = view->Panel(0);
        SetFocus(window->tree().hwnd());

        // Gone is the selected item when it is deleted; the selection then moves to Other, so the
        // undo has to bring it back to Gone.
        tree.SelectOnly(gone, false);
        ASSERT_TRUE(o.GetPages().Commands().document().PageOf(&panel) >= 0);
        {
            // The braces end the step before Ctrl+Z is pressed.
            CXUndoStep step(doc.undo());
            tree.DeleteNode(gone);
        }
        tree.SelectOnly(other, false);
        PressCtrl(o.hwnd(), 'Z');
        // Gone's pointer is dereferenced again only after the tree reports that it holds that
        // node.
        ASSERT_TRUE(test::PumpUntil([&] { return tree.HoldsNode(gone); }));
        same = outer == tree.Root()->firstChild && Child(outer, 0) == inner && Child(outer, 1) == gone &&
               outer->nextSibling == other;
        expanded = outer->IsExpanded() && inner->IsExpanded() && other->IsExpanded();
        selected = gone->IsSelected() && tree.CurrentNode() == gone && !other->IsSelected();
        const Rect row = tree.RowRect(gone, true);
        // The whole height of the row must lie inside the client area; a partly scrolled-off row
        // fails.
        shown = tree.IsRow(gone) && row.top >= 0 && row.bottom <= tree.ClientRect().bottom;
        windowKept = o.GetPages().CurrentPage() == view && view->Panel(0) == window;
    };
    organizer.RunModal(nullptr);
    EXPECT_TRUE(same) << "the untouched nodes are the same objects";
    EXPECT_TRUE(expanded);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(windowKept) << "the page's windows are not made anew";
}

// A window whose handler runs out of memory on kFail.
constexpr UINT kFail = WM_APP + 5;
class OutOfMemory : public Window {
protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        // Thrown directly, so the failure path runs without memory really being exhausted.
        if (msg == kFail) throw std::bad_alloc();
        return Window::OnMessage(msg, wp, lp);
    }
};

// A message box of this thread owned by the window, shown.
HWND OwnedBox(HWND owner) {
    // Goes through the top-level windows for a visible one of the system's dialog class. A box not
    // yet visible gives null, so a caller on a timer simply asks again.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 16);
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId() && GetWindow(w, GW_OWNER) == owner &&
            IsWindowVisible(w) && lstrcmpW(cls, L"#32770") == 0)
            return w;
    }
    return nullptr;
}

TEST(OrganizerUndo, RunningOutOfMemoryKeepsTheChangeSaysSoAndTheProgramGoesOn) {
    test::TempFolder folder;
    test::WriteDefaultConfig(folder);
    ASSERT_TRUE(WriteTextFile(PageFilePath(0, folder.path()),
                              u"pag=Main\r\ncol=e0cbb0\r\nwnd=Panel\r\npos=20,20,300,400\r\ncol=ffffff\r\n"
                              u"grp=0,Kept\r\ngrp=0,Gone\r\n"));
    ScriptedOrganizer organizer(folder.path());
    // The counts start at values that the final checks reject, in case the script ends early.
    size_t left = 0, stepsAfter = 1;
    bool modified = false, boxDuringDelete = false, goesOn = false;
    Text said;
    organizer.script = [&](ScriptedOrganizer& o) {
        CXWorkspaceDoc& doc = o.GetDocument();
        CXDocPanel& panel = *doc.Page(0)->panels[0];
        CXTreeModel& tree = panel.tree();
        // Leaves an older step in the history, so the count of 0 later shows that this one went
        // too, not just the delete's.
        o.GetPages().Commands().RenameItem(panel, tree.Root()->firstChild, TK_NAME, u"Renamed");
        // Cleared after the rename, so a set flag can only come from what follows.
        App().modified().Set(0);

        // No memory for the delete's step: the delete stays, the history goes, nothing to say.
        doc.undo().SetAllocationProbe([] { throw std::bad_alloc(); });
        {
            CXUndoStep step(doc.undo());
            tree.DeleteNode(tree.Root()->firstChild->nextSibling);
        }
        // Removed before the last rename, which has to be recorded again.
        doc.undo().SetAllocationProbe(nullptr);
        boxDuringDelete = OwnedBox(o.hwnd()) != nullptr;
        modified = App().modified().Get() != 0;
        PressCtrl(o.hwnd(), 'Z');
        PumpWaitingMessages();
        left = tree.NodeCount();
        stepsAfter = doc.undo().StepCount();

        // A handler out of memory: the program's message, then it goes on.
        OutOfMemory failing;
        ASSERT_TRUE(failing.Create(Window::kDefaultClass, 0, WS_CHILD, RECT{0, 0, 10, 10}, o.hwnd()));
        // Set up before the message is sent, because the box waits for an answer inside that call
        // and only this timer gives one. It returns false until the box shows, then reads its text
        // and presses OK.
        test::ThreadTimer answer(20, [&] {
            const HWND box = OwnedBox(o.hwnd());
            if (!box) return false;
            said = test::StaticTexts(box);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        });
        failing.Send(kFail);
        failing.Destroy();
        o.GetPages().Commands().RenameItem(panel, tree.Root()->firstChild, TK_NAME, u"Again");
        // Undoing "Again" must give "Renamed", not the file's "Kept": new steps are recorded on
        // top of the change whose own step was lost.
        goesOn = IsWindow(o.hwnd()) && doc.undo().Undo() && tree.Root()->firstChild->text() == u"Renamed";
    };
    organizer.RunModal(nullptr);
    EXPECT_FALSE(boxDuringDelete);
    EXPECT_TRUE(modified);
    EXPECT_EQ(left, 1u) << "the delete kept, Ctrl+Z had nothing to take back";
    EXPECT_EQ(stepsAfter, 0u);
    EXPECT_NE(said.find(u"Not enough memory"), Text::npos) << Utf16ToUtf8(said);
    EXPECT_TRUE(goesOn);
}

}  // namespace
}  // namespace lc
