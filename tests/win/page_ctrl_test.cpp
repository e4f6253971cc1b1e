// Pages: panels added with and without a colour, from page-file records and with the dialog; the
// bounds of the panels; Tab between panels; the page menu; deleting a panel on its request.
#include <gtest/gtest.h>

#include "tests/win/workspace_fixture.h"

namespace lc {
namespace {

using test::Pump;
using test::Workspace;

// Drives a real page window inside a workspace and checks what a user gets from it: panel colours
// and places, focus, the menu and deletion. Each test builds its own PageFixture, which appends
// one page named "Main" to a new workspace and keeps a plain pointer to it. Panels are then added
// through that page and read back through it. The pointer does not own the page, so it must not be
// used once the workspace has made the page's window anew, as taking back a step does.
struct PageFixture {
    Workspace ws{false};
    CXPageCtrl* page;
    explicit PageFixture(Colour colour = CXPageArrayCtrl::kDefaultColour) {
        page = ws->AppendPage(u"Main", colour);
    }
};

// Colour(-1) asks for the page's colour, darkened by 32 in each channel and stopped at 0: 10 and
// 20 both become 0, and 200 becomes 168.
TEST(PageCtrl, APanelWithoutAColourTakesThePageColourDarkenedBy32) {
    PageFixture f(Rgb(10, 20, 200));
    CXGroupWnd* panel = f.page->AddPanel(Colour(-1), u"P", RECT{0, 0, 300, 200});
    EXPECT_EQ(panel->GetColour(), Rgb(0, 0, 168));
    EXPECT_EQ(panel->page(), f.page);
    // A tree without a window yields 0 here, so the check fails cleanly instead of asking for the
    // id of a null handle.
    EXPECT_EQ(panel->tree().hwnd() ? GetDlgCtrlID(panel->tree().hwnd()) : 0, 1001);
    // The page fills its background with its colour and paints nothing else.
    test::Canvas canvas(50, 50, RGB(1, 2, 3));
    // The returned 1 tells Windows that the background is erased. The canvas starts in another
    // colour, so the pixel in the middle can only match if the page filled it.
    EXPECT_EQ(SendMessageW(f.page->hwnd(), WM_ERASEBKGND, WPARAM(canvas.dc()), 0), 1);
    EXPECT_EQ(canvas.At(25, 25), RGB(10, 20, 200));
}

TEST(PageCtrl, PanelsFromRecordsTakePosAndColAndTheirIdsCount) {
    PageFixture f;
    CXArchive records;
    // The second record gives its colour before its place, and its place has three numbers where
    // four are needed. The colour must still be taken when the place is refused.
    records.SetText(
        u"wnd=Links\r\npos=765,180,225,465\r\ncol=b6d7a8\r\nwnd=Short\r\ncol=102030\r\npos=1,2,3");
    records.LoadText();
    TypeTag tag;
    int level;
    TextView name;
    // NextItem reads the "wnd" line and hands over the name; AddPanelFromData then takes the lines
    // that follow from the same archive. It must stop at the next "wnd", or the second NextItem
    // would not find "Short".
    ASSERT_TRUE(records.NextItem(tag, level, name));
    CXGroupWnd* links = f.page->AddPanelFromData(records, name);
    ASSERT_TRUE(records.NextItem(tag, level, name));
    CXGroupWnd* shortPos = f.page->AddPanelFromData(records, name);
    const RECT r = f.page->PanelRect(links);
    EXPECT_EQ(r.left, 765);
    EXPECT_EQ(r.top, 180);
    // The last two numbers of "pos" are width and height, not right and bottom.
    EXPECT_EQ(r.right - r.left, 225);
    EXPECT_EQ(r.bottom - r.top, 465);
    EXPECT_EQ(links->GetName(), u"Links");
    EXPECT_EQ(links->GetColour(), Rgb(0xb6, 0xd7, 0xa8));
    const RECT s = f.page->PanelRect(shortPos);
    EXPECT_EQ(s.right - s.left, 300) << "a short pos gives the default rectangle";
    EXPECT_EQ(s.bottom - s.top, 200);
    EXPECT_EQ(shortPos->GetColour(), Rgb(0x10, 0x20, 0x30));
    EXPECT_EQ(GetDlgCtrlID(shortPos->hwnd()), GetDlgCtrlID(links->hwnd()) + 1);
    // The bounds: the union of the panels, and nothing without panels.
    const RECT b = f.page->GetPanelsBounds();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    // "Links" sets both far edges: 765 + 225 = 990 and 180 + 465 = 645.
    EXPECT_EQ(b.right, 990);
    EXPECT_EQ(b.bottom, 645);
    PageFixture empty;
    const RECT none = empty.page->GetPanelsBounds();
    EXPECT_TRUE(none.left == 0 && none.top == 0 && none.right == 0 && none.bottom == 0);
}

TEST(PageCtrl, TabAndShiftTabWalkThePanelsAndWrap) {
    PageFixture f;
    CXGroupWnd* p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = f.page->AddPanel(0x808080, u"P", RECT{10 + 310 * i, 10, 310 + 310 * i, 210});
    // Takes the focus away from the panels just added, so that the walk starts with none focused.
    SetFocus(f.ws->hwnd());
    f.page->FocusNextPanel(true);
    EXPECT_TRUE(p[0]->IsActive()) << "no panel focused: the first";
    f.page->FocusNextPanel(true);
    EXPECT_TRUE(p[1]->IsActive());
    // Two steps back from the second panel: one to the first, and one more that wraps to the last.
    f.page->FocusNextPanel(false);
    f.page->FocusNextPanel(false);
    EXPECT_TRUE(p[2]->IsActive()) << "back from the first: the last";
    f.page->FocusNextPanel(true);
    EXPECT_TRUE(p[0]->IsActive()) << "on from the last: the first";
    EXPECT_TRUE(f.ws->HandleKey(VK_TAB, false, false));
    EXPECT_TRUE(p[1]->IsActive());
}

TEST(PageCtrl, ThePageMenuOffersAddWindowOnlyInEditMode) {
    PageFixture f;
    CXMenu on;
    EXPECT_EQ(f.page->BuildPageMenu(on), u"Page Main");
    // The size is asserted first because the lines below index up to entry 4.
    ASSERT_EQ(on.entries().size(), 5u);
    EXPECT_EQ(on.entries()[3].text, "Undo\tCtrl+Z");
    EXPECT_EQ(on.entries()[4].text, "Redo\tCtrl+Y");
    EXPECT_EQ(on.entries()[0].text, "Add Window\tCtrl+W");
    EXPECT_EQ(on.entries()[0].image, kImageWindow);
    EXPECT_TRUE(on.entries()[0].enabled);
    f.ws->SetEditMode(false);
    CXMenu off;
    f.page->BuildPageMenu(off);
    EXPECT_FALSE(off.entries()[0].enabled);
    EXPECT_EQ(off.entries()[1].text, "Page Properties");
    EXPECT_TRUE(off.entries()[1].enabled);

    // A step done enables Undo; taken back, Redo (the page's window is made anew).
    CXWorkspaceDoc& doc = f.ws->document();
    // Clearing leaves the rename as the single step. After one Undo there is nothing more to take
    // back, which is why Undo must then be disabled and Redo enabled.
    doc.undo().Clear();
    doc.SetPageName(0, u"Renamed");
    CXMenu done;
    f.page->BuildPageMenu(done);
    EXPECT_TRUE(done.entries()[3].enabled);
    EXPECT_FALSE(done.entries()[4].enabled);
    ASSERT_TRUE(doc.undo().Undo());
    EXPECT_EQ(doc.PageName(0), u"Main");
    ASSERT_NE(f.ws->CurrentPage(), nullptr);
    CXMenu undone;
    // The page is fetched again from the workspace, since the fixture's pointer belongs to the
    // window from before the Undo.
    f.ws->CurrentPage()->BuildPageMenu(undone);
    EXPECT_FALSE(undone.entries()[3].enabled);
    EXPECT_TRUE(undone.entries()[4].enabled);
}

// The dialog is offered the page colour darkened by 40, not 32: 100, 30, 200 gives 60, 0, 160.
// With a grid of 15 the point 52, 83 goes down to 45, 75. The panel is 300 wide, but its bottom is
// 270 and not 275, since that edge lies on the grid too.
TEST(PageCtrl, AddWindowRunsTheDialogAndPlacesTheNewPanelAtThePoint) {
    PageFixture f(Rgb(100, 30, 200));
    f.ws->SetGridSnapping(true, 15);
    int mode = 0;
    Colour offered = 0;
    // The colour goes both ways: it comes in as the offer and leaves as the choice. It is
    // therefore copied before it is overwritten.
    f.ws.ui.panelDialog = [&](HWND, int m, Text& name, Colour& colour) {
        mode = m;
        offered = colour;
        name = u"Fresh";
        colour = Rgb(1, 2, 3);
        return true;
    };
    f.page->AddPanelWithDialog(POINT{52, 83});
    // The callback refers to local variables that are destroyed before the fixture, so it is taken
    // out first.
    f.ws.ui.panelDialog = nullptr;
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(offered, Rgb(60, 0, 160));
    ASSERT_EQ(f.page->PanelCount(), 1);
    CXGroupWnd* panel = f.page->Panel(0);
    EXPECT_EQ(panel->GetName(), u"Fresh");
    EXPECT_EQ(panel->GetColour(), Rgb(1, 2, 3));
    const RECT r = f.page->PanelRect(panel);
    EXPECT_EQ(r.left, 45);
    EXPECT_EQ(r.top, 75);
    EXPECT_EQ(r.right, 345);
    EXPECT_EQ(r.bottom, 270);
    EXPECT_TRUE(panel->IsActive());
}

TEST(PageCtrl, APanelAsksToBeDeletedAndThePageDoes) {
    PageFixture f;
    CXGroupWnd* a = f.page->AddPanel(0x808080, u"Alpha", RECT{0, 0, 300, 200});
    CXGroupWnd* b = f.page->AddPanel(0x808080, u"Beta", RECT{400, 0, 700, 200});
    {
        // The answer is set up before the request, because a message box runs its own loop and
        // Pump would otherwise not come back from it.
        test::BoxAnswer no(L"Warning", test::kNoButton);
        a->RequestDelete(true);
        Pump();
        ASSERT_TRUE(no.shown());
        EXPECT_EQ(no.text(), u"Delete window 'Alpha'?");
    }
    EXPECT_EQ(f.page->PanelCount(), 2);
    {
        test::BoxAnswer yes(L"Warning", test::kYesButton);
        a->RequestDelete(true);
        Pump();
        EXPECT_TRUE(yes.shown());
    }
    // Panel "Alpha" no longer exists here, so its pointer must not be used again.
    ASSERT_EQ(f.page->PanelCount(), 1);
    EXPECT_EQ(f.page->Panel(0), b);
    b->RequestDelete(false);
    Pump();
    EXPECT_EQ(f.page->PanelCount(), 0);
    // Requests for panels that are not on the page, and unknown codes, change nothing.
    CXGroupWnd* c = f.page->AddPanel(0x808080, u"Gamma", RECT{0, 0, 300, 200});
    // The first message carries a pointer that is no panel at all, the second a real panel with a
    // code that does not delete it.
    SendMessageW(f.page->hwnd(), XWM_DELETEWINDOW, 3, reinterpret_cast<LPARAM>(&f));
    SendMessageW(f.page->hwnd(), XWM_DELETEWINDOW, 1, reinterpret_cast<LPARAM>(c));
    EXPECT_EQ(f.page->PanelCount(), 1);
}

}  // namespace
}  // namespace lc
