// The page collection: switching and stepping pages, deleting pages, the tab menu, renaming and
// reordering tabs, scroll bars and the wheel, keeping panels reachable after a drag, the modes
// every panel follows, and the page files it loads and saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/application.h"
#include "model/archive.h"
#include "tests/win/workspace_fixture.h"
#include "uikit/kit.h"
#include "win/wtext.h"

namespace lc {
namespace {

using test::Pump;
using test::Workspace;

// Joins the page names in document order, so that one comparison covers count, names and order at
// once. A page with an empty name still leaves its comma, as in "A,".
Text Names(CXPageArrayCtrl& pages) {
    const CXWorkspaceDoc& doc = pages.document();
    Text names;
    for (int i = 0; i < doc.PageCount(); ++i) names += (i ? u"," : u"") + doc.PageName(i);
    return names;
}

// The page windows shown in the collection: only the current page has one.
int ShownPages(CXPageArrayCtrl& pages) {
    int shown = 0;
    for (HWND child = GetWindow(pages.hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The collection has other children, such as the tab strip and the toolbar, so the cast
        // picks out the page windows. Page windows kept hidden for a quick return fail the
        // visibility test and are not counted.
        if (dynamic_cast<CXPageCtrl*>(Window::FromHandle(child)) && IsWindowVisible(child)) ++shown;
    }
    return shown;
}

// The page on screen is the document's page `index`.
bool Shows(CXPageArrayCtrl& pages, int index) {
    // The comparison is by address, so the window must show that very page object; another page
    // with the same name would not pass.
    return pages.CurrentPage() && &pages.CurrentPage()->doc() == pages.document().Page(index) &&
           IsWindowVisible(pages.CurrentPage()->hwnd());
}

void AddPages(CXPageArrayCtrl& pages, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) pages.AppendPage(name, CXPageArrayCtrl::kDefaultColour);
}

TEST(PageArray, TheFirstPageShowsAndEveryTabHasItsPagePlusTheAddTab) {
    Workspace ws;
    AddPages(*ws, {u"A", u"B", u"C"});
    EXPECT_EQ(ws->current(), 0);
    EXPECT_EQ(ShownPages(*ws), 1);
    // Three pages and the add tab make four, which puts the add tab at index 3, one past the last
    // page index.
    ASSERT_EQ(ws->tabs().Count(), 4);
    EXPECT_EQ(ws->tabs().tabs()[3].text, u"+");
    EXPECT_EQ(ws->tabs().tabs()[3].colour, RGB(255, 255, 255));
    EXPECT_EQ(ws.doc.PageColour(1), CXPageArrayCtrl::kDefaultPageColour);
    EXPECT_EQ(ws->tabs().tabs()[1].colour, CXPageArrayCtrl::kDefaultPageColour);
    EXPECT_EQ(GetDlgCtrlID(ws.Show(2)->hwnd()), 1003);
    EXPECT_EQ(ShownPages(*ws), 1);
    EXPECT_EQ(ws->toolbarWidth(), ws->toolbar().ButtonsEnd());
    EXPECT_EQ(ws->headerHeight(), ws->toolbar().FindButtonHeight() + 5);
    // Pages fill the area below the header; the tab strip sits in the header left of the toolbar.
    const RECT page = ws.Show(0)->WindowRect(), strip = ws->tabs().WindowRect();
    EXPECT_EQ(page.top, ws->headerHeight());
    EXPECT_EQ(page.bottom, test::kPagesHeight);
    EXPECT_EQ(strip.top, 5);
    EXPECT_EQ(strip.right, test::kParentWidth - ws->toolbarWidth());
}

TEST(PageArray, TheFocusNeverStaysInAHiddenPage) {
    Workspace ws;
    AddPages(*ws, {u"A", u"B"});
    CXPageCtrl* first = ws.Show(0);
    CXGroupWnd* panel = first->AddPanel(kWhite, u"P", RECT{10, 10, 210, 210});
    ASSERT_NE(panel, nullptr);
    SetFocus(panel->tree().hwnd());
    ASSERT_EQ(GetFocus(), panel->tree().hwnd());
    // The handle is taken before the switch because the page's windows may be destroyed
    // afterwards, which would make a later call through `first` unsafe to rely on.
    const HWND firstWindow = first->hwnd();
    ws->SelectPage(1);
    test::Pump();
    const HWND focus = GetFocus();
    // IsWindow comes first because the old page window may be hidden or already gone; IsChild is
    // asked just while it exists. Having no focus at all fails too.
    EXPECT_TRUE(focus && !(IsWindow(firstWindow) && IsChild(firstWindow, focus)))
        << "a typed key would go to a hidden tree";
}

TEST(PageArray, StepPageWrapsAroundAndNeverReachesTheAddTab) {
    Workspace ws;
    AddPages(*ws, {u"A", u"B", u"C"});
    ws->SelectPage(2);
    // The strip has four tabs here, but stepping on from page 2 gives page 0 and not tab 3, the
    // add tab. Stepping back from 0 gives 2 in the same way.
    ws->StepPage(true);
    EXPECT_EQ(ws->tabs().selected(), 0);
    EXPECT_EQ(ws->current(), 0);
    ws->StepPage(false);
    EXPECT_EQ(ws->tabs().selected(), 2);
    EXPECT_EQ(ws->current(), 2);
    EXPECT_TRUE(Shows(*ws, 2));
    EXPECT_EQ(ShownPages(*ws), 1);
    // Ctrl+Tab and Ctrl+Shift+Tab as the main window routes them; Tab alone is not a page switch.
    EXPECT_TRUE(ws->HandleKey(VK_TAB, true, false));
    EXPECT_EQ(ws->current(), 0);
    EXPECT_TRUE(ws->HandleKey(VK_TAB, true, true));
    EXPECT_EQ(ws->current(), 2);
    EXPECT_FALSE(ws->HandleKey('T', true, false));
}

TEST(PageArray, AClickOnATabShowsItsPage) {
    Workspace ws;
    AddPages(*ws, {u"A", u"B"});
    const RECT tab = ws->tabs().TabRect(1);
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    // The release is posted before the press is sent, because SendMessageW returns only when the
    // press has been handled, and the drag loop inside that handling needs to find the release in
    // the queue.
    PostMessageW(ws->tabs().hwnd(), WM_LBUTTONUP, 0, at);  // ends the strip's drag loop
    SendMessageW(ws->tabs().hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    EXPECT_EQ(ws->current(), 1);
    EXPECT_TRUE(Shows(*ws, 1));
    EXPECT_EQ(ShownPages(*ws), 1);
}

TEST(PageArray, DeletingAPageAsksAndShowsItsNeighbour) {
    const struct {
        int index;
        const char16_t* left;
        const char16_t* shown;
    } cases[] = {{0, u"B,C", u"B"}, {1, u"A,C", u"A"}, {2, u"A,B", u"B"}};
    for (const auto& c : cases) {
        Workspace ws;
        AddPages(*ws, {u"A", u"B", u"C"});
        ws->SelectPage(c.index);
        // The answer has to be in place before AskDeletePage is called, as the box comes up inside
        // that call and nothing after it runs until the box is closed.
        test::BoxAnswer yes(L"Warning", test::kYesButton);
        ws->AskDeletePage(c.index);
        ASSERT_TRUE(yes.shown());
        // Searching backwards from position 0 can match just at the start, so this is a test for a
        // prefix. The name differs from case to case; the full text is compared further down.
        EXPECT_EQ(yes.text().rfind(u"Do you want to delete page '", 0), 0u) << c.index;
        EXPECT_EQ(Names(*ws), c.left) << c.index;
        EXPECT_EQ(ws.doc.PageName(ws->current()), c.shown) << c.index;
        EXPECT_EQ(ws->tabs().selected(), ws->current());
        EXPECT_EQ(ws->tabs().Count(), 3);
        EXPECT_EQ(ShownPages(*ws), 1);
        EXPECT_TRUE(Shows(*ws, ws->current()));
    }
    {
        // A page deleted while another is on screen: still one page shown, the one the tabs say.
        Workspace ws;
        AddPages(*ws, {u"A", u"B", u"C"});
        ws.Show(0)->AddPanel(0x808080, u"P", RECT{0, 0, 300, 200});
        test::BoxAnswer yes(L"Warning", test::kYesButton);
        // Page 0 is on screen while page 2 goes, so this takes the path where the shown page is
        // not the deleted one.
        ws->AskDeletePage(2);
        ASSERT_TRUE(yes.shown());
        EXPECT_EQ(Names(*ws), u"A,B");
        EXPECT_EQ(ShownPages(*ws), 1);
        EXPECT_EQ(ws->tabs().selected(), ws->current());
        EXPECT_TRUE(Shows(*ws, ws->current()));
    }
    Workspace ws;
    AddPages(*ws, {u"A", u"B"});
    {
        test::BoxAnswer no(L"Warning", test::kNoButton);
        ws->AskDeletePage(1);
        ASSERT_TRUE(no.shown());
        EXPECT_EQ(no.text(), u"Do you want to delete page 'B'?");
    }
    EXPECT_EQ(Names(*ws), u"A,B");
    // Deleting through the document asks nothing; the question belongs to AskDeletePage. It leaves
    // one page for the check that follows.
    ws.doc.DeletePage(1);
    {
        test::BoxAnswer never(L"Warning", test::kYesButton);
        ws->AskDeletePage(0);  // the only page: no question, nothing deleted
        EXPECT_FALSE(never.shown());
    }
    EXPECT_EQ(Names(*ws), u"A");
}

TEST(PageArray, TabMenuOffersDeleteOnlyWithTwoPages) {
    // Writes one digit for each menu entry in order, 1 for enabled, so "1110" means that the
    // fourth entry, the delete one, is greyed.
    auto enabled = [](const CXMenu& menu) {
        std::string flags;
        for (const CXMenuEntry& e : menu.entries()) flags += e.enabled ? '1' : '0';
        return flags;
    };
    Workspace ws;
    AddPages(*ws, {u"Main"});
    CXMenu one;
    EXPECT_EQ(ws->BuildTabMenu(0, one), u"Page Main");
    EXPECT_EQ(enabled(one), "1110");
    ASSERT_EQ(one.entries().size(), 4u);
    EXPECT_EQ(one.entries()[0].text, "Rename Page\tDouble Click");
    EXPECT_EQ(one.entries()[2].text, "Add Page\tCtrl+T");
    EXPECT_EQ(one.entries()[3].image, kImageDelete);
    CXMenu plus;
    // An index of -2 stands for no page: the title is then "Options" and the add entry, third in
    // the menu, is the one still enabled.
    EXPECT_EQ(ws->BuildTabMenu(-2, plus), u"Options");
    EXPECT_EQ(enabled(plus), "0010");
    AddPages(*ws, {u"Other"});
    CXMenu two;
    ws->BuildTabMenu(1, two);
    EXPECT_EQ(enabled(two), "1111");
}

TEST(PageArray, RenamingATabInPlace) {
    Workspace ws;
    AddPages(*ws, {u"A", u"B"});
    ws->SelectPage(1);
    // The editor is one shared window of the kit, opened over the tab strip with the page's name
    // in it. Close(1) takes the typed text and Close(0) drops it, so each rename has to be closed
    // before the next one opens.
    ws->RenamePageInPlace(1);
    ASSERT_TRUE(Kit().editor().IsOpen());
    EXPECT_EQ(Kit().editor().request().parent, ws->tabs().hwnd());
    EXPECT_EQ(Kit().editor().request().text, u"B");
    SetWindowTextW(Kit().editor().hwnd(), L"Renamed");
    Kit().editor().Close(1);
    EXPECT_EQ(Names(*ws), u"A,Renamed");
    ws->RenamePageInPlace(1);
    SetWindowTextW(Kit().editor().hwnd(), L"Dropped");
    Kit().editor().Close(0);  // Escape
    EXPECT_EQ(Names(*ws), u"A,Renamed");
    ws->RenamePageInPlace(1);
    SetWindowTextW(Kit().editor().hwnd(), L"");
    Kit().editor().Close(1);
    EXPECT_EQ(Names(*ws), u"A,") << "an empty name is taken";
}

TEST(PageArray, DraggingATabReordersThePages) {
    Workspace ws;
    AddPages(*ws, {u"A", u"B", u"C"});
    // The pointer is kept to show that reordering moves the same page object. A copy under the
    // same name would satisfy the comparison of names but not that of addresses.
    const CXDocPage* a = ws.doc.Page(0);
    const RECT first = ws->tabs().TabRect(0), third = ws->tabs().TabRect(2);
    const int y = (first.top + first.bottom) / 2;
    const HWND strip = ws->tabs().hwnd();
    // The strip's drag loop reads these from the queue after the press.
    for (int x = first.left + 10; x <= (third.left + third.right) / 2; x += 10)
        PostMessageW(strip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    // The queue keeps the order of posting, so the release goes in after the moves, while the
    // press that starts the loop is sent last. Sending the press first would start the loop with
    // an empty queue.
    PostMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM((third.left + third.right) / 2, y));
    SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.left + 10, y));
    EXPECT_EQ(Names(*ws), u"B,C,A");
    EXPECT_EQ(ws.doc.Page(2), a);
    EXPECT_TRUE(Shows(*ws, 2));
    EXPECT_EQ(ws->current(), 2);
    EXPECT_EQ(ws->tabs().selected(), 2);
    // Without edit mode the tabs stay put.
    ws->SetEditMode(false);
    const RECT now = ws->tabs().TabRect(2);
    for (int x = now.left + 10; x >= first.left; x -= 10)
        PostMessageW(strip, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(strip, WM_LBUTTONUP, 0, MAKELPARAM(first.left + 5, y));
    SendMessageW(strip, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(now.left + 10, y));
    // Moves and the release may still be queued if no drag loop has read them, so the queue is
    // emptied before the names are compared.
    Pump();
    EXPECT_EQ(Names(*ws), u"B,C,A");
}

TEST(PageArray, TheVerticalBarAppearsOnceAPanelComesWithin40OfTheBottom) {
    Workspace ws(false);
    AddPages(*ws, {u"A"});
    CXPageCtrl* page = ws->CurrentPage();
    // The test uses the collection's whole height, tab band included.
    const int limit = test::kPagesHeight - CXPageArrayCtrl::kBottomMargin;
    // The panel's bottom edge is exactly at the limit, which does not bring the bar yet. Moving it
    // to limit - 199 with the height still 200 puts the edge at limit + 1, and that one pixel is
    // enough.
    CXGroupWnd* panel = page->AddPanel(0x808080, u"P", RECT{100, limit - 200, 400, limit});
    ws->UpdateScrollBars();
    EXPECT_FALSE(IsWindowVisible(ws->verticalBar().hwnd()));
    EXPECT_FALSE(IsWindowVisible(ws->horizontalBar().hwnd()));
    EXPECT_EQ(page->doc().verticalOffset, 0);
    MoveWindow(panel->hwnd(), 100, limit - 199, 300, 200, TRUE);
    ws->UpdateScrollBars();
    EXPECT_TRUE(IsWindowVisible(ws->verticalBar().hwnd()));
    EXPECT_FALSE(IsWindowVisible(ws->horizontalBar().hwnd()));
    const RECT bar = test::ScreenRect(ws->verticalBar().hwnd());
    EXPECT_EQ(bar.left, test::kParentWidth - 16);
    EXPECT_EQ(bar.top, ws->headerHeight());
    // The vertical range is the lowest bottom edge plus 40 and 50. The horizontal one below adds
    // just 50 to the right edge, so a panel ending at 1100 gives 1150.
    EXPECT_EQ(ws->verticalBar().model().range, limit + 1 + 40 + 50);
    EXPECT_EQ(ws->verticalBar().model().visible, test::kPagesHeight);
    // A panel off the right edge brings the horizontal bar, and both leave room for the other.
    page->AddPanel(0x808080, u"Q", RECT{900, 50, 1100, 250});
    ws->UpdateScrollBars();
    EXPECT_TRUE(IsWindowVisible(ws->horizontalBar().hwnd()));
    EXPECT_EQ(test::ScreenRect(ws->horizontalBar().hwnd()).right, test::kParentWidth - 16);
    EXPECT_EQ(test::ScreenRect(ws->verticalBar().hwnd()).bottom, test::kPagesHeight - 16);
    EXPECT_EQ(ws->horizontalBar().model().range, 1100 + 50);
    const RECT area = test::ScreenRect(page->hwnd());
    EXPECT_EQ(area.right, test::kParentWidth - 16);
    EXPECT_EQ(area.bottom, test::kPagesHeight - 16);
}

TEST(PageArray, TheScrollRangeFollowsAPanelAddedPastTheEdgeAndDeleted) {
    Workspace ws(false);
    AddPages(*ws, {u"A", u"B"});
    CXPageCtrl* page = ws->CurrentPage();
    page->AddPanel(0x808080, u"Near", RECT{100, 100, 400, 300});
    ASSERT_FALSE(IsWindowVisible(ws->verticalBar().hwnd()));
    // UpdateScrollBars is not called in this test: adding or removing a panel on the shown page
    // has to refresh the bars by itself. A bottom edge at 800 gives a range of 890, and a right
    // edge at 1200 gives 1250.
    CXGroupWnd* low = page->AddPanel(0x808080, u"Low", RECT{100, 600, 400, 800});
    EXPECT_TRUE(IsWindowVisible(ws->verticalBar().hwnd())) << "with no page switch in between";
    EXPECT_EQ(ws->verticalBar().model().range, 800 + 40 + 50);
    CXGroupWnd* wide = page->AddPanel(0x808080, u"Wide", RECT{900, 100, 1200, 300});
    EXPECT_TRUE(IsWindowVisible(ws->horizontalBar().hwnd()));
    EXPECT_EQ(ws->horizontalBar().model().range, 1200 + 50);
    page->RemovePanel(low);
    page->RemovePanel(wide);
    EXPECT_FALSE(IsWindowVisible(ws->verticalBar().hwnd()));
    EXPECT_FALSE(IsWindowVisible(ws->horizontalBar().hwnd()));
    // A page not shown leaves the shown page's bars alone.
    ws.doc.AddPanel(1, u"Elsewhere", Rect{100, 600, 400, 800}, 0x808080);
    EXPECT_FALSE(IsWindowVisible(ws->verticalBar().hwnd()));
}

TEST(PageArray, TheWheelScrollsThePageOnlyWhenTheCollectionHasTheFocus) {
    Workspace ws(false);
    AddPages(*ws, {u"A"});
    CXPageCtrl* page = ws->CurrentPage();
    CXGroupWnd* panel = page->AddPanel(0x808080, u"Tall", RECT{100, 100, 400, 1500});
    ws->UpdateScrollBars();
    ASSERT_TRUE(IsWindowVisible(ws->verticalBar().hwnd()));
    // With the focus in a panel's tree the wheel message must not move the page, so both the bar's
    // position and the panel's place are checked to be unchanged.
    SetFocus(panel->tree().hwnd());
    SendMessageW(panel->tree().hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    Pump();
    EXPECT_EQ(ws->verticalBar().Pos(), 0);
    EXPECT_EQ(page->PanelRect(panel).top, 100);
    // A click on the page background gives the collection the focus.
    SendMessageW(page->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 50));
    SendMessageW(page->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(600, 50));
    ASSERT_EQ(GetFocus(), ws->hwnd());
    // Three notches in one message still move the page by one step of 40, so the panel goes from
    // 100 to 60. A single notch the other way brings it back to 100, which shows the step is the
    // same both ways.
    SendMessageW(ws->hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -3 * WHEEL_DELTA),
                 0);  // one step whatever its size
    Pump();
    EXPECT_EQ(ws->verticalBar().Pos(), 40);
    EXPECT_EQ(page->doc().verticalOffset, 40);
    EXPECT_EQ(page->PanelRect(panel).top, 60);
    SendMessageW(ws->hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    Pump();
    EXPECT_EQ(page->PanelRect(panel).top, 100);
    // Saved as if not scrolled, whatever the scroll position.
    ws->verticalBar().ScrollBy(200);
    Pump();
    EXPECT_EQ(page->PanelRect(panel).top, -100);
    EXPECT_EQ(ws.doc.Panel(0, 0).rect.top, 100);
    EXPECT_EQ(ws.doc.Panel(0, 0).rect.bottom, 1500);
}

// A page scrolled down, then a panel dragged up until no bar is needed: the offset goes, the
// panels stay where they show and are saved there, and that is no step of its own: Ctrl+Z takes
// back the drag alone, the panel showing where it was before it and the other one staying.
TEST(PageArray, AScrollOffsetThatGoesDuringADragIsSavedButIsNoStep) {
    Workspace ws(false);
    AddPages(*ws, {u"A"});
    CXPageCtrl* page = ws->CurrentPage();
    CXGroupWnd* low = page->AddPanel(0x808080, u"Low", RECT{100, 500, 400, 700});
    CXGroupWnd* top = page->AddPanel(0x808080, u"Top", RECT{500, 100, 800, 300});
    // Adding the two panels has left undo steps of its own. They are cleared so that the count of
    // one step at the end speaks for the drag alone.
    ws.doc.undo().Clear();
    ASSERT_TRUE(IsWindowVisible(ws->verticalBar().hwnd()));
    ws->verticalBar().ScrollBy(100);
    Pump();
    ASSERT_EQ(page->doc().verticalOffset, 100);
    ASSERT_EQ(page->PanelRect(low).top, 400);
    // The flag and the counter are noted just before the drag, so what is seen afterwards comes
    // from the drag and the lost offset, not from the setup.
    page->doc().unsaved = false;
    const int changes = ws.changes();

    const RECT caption = test::ScreenRect(low->hwnd());
    // The press point is 50 right of and 10 below the window's corner, in screen coordinates, so
    // that it lands on the caption and starts a move. It is fixed before the drag, because the
    // window moves away from it.
    const POINT press{caption.left + 50, caption.top + 10};
    test::MouseAt(low->hwnd(), WM_LBUTTONDOWN, press, MK_LBUTTON);
    // The panel shows at 400 and goes up by 60 to 340, so its bottom is at 540 and no bar is
    // needed. The offset of 100 drops to 0 in the middle of the drag without a jump on screen.
    test::MouseAt(low->hwnd(), WM_MOUSEMOVE, POINT{press.x, press.y - 60}, MK_LBUTTON);
    EXPECT_FALSE(IsWindowVisible(ws->verticalBar().hwnd()));
    EXPECT_EQ(page->doc().verticalOffset, 0);
    EXPECT_EQ(page->PanelRect(low).top, 340) << "the drag goes on where it is";
    EXPECT_EQ(page->PanelRect(top).top, 0);
    test::MouseAt(low->hwnd(), WM_LBUTTONUP, POINT{press.x, press.y - 60});
    Pump();
    // The stored top goes from 500 to 340, which is 60 for the drag and 100 for the lost offset.
    // The other panel was not touched, yet its stored top goes from 100 to 0, where it was
    // showing.
    EXPECT_EQ(ws.doc.Panel(0, 0).rect, (Rect{100, 340, 400, 540}));
    EXPECT_EQ(ws.doc.Panel(0, 1).rect, (Rect{500, 0, 800, 200}));
    EXPECT_GT(ws.changes(), changes);
    EXPECT_TRUE(page->doc().unsaved);

    ASSERT_EQ(ws.doc.undo().StepCount(), 1u);
    ASSERT_TRUE(ws.doc.undo().Undo());
    // Undo gives 400, the place where the panel showed before the drag, and not the 500 stored
    // back then, since the offset that went with 500 no longer exists. The other panel stays at 0
    // for the same reason.
    EXPECT_EQ(page->PanelRect(low).top, 400);
    EXPECT_EQ(page->PanelRect(top).top, 0);
    EXPECT_FALSE(ws.doc.undo().CanUndo());
}

TEST(PageArray, APanelDraggedLeftOfTheOriginPushesEveryPanelBack) {
    Workspace ws;
    AddPages(*ws, {u"A"});
    CXPageCtrl* page = ws->CurrentPage();
    CXGroupWnd* moved = page->AddPanel(0x808080, u"Moved", RECT{60, 30, 360, 230});
    CXGroupWnd* other = page->AddPanel(0x808080, u"Other", RECT{450, 90, 750, 290});
    RECT caption = test::ScreenRect(moved->hwnd());
    const POINT press{caption.left + 50, caption.top + 10};
    test::MouseAt(moved->hwnd(), WM_LBUTTONDOWN, press, MK_LBUTTON);
    test::MouseAt(moved->hwnd(), WM_MOUSEMOVE, POINT{press.x - 90, press.y}, MK_LBUTTON);
    // During the drag the panel may lie left of the origin: 60 - 90 = -30. The correction waits
    // for the release, when both panels move right by the missing 30, to 0 and 480. The tops stay,
    // as nothing lies above the origin.
    EXPECT_EQ(page->PanelRect(moved).left, -30);
    test::MouseAt(moved->hwnd(), WM_LBUTTONUP, POINT{press.x - 90, press.y});
    EXPECT_EQ(page->PanelRect(moved).left, 0);
    EXPECT_EQ(page->PanelRect(other).left, 480);
    EXPECT_EQ(page->PanelRect(other).top, 90);
}

TEST(PageArray, APageShownAgainFindsItsPanelsAsTheyWereLeft) {
    Workspace ws(false);
    AddPages(*ws, {u"A", u"B", u"C", u"D"});
    CXGroupWnd* panel = ws->CurrentPage()->AddPanel(0x808080, u"P", RECT{10, 10, 310, 210});
    CXGroupWnd* filtered = ws->CurrentPage()->AddPanel(0x808080, u"F", RECT{400, 10, 700, 210});
    // The document's panels outlive their windows, so the state is compared through these
    // pointers. The window pointers `panel` and `filtered` hold just as long as the page's windows
    // are kept.
    CXDocPanel* p = &panel->panel();
    CXDocPanel* f = &filtered->panel();
    std::vector<CXTreeNode*> groups;
    // Both trees get 40 groups with one child each, enough rows for three page downs to leave the
    // top. Just the first tree's groups are remembered, as the second tree is there for its
    // filter.
    for (CXTreeModel* tree : {&p->tree(), &f->tree()}) {
        for (int i = 0; i < 40; ++i) {
            CXTreeNode* g = tree->AppendNode(tree->Root(), Widen("group " + std::to_string(i)));
            tree->BindItem(g, std::make_unique<CXObjGroup>());
            tree->AppendNode(g, u"inside");
            if (tree == &p->tree()) groups.push_back(g);
        }
    }
    p->tree().Expand(groups[30], true);
    p->tree().SelectOnly(groups[31], false);
    for (int i = 0; i < 3; ++i) p->tree().ScrollRows(SR_PAGE_DOWN);
    const int pos = panel->tree().verticalBar().Pos();
    CXTreeNode* top = p->tree().FirstVisible();
    ASSERT_GT(pos, 0);
    // The filter is typed a character at a time into its edit box, as a user would, so the filter
    // bar and the tree's own filter state are both set by the normal path.
    for (const wchar_t* c = L"group 1"; *c; ++c)
        SendMessageW(filtered->filterBar().edit().hwnd(), WM_CHAR, *c, 0);
    Pump();
    ASSERT_TRUE(f->tree().FilterActive());

    ws->SelectPage(1);
    // WindowOf answers for the page on screen: it gives null here although the page's windows are
    // still kept hidden, as the return to the same `panel` pointer shows next.
    EXPECT_EQ(ws->WindowOf(p), nullptr) << "no windows for a page off screen";
    // Shown again at once, its hidden windows come back; after more pages they are made anew.
    ws->SelectPage(0);
    EXPECT_EQ(ws->WindowOf(p), panel);
    // Going through the three other pages pushes page 0 out of the kept ones. The count is then
    // the page on screen plus kKeptPages, however many pages the document has.
    for (int i : {1, 2, 3}) ws->SelectPage(i);
    EXPECT_EQ(ws->ViewCount(), 1 + CXPageArrayCtrl::kKeptPages);
    ws->SelectPage(0);
    // This is a new window, so the old `panel` pointer must not be used from here on. Scroll
    // position, expansion, selection and filter text have to come back from what the document's
    // panel holds.
    CXGroupWnd* again = ws->WindowOf(p);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tree().verticalBar().Pos(), pos);
    EXPECT_EQ(p->tree().FirstVisible(), top);
    EXPECT_TRUE(groups[30]->IsExpanded());
    EXPECT_TRUE(groups[31]->IsSelected());
    EXPECT_EQ(ws->WindowOf(f)->filterBar().text(), u"group 1");
    EXPECT_TRUE(f->tree().FilterActive());
    EXPECT_EQ(f->tree().FilterText(), u"group 1");
}

TEST(PageArray, APanelStoredTooSmallIsShownAtTheSmallestSizeAndStoredAsItWas) {
    Workspace ws(false);
    AddPages(*ws, {u"A"});
    // The stored rectangle is 5 wide and 2 high. The window grows to the smallest size from the
    // same left edge, and that growth must not reach the document, or showing a page would alter
    // its file.
    CXDocPanel* tiny = ws.doc.AddPanel(0, u"Tiny", Rect{20, 30, 25, 32}, 0x808080);
    const RECT shown = ws->CurrentPage()->PanelRect(ws->WindowOf(tiny));
    EXPECT_EQ(shown.left, 20);
    EXPECT_EQ(shown.right - shown.left, CXGroupWnd::kMinWidth);
    EXPECT_EQ(shown.bottom - shown.top, CXGroupWnd::kMinHeight);
    EXPECT_EQ(ws.doc.Panel(0, 0).rect, (Rect{20, 30, 25, 32}));
}

TEST(PageArray, EditModeAndGridReachEveryPanelOfEveryPage) {
    Workspace ws;
    AddPages(*ws, {u"A", u"B"});
    CXGroupWnd* a = ws->CurrentPage()->AddPanel(0x808080, u"a", RECT{37, 37, 337, 237});
    EXPECT_EQ(ws->CurrentPage()->PanelRect(a).left, 30) << "a new panel snaps to the grid";
    const int firstId = GetDlgCtrlID(a->hwnd());
    // The panel goes straight into the document on a page that is not shown, so no window exists
    // for it yet. Its window is made later by Show(1) and has to pick up the mode set in between.
    CXDocPanel* b = ws.doc.AddPanel(1, u"b", Rect{40, 40, 340, 240}, 0x808080);
    ws->SetEditMode(false);
    EXPECT_FALSE(a->editMode());
    EXPECT_FALSE(IsWindowVisible(a->filterBar().hwnd()));
    // The other page gets its windows when it is shown, in the mode of the moment.
    CXGroupWnd* bw = ws.Show(1)->WindowOf(b);
    ASSERT_NE(bw, nullptr);
    EXPECT_GT(GetDlgCtrlID(bw->hwnd()), firstId) << "panel ids count across pages";
    EXPECT_FALSE(bw->editMode());
    EXPECT_FALSE(IsWindowVisible(bw->filterBar().hwnd()));
    CXGroupWnd* c = ws->CurrentPage()->AddPanel(0x808080, u"c", RECT{400, 40, 700, 240});
    EXPECT_FALSE(c->filterVisible()) << "a new panel takes the edit mode";
    ws->SetEditMode(true);
    EXPECT_TRUE(IsWindowVisible(bw->filterBar().hwnd()));
    ws->SetGridSnapping(false, 15);
    // A grid of -1 is how a panel window is told not to snap; the spacing of 15 passed with it has
    // no effect while snapping is off.
    EXPECT_EQ(bw->grid(), -1);
    // Both places are written straight into the model while snapping is off, so that nothing
    // rounds them before the new grid is set.
    b->rect = Rect{44, 44, 344, 244};
    ws.doc.Page(0)->panels[0]->rect = Rect{37, 37, 337, 237};
    // Places are rounded down to the grid and not to the nearest line: with 20, a left edge of 37
    // becomes 20 although 40 is closer, and 44 becomes 40.
    ws->SetGridSnapping(true, 20);
    EXPECT_EQ(bw->grid(), 20);
    EXPECT_EQ(ws->CurrentPage()->PanelRect(bw).left, 40);
    EXPECT_EQ(ws->CurrentPage()->PanelRect(bw).right, 340);
    EXPECT_EQ(ws.doc.Panel(0, 0).rect.left, 20) << "a page not on screen snaps too";
    // The same grid again (the settings' Ok) leaves a place from another machine's grid alone.
    ws.doc.SetPanelRect(*b, Rect{50, 50, 350, 250});
    // Neither 50 nor 350 is a multiple of 20, so the rectangle would change if setting an
    // unchanged grid snapped the panels once more.
    ws->SetGridSnapping(true, 20);
    EXPECT_EQ(ws.doc.Panel(1, 0).rect, (Rect{50, 50, 350, 250}));
    ws->SetGridSnapping(true, 0);
    EXPECT_EQ(bw->grid(), -1) << "a grid of 0 snaps nothing";
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// Page files in a temporary folder: page01.ini is file index 0.
struct Files {
    test::TempFolder folder;
    // The function holds the address of this object, so a Files must stay where it was made; a
    // copy would go on asking the first one for its folder.
    std::function<Text(int)> pathOf = [this](int i) {
        char name[16];
        wsprintfA(name, "page%02d.ini", i + 1);
        return folder.File(name);
    };
    void Write(int i, const char* text) { WriteTextFile(pathOf(i), Widen(text)); }
    Text Read(int i) {
        Text t;
        // A file that cannot be read gives a marker text instead of an empty one, so a missing
        // file can be told from an empty one.
        return ReadTextFile(pathOf(i), t) ? t : Text(u"<none>");
    }
};

TEST(PageArrayFiles, PagesComeBackAsTheyWereSavedEvenWhenScrolled) {
    Files files;
    files.Write(0,
                "pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=765,180,225,465\r\ncol=b6d7a8\r\ngrp=0,"
                "News\r\nweb=1,Example\r\nhttps://example.com/");
    files.Write(1, "pag=Second\r\ncol=102030\r\nwnd=Tall\r\npos=30,60,300,1500\r\ncol=ffffff");
    // The file is read back before anything is loaded, so the later comparison is with what was
    // really written.
    const Text first = files.Read(0);
    {
        // The block ends the workspace before the files are compared, so nothing it holds open or
        // writes late can affect the reading.
        test::Workspace ws(false);
        EXPECT_EQ(ws.doc.LoadPages(2, 2, files.pathOf).failures, 0);
        ASSERT_EQ(ws.doc.PageCount(), 2);
        ws->SelectPage(1);
        // The page is saved while scrolled by 300. The panel must still be stored with its top at
        // 60; without adding the offset back it would be written as -240.
        ws->verticalBar().ScrollBy(300);
        test::Pump();
        ASSERT_EQ(ws.doc.Page(1)->verticalOffset, 300);
        EXPECT_TRUE(ws.doc.SavePages(files.pathOf));
        EXPECT_EQ(ws.doc.StoredPageCount(), 2);
    }
    EXPECT_EQ(files.Read(0), first) << "byte for byte";
    EXPECT_EQ(files.Read(1), u"pag=Second\r\ncol=102030\r\nwnd=Tall\r\npos=30,60,300,1500\r\ncol=ffffff");
}

TEST(PageArrayFiles, AMissingFileIsSkippedAndALockedOneIsNeverOverwritten) {
    Files files;
    files.Write(0, "pag=A\r\ncol=ffffff");
    files.Write(2, "pag=C\r\ncol=ffffff");
    files.Write(3, "pag=D\r\ncol=ffffff");
    test::Workspace missing;
    // page02.ini does not exist: the pages after it move down. page04.ini lies past the count of 3:
    // it is loaded too rather than left to be written over later.
    EXPECT_EQ(missing.doc.LoadPages(3, 4, files.pathOf).failures, 1);
    EXPECT_EQ(missing.doc.PageCount(), 3);
    EXPECT_EQ(missing.doc.StoredPageCount(), 3);
    EXPECT_TRUE(missing.doc.SavePages(files.pathOf));
    EXPECT_EQ(files.Read(1), u"pag=C\r\ncol=ffffff");
    EXPECT_EQ(files.Read(2), u"pag=D\r\ncol=ffffff");
    EXPECT_EQ(files.Read(3), u"<none>") << "the file the last page left goes with the save";

    // page02.ini held open by another program: it keeps its number and its content.
    files.Write(1, "pag=Locked\r\ncol=ffffff");
    files.Write(2, "pag=C\r\ncol=ffffff");
    files.Write(3, "pag=D\r\ncol=ffffff");
    // A share mode of 0 makes Windows refuse other attempts to open the file until the handle is
    // closed, which is what makes this load fail where the file does exist.
    const HANDLE lock = CreateFileW(reinterpret_cast<const wchar_t*>(files.pathOf(1).c_str()), GENERIC_READ,
                                    0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    test::Workspace ws;
    EXPECT_EQ(ws.doc.LoadPages(4, 4, files.pathOf).failures, 1);
    ASSERT_EQ(ws.doc.PageCount(), 3);
    // Page index and file number part here: C is page 1 of the document but still belongs to
    // page03.ini, since page02.ini keeps its number.
    EXPECT_EQ(ws.doc.PageName(1), u"C");
    ws->SetEditMode(true);
    ws->AppendPage(u"E", CXPageArrayCtrl::kDefaultColour);
    EXPECT_TRUE(ws.doc.SavePages(files.pathOf));
    // Four pages and the locked file make five. The count has to cover the kept file, or the next
    // start would look for one file too few and E in page05.ini would lie past the count.
    EXPECT_EQ(ws.doc.StoredPageCount(), 5);
    // The handle is closed before the checks because Read could not open the file either while it
    // is held.
    CloseHandle(lock);
    EXPECT_EQ(files.Read(0).substr(0, 5), u"pag=A");
    EXPECT_EQ(files.Read(1), u"pag=Locked\r\ncol=ffffff");
    EXPECT_EQ(files.Read(2).substr(0, 5), u"pag=C");
    EXPECT_EQ(files.Read(3).substr(0, 5), u"pag=D");
    EXPECT_EQ(files.Read(4).substr(0, 5), u"pag=E");
    // After the pages before it are deleted, the kept file still counts as the page after them.
    ws.doc.DeletePage(3);
    ws.doc.DeletePage(2);
    ws.doc.DeletePage(1);
    EXPECT_EQ(ws.doc.StoredPageCount(), 2);
}

TEST(PageArrayFiles, AReadOnlyPageFileIsNotSaved) {
    Files files;
    files.Write(0, "pag=A\r\ncol=ffffff");
    files.Write(1, "pag=B\r\ncol=ffffff");
    const Text secondPath = files.pathOf(1);
    const wchar_t* second = reinterpret_cast<const wchar_t*>(secondPath.c_str());
    ASSERT_TRUE(SetFileAttributesW(second, FILE_ATTRIBUTE_READONLY));
    test::Workspace ws;
    ASSERT_EQ(ws.doc.LoadPages(2, 2, files.pathOf).failures, 0);
    ws->SetEditMode(true);
    // C has no file of its own yet. Once B is deleted it is the second page, so the save has to
    // replace the read-only page02.ini.
    ws->AppendPage(u"C", CXPageArrayCtrl::kDefaultColour);
    ws.doc.DeletePage(1);  // page B goes: page C is written to page02.ini, which is read-only
    EXPECT_FALSE(ws.doc.SavePages(files.pathOf)) << "reported as not saved, as Windows refuses the replace";
    EXPECT_EQ(files.Read(1), u"pag=B\r\ncol=ffffff");
    EXPECT_TRUE(GetFileAttributesW(second) & FILE_ATTRIBUTE_READONLY);
    // Windows does not delete a file with the read-only attribute, so it is taken off before the
    // temporary folder is cleaned up.
    SetFileAttributesW(second, FILE_ATTRIBUTE_NORMAL);
}

TEST(PageArrayFiles, NothingIsWrittenBeforeThePagesWereLoaded) {
    Files files;
    files.Write(0, "pag=Kept\r\ncol=ffffff");
    test::Workspace ws;
    ws->AppendPage(u"Page", 0xE0CBB0);
    // The workspace has a page to save, but LoadPages has not run, so what is on disk is unknown
    // and the save is refused. It succeeds further down once the load has been done.
    EXPECT_FALSE(ws.doc.SavePages(files.pathOf));
    EXPECT_EQ(files.Read(0), u"pag=Kept\r\ncol=ffffff");
    // Without a page count every page file found is loaded, so none is written over unread.
    EXPECT_EQ(ws.doc.LoadPages(0, 1, files.pathOf).failures, 0);
    EXPECT_TRUE(ws.doc.SavePages(files.pathOf));
    // The file has the colour as red, green, blue, while the value in memory has red in its lowest
    // byte: 0xE0CBB0 is written as b0cbe0.
    EXPECT_EQ(files.Read(0), u"pag=Page\r\ncol=b0cbe0");
    EXPECT_EQ(files.Read(1), u"pag=Kept\r\ncol=ffffff");
}

TEST(PageArrayFiles, EveryChangeToPagesIsNoted) {
    test::Workspace ws;
    AddPages(*ws, {u"A", u"B", u"C"});
    // This is a reference to the fixture's own counter, so setting it to 0 drops the counts from
    // adding the pages, and the later reads see the live value.
    int& changes = ws.changes();
    changes = 0;
    ws->RenamePageInPlace(0);
    SetWindowTextW(Kit().editor().hwnd(), L"A2");
    Kit().editor().Close(1);
    EXPECT_EQ(changes, 1) << "rename";
    ws->RenamePageInPlace(0);
    Kit().editor().Close(1);
    EXPECT_EQ(changes, 1) << "the same name is no change";
    test::Pump();  // the editor's window goes
    ws.ui.pageDialog = [](HWND, int, Text& name, Colour& colour) {
        name = u"Edited";
        colour = 0x123456;
        return true;
    };
    ws->EditPage(1);
    EXPECT_EQ(changes, 2) << "properties";
    EXPECT_EQ(ws.doc.PageName(1), u"Edited");
    EXPECT_EQ(ws.doc.PageColour(1), 0x123456u);
    EXPECT_EQ(ws->tabs().tabs()[1].colour, 0x123456u);
    EXPECT_EQ(ws->current(), 1);
    ws->AddPageWithDialog();
    EXPECT_EQ(changes, 3) << "added";
    EXPECT_EQ(ws.doc.PageCount(), 4);
    EXPECT_EQ(ws->current(), 3);
    ws.ui.pageDialog = nullptr;
    {
        test::BoxAnswer yes(L"Warning", test::kYesButton);
        // Answering the question and deleting must count as one change, not one for each view or
        // tab that is updated along the way.
        ws->AskDeletePage(3);
        EXPECT_TRUE(yes.shown());
    }
    EXPECT_EQ(ws.doc.PageCount(), 3);
    EXPECT_EQ(changes, 4) << "deleted";
    CXGroupWnd* panel = ws.Show(0)->AddPanel(0x808080, u"P", RECT{0, 0, 300, 200});
    EXPECT_EQ(changes, 5) << "a panel added";
    panel->RequestDelete(false);
    // The queue is run before the count is read, as the panel's removal may be finished by a
    // message that was posted.
    test::Pump();
    EXPECT_EQ(changes, 6) << "a panel deleted";
}

}  // namespace
}  // namespace lc

#include "app/organizer_dlg.h"
#include "app/pack.h"
#include "app/paths_model.h"
#include "app/startup.h"
#include "model/tree_node.h"
#include "tests/win/organizer_fixture.h"

namespace lc {
namespace {

// The main window with a script that runs inside its modal loop once it is up, then closes it.
class ScriptedMain : public CXOrganizerDlg {
public:
    using CXOrganizerDlg::CXOrganizerDlg;
    std::function<void(ScriptedMain&)> script;

protected:
    // A private message in the WM_APP range tells the window to run its script; the number must
    // differ from those the base class handles, since OnMessage takes it before the base sees it.
    static constexpr UINT kRun = WM_APP + 78;
    bool OnInitDialog() override {
        const bool result = CXOrganizerDlg::OnInitDialog();
        // The message is posted and not sent, so the script starts after OnInitDialog has returned
        // and the modal loop is running. A script run directly from here would see a window not
        // yet fully up.
        Post(kRun);
        return result;
    }
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg != kRun) return CXOrganizerDlg::OnMessage(msg, wp, lp);
        if (script) script(*this);
        // Closing is posted as well, so this handler returns before the window goes. It happens
        // with no script set too, which is how a test can simply start and end the program window.
        Post(WM_CLOSE);
        return 0;
    }
};

using test::AnsweredBoxes;

// Fills a folder as on a first start: entry 3 of the pack becomes the configuration and entry 4
// the first page. The lengths come from EntrySize because the data is UTF-16, whose zero bytes
// would end a plain C string early. With more than one page the count is raised to 2, whatever
// number was asked for.
void WriteDefaultFiles(const test::TempFolder& folder, int pages = 1) {
    test::WriteBytes(ConfigFilePath(folder.path()), std::string(Entry(3), EntrySize(3)));
    test::WriteBytes(PageFilePath(0, folder.path()), std::string(Entry(4), EntrySize(4)));
    if (pages > 1) {
        Text config;
        ReadTextFile(ConfigFilePath(folder.path()), config);
        WriteTextFile(ConfigFilePath(folder.path()), ReplaceAll(config, u"pagCount=1", u"pagCount=2"));
        WriteTextFile(PageFilePath(1, folder.path()), u"pag=Second\r\ncol=d3ead9");
    }
}

TEST(MainWindowPages, TheDefaultFilesGiveMainWithItsPanelsAndTheModesReachThem) {
    test::TempFolder folder;
    WriteDefaultFiles(folder, 2);
    ScriptedMain main(folder.path());
    Text names;
    int panels = 0, changedAfterRename = 0, shownAfterKey = -1;
    bool editOffEverywhere = false, toolbarNamed = false;
    RECT area{}, client{};
    // The script copies what it sees into locals, and the checks follow after RunModal, when the
    // windows are gone. A few defaults, such as -1 for the page, cannot be mistaken for a good
    // result.
    main.script = [&](ScriptedMain& m) {
        CXPageArrayCtrl& pages = m.GetPages();
        const CXWorkspaceDoc& doc = m.GetDocument();
        names = doc.PageName(0) + u"," + doc.PageName(1);
        panels = doc.PanelCount(0);
        area = pages.WindowRect();
        // WindowRect is in screen coordinates, so both corners are mapped into the main window
        // before the area is compared with its client rectangle.
        MapWindowPoints(nullptr, m.hwnd(), reinterpret_cast<POINT*>(&area), 2);
        client = m.ClientRect();
        // Ctrl+Tab as the user presses it, reaching the main window's key table.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // The high bit marks a key as held down. The table belongs to this thread, so Ctrl is
        // released again after the message, or later keys in the script would be taken with Ctrl.
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        MSG tab{m.hwnd(), WM_KEYDOWN, VK_TAB, 1, GetTickCount(), {}};
        DispatchThreadMessage(tab);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        shownAfterKey = pages.current();
        // The toolbar's edit mode button goes through the main window to every panel.
        SendMessageW(pages.toolbar().hwnd(), WM_COMMAND, MAKEWPARAM(kCommandEditMode, BN_CLICKED), 0);
        // The first click turns edit mode off in the settings. The checks below add to the same
        // flag, so one panel still in edit mode makes it false for good.
        editOffEverywhere = App().settings().editMode == 0;
        // The first page, shown again, has its panels in the mode of the moment.
        pages.SelectPage(0);
        editOffEverywhere &= pages.CurrentPage()->PanelCount() == 4;
        for (int i = 0; i < pages.CurrentPage()->PanelCount(); ++i)
            editOffEverywhere &= !pages.CurrentPage()->Panel(i)->editMode();
        pages.SelectPage(1);
        // The second click turns edit mode on again, which is why the settings are expected to
        // hold 1 after the window has closed.
        SendMessageW(pages.toolbar().hwnd(), WM_COMMAND, MAKEWPARAM(kCommandEditMode, BN_CLICKED), 0);
        toolbarNamed = true;
        // A change sets the modified flag, which the minute timer saves on.
        App().modified().Set(0);
        pages.RenamePageInPlace(pages.current());
        SetWindowTextW(Kit().editor().hwnd(), L"Renamed");
        Kit().editor().Close(1);
        changedAfterRename = App().modified().Get();
    };
    EXPECT_EQ(main.RunModal(nullptr), IDCANCEL);
    EXPECT_EQ(names, u"Main,Second");
    EXPECT_EQ(panels, 4);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, client.right);
    EXPECT_EQ(area.bottom, client.bottom - 17);
    EXPECT_EQ(shownAfterKey, 1);
    EXPECT_TRUE(editOffEverywhere);
    EXPECT_TRUE(toolbarNamed);
    EXPECT_EQ(App().settings().editMode, 1);
    EXPECT_EQ(changedAfterRename, 1);
    Text second;
    ReadTextFile(PageFilePath(1, folder.path()), second);
    // The rename was made on the second page, and no save was asked for in the script, so finding
    // the new name in page02.ini shows that closing wrote it.
    EXPECT_EQ(second, u"pag=Renamed\r\ncol=d3ead9") << "saved on close";
}

TEST(MainWindowPages, APageThatCannotBeLoadedIsReportedOnceAndAPastCurrentPageGivesTheFirst) {
    test::TempFolder folder;
    WriteDefaultFiles(folder);
    Text config;
    ReadTextFile(ConfigFilePath(folder.path()), config);
    // The configuration now claims three pages and a current page of 5. With page02.ini absent two
    // pages load, and 5 lies past them, so the first page is shown.
    config = ReplaceAll(ReplaceAll(config, u"pagCount=1", u"pagCount=3"), u"pagCurrent=0", u"pagCurrent=5");
    WriteTextFile(ConfigFilePath(folder.path()), config);
    WriteTextFile(PageFilePath(2, folder.path()), u"pag=Third\r\ncol=ffffff");
    AnsweredBoxes boxes(L"Error");
    ScriptedMain main(folder.path());
    int count = 0, current = -1;
    main.script = [&](ScriptedMain& m) {
        count = m.GetDocument().PageCount();
        current = m.GetPages().current();
    };
    main.RunModal(nullptr);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.message, u"Some pages cannot be loaded");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(current, 0);
    Text moved;
    ReadTextFile(PageFilePath(1, folder.path()), moved);
    EXPECT_EQ(moved, u"pag=Third\r\ncol=ffffff") << "the pages after a missing file move down";
}

TEST(MainWindowPages, ThePageShownLastComesUpAgainEvenWhenAFileBeforeItFails) {
    // Its windows are made while the other files load, for the file it was in last time; when a
    // file before it fails to load the page shown is still the one at the stored index.
    struct Case {
        const char* what;
        int count, current;
        // These are file indices, so 1 is page02.ini. Index 0 is not to be used here, as the
        // default files provide page01.ini in each case.
        std::vector<int> missing;
        int errors;
        const char16_t* shown;
        size_t views;
    };
    // In the second case files 0, 2 and 3 load as pages 0, 1 and 2. The stored index 2 is then
    // File 4, while windows were already made for File 3, which gives two views. A missing file
    // after the current one shifts nothing, so one view is enough.
    const Case cases[] = {
        {"every file there", 4, 2, {}, 0, u"File 3", 1},
        {"a file before it missing", 4, 2, {1}, 1, u"File 4", 2},
        {"a file after it missing", 4, 1, {3}, 1, u"File 2", 1},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        WriteDefaultFiles(folder);
        Text config;
        ReadTextFile(ConfigFilePath(folder.path()), config);
        config = ReplaceAll(ReplaceAll(config, u"pagCount=1", u"pagCount=" + FromInt(c.count)),
                            u"pagCurrent=0", u"pagCurrent=" + FromInt(c.current));
        WriteTextFile(ConfigFilePath(folder.path()), config);
        // The loop starts at 1 because page01.ini is already there. Each file is named by its
        // number, not its index, so the name shown tells which file the page came from.
        for (int i = 1; i < c.count; ++i) {
            if (std::find(c.missing.begin(), c.missing.end(), i) == c.missing.end())
                WriteTextFile(
                    PageFilePath(i, folder.path()),
                    u"pag=File " + FromInt(i + 1) + u"\r\ncol=ffffff\r\nwnd=W\r\npos=10,10,200,150");
        }
        AnsweredBoxes boxes(L"Error");
        ScriptedMain main(folder.path());
        Text shownName;
        bool shownIsCurrent = false, visible = false, panelShown = false;
        size_t views = 0;
        main.script = [&](ScriptedMain& m) {
            CXPageArrayCtrl& pages = m.GetPages();
            CXPageCtrl* page = pages.CurrentPage();
            // Without a page the locals keep their starting values, and the checks after RunModal
            // fail with the name of the case instead of the script crashing.
            if (!page) return;
            shownName = page->GetPageName();
            shownIsCurrent = &page->doc() == m.GetDocument().Page(m.GetDocument().current());
            visible = IsWindowVisible(page->hwnd()) != 0;
            panelShown = page->PanelCount() == 1 && IsWindowVisible(page->Panel(0)->hwnd());
            views = pages.ViewCount();
        };
        main.RunModal(nullptr);
        EXPECT_EQ(boxes.count, c.errors) << c.what;
        EXPECT_EQ(shownName, c.shown) << c.what;
        EXPECT_TRUE(shownIsCurrent) << c.what;
        EXPECT_TRUE(visible) << c.what;
        EXPECT_TRUE(panelShown) << c.what;
        EXPECT_EQ(views, c.views) << c.what << ": the page made ahead for the wrong file stays hidden";
    }
}

TEST(MainWindowPages, ItemsNestedTooDeepAreKeptAndSaidOnce) {
    test::TempFolder folder;
    WriteDefaultFiles(folder);
    Text deep = u"pag=Deep\r\ncol=ffffff\r\nwnd=W\r\npos=0,0,200,200\r\ncol=ffffff";
    // The levels run from 0 to kMaxNodeLevel + 1, each group inside the one before, so exactly one
    // item lies a level too deep.
    for (int level = 0; level <= int(kMaxNodeLevel) + 1; ++level) deep += u"\r\ngrp=" + FromInt(level) + u",g";
    WriteTextFile(PageFilePath(0, folder.path()), deep);
    AnsweredBoxes boxes(L"Warning");
    ScriptedMain main(folder.path());
    main.RunModal(nullptr);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.message, u"Some items were nested too deep and were moved up");
    Text saved;
    ReadTextFile(PageFilePath(0, folder.path()), saved);
    // The two deepest groups must follow each other at the same level: the last one has become a
    // neighbour of its parent instead of being dropped.
    EXPECT_NE(saved.find(u"\r\ngrp=" + FromInt(int(kMaxNodeLevel)) + u",g\r\ngrp=" + FromInt(int(kMaxNodeLevel)) + u",g"),
              Text::npos)
        << "the item too deep is saved at the deepest level";
}

TEST(MainWindowPages, ASecondOrganizerForTheSameFolderEndsAtOnce) {
    test::TempFolder folder;
    WriteDefaultFiles(folder);
    ScriptedMain first(folder.path());
    int secondResult = 0;
    // It starts as true so that the check fails if the script below is never reached. It is
    // cleared right before the second window runs, and that window's own script would set it
    // again.
    bool secondShown = true;
    int changedAfterSecond = 0;
    first.script = [&](ScriptedMain& m) {
        {
            // The inner block destroys the second window object before the first is used again, so
            // the check that follows also covers what its ending leaves behind in the shared
            // application state.
            ScriptedMain second(folder.path());
            second.script = [&](ScriptedMain&) { secondShown = true; };
            secondShown = false;
            // This call runs inside the first window's script, while that window is still open on
            // the same folder. A window that ran and closed normally would return IDCANCEL too, so
            // secondShown is what tells the two apart.
            secondResult = second.RunModal(nullptr);
        }
        // The first one still hears of its changes.
        App().modified().Set(0);
        // A change made in the first window must still set the modified flag; if the second window
        // had taken over or removed that link, the flag would stay 0 and the change would go
        // unnoticed.
        m.GetPages().CurrentPage()->Panel(0)->SetEditMode(true);
        m.GetPages().CurrentPage()->Panel(0)->RequestDelete(false);
        test::Pump();
        changedAfterSecond = App().modified().Get();
    };
    first.RunModal(nullptr);
    EXPECT_EQ(changedAfterSecond, 1);
    EXPECT_EQ(secondResult, IDCANCEL);
    EXPECT_FALSE(secondShown) << "the second one never runs";
    // Another folder is another organizer.
    test::TempFolder other;
    WriteDefaultFiles(other);
    ScriptedMain third(other.path());
    bool thirdRan = false;
    third.script = [&](ScriptedMain&) { thirdRan = true; };
    third.RunModal(nullptr);
    EXPECT_TRUE(thirdRan);
}

}  // namespace
}  // namespace lc
