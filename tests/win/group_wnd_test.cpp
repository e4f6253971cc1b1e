// Panels: layout and painting, the caption's zones, cursor and hint, moving and resizing through
// the caption and the frame, renaming in place, the caption menu, and what edit mode changes.
#include <gtest/gtest.h>

#include <vector>

#include "tests/win/workspace_fixture.h"
#include "uikit/kit.h"
#include "win/wtext.h"

namespace lc {
namespace {

using test::Workspace;

// The workspace owns the page and the panel; the two raw pointers are only looked up here and stay
// usable while ws lives and the panel is not deleted. The default rectangle gives a panel of 300
// by 300 at (60, 30) on its page, and the literals in the tests below, such as 295, 296 and 299,
// count from that size.
struct PanelFixture {
    Workspace ws;
    CXPageCtrl* page;
    CXGroupWnd* panel;
    explicit PanelFixture(Colour colour = Rgb(100, 200, 50), RECT rect = RECT{60, 30, 360, 330}) {
        ws->AppendPage(u"Main", CXPageArrayCtrl::kDefaultColour);
        page = ws->CurrentPage();
        panel = page->AddPanel(colour, u"Links", rect);
    }
    RECT InPage() const { return page->PanelRect(panel); }
    // The conversion uses the panel's position at the time of the call. A drag test must therefore
    // take its screen point once, before the panel starts to move, and offset that fixed point
    // afterwards.
    POINT Screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(panel->hwnd(), &p);
        return p;
    }
    // Goes straight to the window procedure, so nothing that happens in pre-translation is
    // exercised here; Dispatch is for that.
    void Client(UINT msg, int x, int y, WPARAM keys = 0) {
        SendMessageW(panel->hwnd(), msg, keys, MAKELPARAM(x, y));
    }
    // A message as the message loop hands it over: pre-translation first, then the window.
    void Dispatch(HWND hwnd, UINT msg, int x, int y, WPARAM keys = 0) {
        MSG m{hwnd, msg, keys, MAKELPARAM(x, y), GetTickCount(), {}};
        DispatchThreadMessage(m);
    }
};

TEST(GroupWnd, ChildrenSitInsideTheFrameAndTheTreeGrowsWhenTheBarGoes) {
    PanelFixture f;
    // Caption and tree positions follow the height of the caption font, which is measured at run
    // time. With a height of 13 the caption would span 3 to 20 and the tree would start at 23,
    // three pixels below it.
    const int h1 = Kit().fonts().Height(kFontActiveCaption);
    ASSERT_GT(h1, 0);
    const RECT caption = f.panel->CaptionRect();
    EXPECT_EQ(caption.left, 5);
    EXPECT_EQ(caption.top, 3);
    EXPECT_EQ(caption.right, 295);
    EXPECT_EQ(caption.bottom, h1 + 7);
    auto inPanel = [&](HWND child) {
        RECT r = test::ScreenRect(child);
        // A null source window means screen coordinates, and the count of 2 converts the rectangle
        // as its two corner points.
        MapWindowPoints(nullptr, f.panel->hwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT tree = inPanel(f.panel->tree().hwnd()), bar = inPanel(f.panel->filterBar().hwnd());
    EXPECT_EQ(tree.left, 4);
    EXPECT_EQ(tree.top, h1 + 10);
    EXPECT_EQ(tree.right, 296);
    // The tree ends at 269 and the bar runs from 273 to 296, which leaves four pixels between them
    // and four below the bar.
    EXPECT_EQ(tree.bottom, 300 - 31);
    EXPECT_EQ(bar.left, 4);
    EXPECT_EQ(bar.top, 300 - 27);
    EXPECT_EQ(bar.bottom, 300 - 4);
    EXPECT_TRUE(IsWindowVisible(f.panel->filterBar().hwnd()));
    f.panel->SetEditMode(false);
    tree = inPanel(f.panel->tree().hwnd());
    // Without the bar the tree reaches down to 296, 27 pixels further than before.
    EXPECT_EQ(tree.bottom, 300 - 4);
    EXPECT_FALSE(IsWindowVisible(f.panel->filterBar().hwnd()));
    // Resizing lays the children out again.
    f.panel->SetEditMode(true);
    MoveWindow(f.panel->hwnd(), 60, 30, 200, 150, TRUE);
    bar = inPanel(f.panel->filterBar().hwnd());
    EXPECT_EQ(bar.right, 196);
    EXPECT_EQ(bar.top, 150 - 27);
}

TEST(GroupWnd, PaintsFrameCaptionGradientTextAndSeparator) {
    // One case gives light text and one dark. The expected values equal the panel's colour moved
    // by 192 and held within 0 to 255: 50 + 192 = 242 in the first, 200 - 192 = 8 in the second,
    // with the other channels at their limits.
    const struct {
        Colour colour;
        COLORREF text;
    } cases[] = {{Rgb(100, 200, 50), RGB(255, 255, 242)}, {Rgb(200, 100, 50), RGB(8, 0, 0)}};
    for (const auto& c : cases) {
        PanelFixture f(c.colour);
        EXPECT_EQ(f.panel->textColour(), c.text);
        EXPECT_EQ(f.panel->darkColour(), ColorAdjust(c.colour, -32));
        // An active panel is painted with a focus outline that pushes the frame inwards, so the
        // focus must be gone before the pixels of the plain look are read.
        SetFocus(nullptr);
        test::Canvas canvas(300, 300, RGB(1, 2, 3));
        f.panel->Paint(canvas.dc());
        const COLORREF dark = f.panel->darkColour();
        EXPECT_EQ(canvas.At(0, 100), dark) << "outer frame, left";
        EXPECT_EQ(canvas.At(299, 100), ColorAdjust(dark, -32)) << "outer frame, right";
        EXPECT_EQ(canvas.At(1, 100), ColorAdjust(dark, 64)) << "inner frame, left";
        EXPECT_EQ(canvas.At(2, 150), c.colour) << "fill";
        const RECT caption = f.panel->CaptionRect();
        // The gradient: caption top at -20, three steps brighter per row, from x = 2 to W - 2.
        EXPECT_EQ(canvas.At(2, caption.top), ColorAdjust(c.colour, -20));
        // Four rows below the caption's top the shade is -20 + 3 * 4 = -8. The row at
        // caption.bottom is still part of the gradient, and the separator comes one row lower.
        EXPECT_EQ(canvas.At(290, caption.top + 4), ColorAdjust(c.colour, -8));
        EXPECT_EQ(canvas.At(297, caption.bottom),
                  ColorAdjust(c.colour, 3 * (caption.bottom - caption.top) - 20));
        EXPECT_EQ(canvas.At(298, caption.top + 4), ColorAdjust(dark, 64 - 32))
            << "the gradient stops at W - 2";
        EXPECT_EQ(canvas.At(150, caption.bottom + 1), dark) << "separator";
        // Only a minimum number of pixels in the exact text colour is asked for, since the shapes
        // of the letters depend on the font. The strip left of x = 8 must hold none.
        EXPECT_GT(canvas.Count(RECT{8, caption.top, 60, caption.bottom}, c.text), 10) << "the name";
        EXPECT_EQ(canvas.Count(RECT{0, 0, 8, caption.bottom}, c.text), 0) << "text starts at x = 8";
    }
    // With the focus in the tree: a focus outline, the frame one pixel in, and the bold caption.
    PanelFixture f;
    f.panel->Activate();
    ASSERT_TRUE(f.panel->IsActive());
    test::Canvas canvas(300, 300, RGB(1, 2, 3));
    f.panel->Paint(canvas.dc());
    // The same pixel showed the dark outer frame in the loop above; that frame is now found at x =
    // 1.
    EXPECT_EQ(canvas.At(0, 100), CXGroupWnd::kFocusColour);
    EXPECT_EQ(canvas.At(150, 299), CXGroupWnd::kFocusColour);
    EXPECT_EQ(canvas.At(1, 100), f.panel->darkColour());
}

TEST(GroupWnd, CaptionHintCursorAndTheCtrlKey) {
    PanelFixture f;
    // The point (100, 8) lies in the caption band, which starts at y = 3, and well away from the
    // frame's edges.
    f.Client(WM_MOUSEMOVE, 100, 8);
    EXPECT_EQ(f.panel->cursorZone(), DZ_MOVE);
    EXPECT_EQ(test::StatusText(), CXGroupWnd::kCaptionHint);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEALL));
    f.Client(WM_MOUSEMOVE, 100, 8, MK_CONTROL);
    EXPECT_EQ(f.panel->cursorZone(), DZ_INSIDE);
    EXPECT_EQ(test::StatusText(), u"");
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
    f.Client(WM_MOUSEMOVE, 100, 8);
    EXPECT_EQ(test::StatusText(), CXGroupWnd::kCaptionHint);
    // The caption ends at x = 295, so 296 at half height is on the right frame, where the panel
    // can be sized but shows no hint.
    f.Client(WM_MOUSEMOVE, 296, 150);
    EXPECT_EQ(f.panel->cursorZone(), DZ_RIGHT);
    EXPECT_EQ(test::StatusText(), u"");
    // Pressing Ctrl with the mouse resting on the caption turns the cursor into the arrow at once.
    const POINT caption = f.Screen(100, 8);
    // A key message carries no client position, so the real cursor has to rest on the caption as
    // well. The key is addressed to the tree, not to the panel, and must still change the panel's
    // zone.
    SetCursorPos(caption.x, caption.y);
    f.Client(WM_MOUSEMOVE, 100, 8);
    ASSERT_EQ(f.panel->cursorZone(), DZ_MOVE);
    MSG ctrl{f.panel->tree().hwnd(), WM_KEYDOWN, VK_CONTROL, 1, GetTickCount(), {}};
    DispatchThreadMessage(ctrl);
    EXPECT_EQ(f.panel->cursorZone(), DZ_INSIDE);
    EXPECT_EQ(test::StatusText(), u"");
    // The children over which the mouse is choose their own cursors.
    const HWND edit = f.panel->filterBar().edit().hwnd();
    // WM_SETCURSOR names the window under the mouse in its first parameter. FALSE leaves the
    // choice of cursor to that child, while TRUE says the panel has set its own.
    EXPECT_EQ(SendMessageW(f.panel->hwnd(), WM_SETCURSOR, WPARAM(edit), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              FALSE);
    EXPECT_EQ(SendMessageW(f.panel->hwnd(), WM_SETCURSOR, WPARAM(f.panel->hwnd()), HTCLIENT), TRUE);
    // A page shows no hint.
    test::StatusText() = u"stale";
    SendMessageW(f.page->hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(700, 400));
    EXPECT_EQ(test::StatusText(), u"");
}

TEST(GroupWnd, TheCaptionHintGoesWhileAModalDialogIsUp) {
    PanelFixture f;
    f.Client(WM_MOUSEMOVE, 100, 8);
    ASSERT_EQ(test::StatusText(), CXGroupWnd::kCaptionHint);
    // The starting value tells a box that never appeared from one that appeared with an empty
    // status text, which is the result wanted.
    Text whileUp = u"(the box never showed)";
    // While the modal box is up this function is held inside its message loop, so the box is read
    // and answered from a timer. The callback returns false until the box exists.
    test::ThreadTimer answer(20, [&] {
        const HWND box = test::FindThreadWindow(L"Warning");
        if (!box) return false;
        whileUp = test::StatusText();
        PostMessageW(box, WM_COMMAND, test::kNoButton, 0);
        return true;
    });
    f.panel->RequestDelete(true);  // the page asks before deleting the panel
    EXPECT_TRUE(test::PumpUntil([&] { return whileUp != u"(the box never showed)"; }));
    EXPECT_EQ(whileUp, u"");
    EXPECT_EQ(f.page->PanelCount(), 1);
}

TEST(GroupWnd, ACornerDragStopsAt100By50OnTheGrid) {
    PanelFixture f;
    // Five pixels in from the right and bottom edges of a 300 by 300 panel still counts as the
    // corner zone.
    const POINT corner = f.Screen(295, 295);
    test::MouseAt(f.panel->hwnd(), WM_LBUTTONDOWN, corner, MK_LBUTTON);
    ASSERT_EQ(f.panel->dragZone(), DZ_BOTTOM_RIGHT);
    // The right edge would go from 360 to 329 and the bottom from 330 to 313; on the grid of 15
    // they land on 330 and 315, which makes the panel 270 by 285.
    test::MouseAt(f.panel->hwnd(), WM_MOUSEMOVE, POINT{corner.x - 31, corner.y - 17}, MK_LBUTTON);
    RECT r = f.InPage();
    EXPECT_EQ(r.right - r.left, 300 - 30) << "snapped to 15";
    EXPECT_EQ(r.bottom - r.top, 300 - 15);
    // Measured from the press this would leave 60 by 30, so both limits apply. The minimum width
    // of 100 is no multiple of 15: the limit wins over the grid. The top left corner must not
    // move.
    test::MouseAt(f.panel->hwnd(), WM_MOUSEMOVE, POINT{corner.x - 240, corner.y - 270}, MK_LBUTTON);
    test::MouseAt(f.panel->hwnd(), WM_LBUTTONUP, POINT{corner.x - 240, corner.y - 270});
    r = f.InPage();
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 50);
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 30);
}

// The colours on screen at these points, as last painted.
std::vector<COLORREF> ScreenPixels(const std::vector<POINT>& points) {
    // The pixels come from the screen itself, not from a fresh paint, so leftovers of an earlier
    // picture are seen. The panel has to be visible and uncovered, and pending paints must be done
    // first.
    const HDC screen = GetDC(nullptr);
    std::vector<COLORREF> out;
    for (const POINT& p : points) out.push_back(GetPixel(screen, p.x, p.y));
    ReleaseDC(nullptr, screen);
    return out;
}

TEST(GroupWnd, ACornerResizeLeavesNoOldBorderOnThePanelOrThePage) {
    PanelFixture f;
    // Waits until no paint message is pending, so the drag is judged by the repainting it caused
    // by itself.
    auto settle = [] { test::PumpUntil([] { return !GetQueueStatus(QS_PAINT); }); };
    RedrawWindow(f.page->hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const int captionY = f.panel->CaptionRect().top + 4;
    // Grown by a corner drag, then shrunk below the first size.
    const struct { int dx, dy; } drags[] = {{45, 30}, {-90, -60}};
    for (const auto& d : drags) {
        const RECT before = test::ScreenRect(f.panel->hwnd());
        const POINT corner{before.right - 5, before.bottom - 5};
        test::MouseAt(f.panel->hwnd(), WM_LBUTTONDOWN, corner, MK_LBUTTON);
        test::MouseAt(f.panel->hwnd(), WM_MOUSEMOVE, POINT{corner.x + d.dx, corner.y + d.dy}, MK_LBUTTON);
        test::MouseAt(f.panel->hwnd(), WM_LBUTTONUP, POINT{corner.x + d.dx, corner.y + d.dy});
        settle();
        const RECT after = test::ScreenRect(f.panel->hwnd());
        ASSERT_EQ(after.right - before.right, d.dx);
        // Where the old right and bottom borders were: in the caption, down the side, along the
        // bottom and under the Clear button's old place, both inside and outside the new frame.
        const int oldRight = before.right - 1, oldBottom = before.bottom - 1;
        std::vector<POINT> probes;
        for (int y : {int(before.top) + captionY, int(before.top + 100), oldBottom - 12, oldBottom - 2})
            probes.push_back(POINT{oldRight, y});
        for (int x : {int(before.left + 50), oldRight - 20, oldRight - 38})
            probes.push_back(POINT{x, oldBottom});
        // And the Clear button's frame where it now is.
        const RECT clear = test::ScreenRect(f.panel->filterBar().clearButton().hwnd());
        const int clearMiddle = (clear.top + clear.bottom) / 2;
        for (POINT p : {POINT{clear.left, clearMiddle}, POINT{clear.right - 1, clearMiddle},
                        POINT{(clear.left + clear.right) / 2, clear.top},
                        POINT{(clear.left + clear.right) / 2, clear.bottom - 1}})
            probes.push_back(p);
        // The order matters: the screen is read before the forced repaint, then again after it. A
        // probe that the drag's own repainting missed still shows the old border the first time
        // and differs the second.
        const std::vector<COLORREF> shown = ScreenPixels(probes);
        RedrawWindow(f.page->hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const std::vector<COLORREF> repainted = ScreenPixels(probes);
        for (size_t i = 0; i < probes.size(); ++i) {
            EXPECT_EQ(shown[i], repainted[i]) << "drag " << d.dx << ", probe at " << probes[i].x - before.left
                                              << "," << probes[i].y - before.top << " of the old panel";
        }
    }
}

TEST(GroupWnd, EditModeOffBlocksMovesCursorsAndRenames) {
    PanelFixture f;
    f.panel->SetEditMode(false);
    // Planted because a panel out of edit mode must leave the status text alone, neither showing
    // the hint nor clearing what is there.
    test::StatusText() = u"kept";
    f.Client(WM_MOUSEMOVE, 100, 8);
    EXPECT_EQ(f.panel->cursorZone(), DZ_NONE);
    EXPECT_EQ(test::StatusText(), u"kept") << "no status change";
    f.Client(WM_LBUTTONDOWN, 100, 8, MK_LBUTTON);
    // -1 means that no drag is under way, so the press was not taken as the start of a move.
    EXPECT_EQ(f.panel->dragState(), -1);
    f.Client(WM_LBUTTONUP, 100, 8);
    // Sent through Dispatch so that both pre-translation and the window get the chance to open the
    // editor, and neither does.
    f.Dispatch(f.panel->hwnd(), WM_LBUTTONDBLCLK, 100, 8, MK_LBUTTON);
    EXPECT_FALSE(Kit().editor().IsOpen());
    EXPECT_FALSE(f.panel->renaming());
    // The menu still offers the rename.
    CXMenu menu;
    EXPECT_EQ(f.panel->BuildPanelMenu(menu), u"Window Links");
    // Stops the test here if the count is off, since the checks below index entries up to 8.
    ASSERT_EQ(menu.entries().size(), 9u);
    EXPECT_EQ(menu.entries()[0].text, "Rename\tDouble Click");
    EXPECT_EQ(menu.entries()[2].text, "Delete Window");
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(menu.entries()[i].enabled);
    // Moving and sizing from the keyboard need edit mode, as with the mouse.
    EXPECT_EQ(menu.entries()[4].text, "Move");
    EXPECT_EQ(menu.entries()[5].text, "Size");
    EXPECT_FALSE(menu.entries()[4].enabled);
    EXPECT_FALSE(menu.entries()[5].enabled);
    // Nothing done yet, so nothing to take back or redo.
    EXPECT_EQ(menu.entries()[7].text, "Undo\tCtrl+Z");
    EXPECT_EQ(menu.entries()[8].text, "Redo\tCtrl+Y");
    EXPECT_FALSE(menu.entries()[7].enabled);
    EXPECT_FALSE(menu.entries()[8].enabled);
}

TEST(GroupWnd, ADoubleClickRenamesOnTheCaptionOnlyNeverInTheTree) {
    PanelFixture f;
    // The same point in the tree's own coordinates would be on the caption band.
    f.Dispatch(f.panel->tree().hwnd(), WM_LBUTTONDBLCLK, 100, 8, MK_LBUTTON);
    EXPECT_FALSE(f.panel->renaming());
    // The tree may open an editor of its own on a double click; what is ruled out is one whose
    // parent is the panel. Such an editor is closed next, so that the one found later can only
    // come from the caption.
    EXPECT_FALSE(Kit().editor().IsOpen() && Kit().editor().request().parent == f.panel->hwnd());
    if (Kit().editor().IsOpen()) Kit().editor().Close(0);
    f.Dispatch(f.panel->hwnd(), WM_LBUTTONDBLCLK, 100, 8, MK_LBUTTON);
    ASSERT_TRUE(f.panel->renaming());
    ASSERT_TRUE(Kit().editor().IsOpen());
    EXPECT_EQ(Kit().editor().request().text, u"Links");
    RECT expected = f.panel->CaptionRect();
    // The editor starts two pixels left of the caption, at x = 3 instead of 5.
    expected.left -= 2;
    EXPECT_TRUE(EqualRect(&Kit().editor().request().rect, &expected));
    // While renaming the caption is no drag zone.
    f.Client(WM_MOUSEMOVE, 100, 8);
    EXPECT_EQ(f.panel->cursorZone(), DZ_NONE);
    SetWindowTextW(Kit().editor().hwnd(), L"Tools");
    // Closing with 1 takes the typed text as the name and closing with 0 drops it, as the
    // "Dropped" round below shows.
    Kit().editor().Close(1);
    EXPECT_EQ(f.panel->GetName(), u"Tools");
    EXPECT_FALSE(f.panel->renaming());
    EXPECT_TRUE(f.panel->IsActive());
    f.panel->BeginRename();
    SetWindowTextW(Kit().editor().hwnd(), L"Dropped");
    Kit().editor().Close(0);
    EXPECT_EQ(f.panel->GetName(), u"Tools");
    f.panel->BeginRename();
    SetWindowTextW(Kit().editor().hwnd(), L"");
    Kit().editor().Close(1);
    EXPECT_EQ(f.panel->GetName(), u"") << "an empty caption is allowed";
}

TEST(GroupWnd, APressActivatesThePanelAndRaisesIt) {
    PanelFixture f;
    // The new panel overlaps the first one and becomes active when added, so both the activation
    // and the stacking order have something to change.
    CXGroupWnd* other = f.page->AddPanel(0x808080, u"Other", RECT{200, 200, 500, 500});
    ASSERT_TRUE(other->IsActive());
    f.Dispatch(f.panel->hwnd(), WM_LBUTTONDOWN, 150, 150, MK_LBUTTON);
    f.Dispatch(f.panel->hwnd(), WM_LBUTTONUP, 150, 150);
    EXPECT_TRUE(f.panel->IsActive());
    EXPECT_FALSE(other->IsActive());
    // GW_CHILD gives the child window at the top of the stacking order.
    EXPECT_EQ(GetWindow(f.page->hwnd(), GW_CHILD), f.panel->hwnd()) << "on top of its siblings";
}

TEST(GroupWnd, EveryChangeOfAPanelIsNoted) {
    PanelFixture f;
    int& changes = f.ws.changes();
    // Set back to zero because building the page and the panel may have been counted already; from
    // here on the expected values are running totals.
    changes = 0;
    // A press and release without movement is no change.
    f.Client(WM_LBUTTONDOWN, 100, 8, MK_LBUTTON);
    f.Client(WM_LBUTTONUP, 100, 8);
    EXPECT_EQ(changes, 0);
    // The point is kept in screen coordinates because the panel moves under the mouse. A shift of
    // 30 is two grid steps, and the whole drag counts as one change.
    const POINT press = f.Screen(100, 8);
    test::MouseAt(f.panel->hwnd(), WM_LBUTTONDOWN, press, MK_LBUTTON);
    test::MouseAt(f.panel->hwnd(), WM_MOUSEMOVE, POINT{press.x + 30, press.y}, MK_LBUTTON);
    test::MouseAt(f.panel->hwnd(), WM_LBUTTONUP, POINT{press.x + 30, press.y});
    EXPECT_EQ(changes, 1) << "moved";
    f.panel->BeginRename();
    SetWindowTextW(Kit().editor().hwnd(), L"Renamed");
    Kit().editor().Close(1);
    EXPECT_EQ(changes, 2) << "renamed";
    // The items are changed on the model directly, without the mouse or a menu, and each change
    // must still reach the workspace's counter.
    CXTreeModel& tree = f.panel->tree().model();
    CXTreeNode* node = tree.AppendNode(tree.Root(), u"x");
    EXPECT_EQ(changes, 3) << "an item added";
    tree.DeleteNode(node);
    EXPECT_EQ(changes, 4) << "an item deleted";
}

}  // namespace
}  // namespace lc
