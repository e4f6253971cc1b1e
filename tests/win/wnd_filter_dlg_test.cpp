// The quick filter bar: typing filters the panel's tree, "Clear" shows everything again, edit mode
// hides and brings back the bar with its text, its layout and colours, and keys that do nothing.
#include <gtest/gtest.h>

#include "model/item.h"
#include "resources/workspace_ids.h"
#include "tests/win/workspace_fixture.h"

namespace lc {
namespace {

using test::Pump;

struct FilterFixture {
    test::Workspace ws;
    CXGroupWnd* panel;
    CXTreeNode *manuals, *guide, *site, *reports, *q1;
    FilterFixture() {
        ws->AppendPage(u"Main", CXPageArrayCtrl::kDefaultColour);
        panel = ws->CurrentPage()->AddPanel(Rgb(100, 200, 50), u"Docs", RECT{30, 30, 330, 330});
        CXTreeModel& t = panel->tree().model();
        manuals = t.AppendNode(t.Root(), u"Manuals");
        t.BindItem(manuals, std::make_unique<CXObjGroup>());
        guide = t.AppendNode(manuals, u"Guide");
        t.BindItem(guide, std::make_unique<CXObjFile>(u"C:\\x\\guide.pdf"));
        site = t.AppendNode(manuals, u"Site");
        t.BindItem(site, std::make_unique<CXObjWeb>(u"https://example.com/"));
        reports = t.AppendNode(t.Root(), u"Reports");
        t.BindItem(reports, std::make_unique<CXObjGroup>());
        q1 = t.AppendNode(reports, u"First quarter");
        t.BindItem(q1, std::make_unique<CXObjGroup>());
    }
    CDlgWndFilter& bar() { return panel->filterBar(); }
    // Typing into the edit as a user does: the change comes back as a posted command.
    void Type(const wchar_t* text) {
        for (const wchar_t* c = text; *c; ++c) SendMessageW(bar().edit().hwnd(), WM_CHAR, *c, 0);
        Pump();
    }
    std::string Hidden() {
        std::string s;
        for (CXTreeNode* n : {manuals, guide, site, reports, q1}) s += n->IsHidden() ? 'h' : '.';
        return s;
    }
};

TEST(FilterBar, TypingFiltersTheTreeAndClearShowsItAgain) {
    FilterFixture f;
    f.Type(L"PDF");
    EXPECT_EQ(f.bar().text(), u"PDF");
    EXPECT_EQ(f.Hidden(), "..hhh") << "a match shows its chain of groups, not the other children";
    EXPECT_TRUE(f.manuals->Has(NF_PARTIAL));
    f.Type(L"\b\b\b");
    EXPECT_EQ(f.Hidden(), ".....");
    f.Type(L"site");
    EXPECT_EQ(f.Hidden(), ".h.hh");
    f.Type(L"xyz");
    EXPECT_EQ(f.Hidden(), "hhhhh") << "nothing matches: nothing shows";
    SendMessageW(f.bar().hwnd(), WM_COMMAND, MAKEWPARAM(IDC_FB_CLEAR, BN_CLICKED), 0);
    EXPECT_EQ(f.bar().text(), u"");
    EXPECT_EQ(f.Hidden(), ".....");
    EXPECT_FALSE(f.manuals->Has(NF_PARTIAL));
    EXPECT_FALSE(f.panel->tree().model().FilterActive());
}

TEST(FilterBar, EditModeOffShowsTheWholeTreeAndOnFiltersAgainWithTheSameText) {
    FilterFixture f;
    f.Type(L"reports");
    EXPECT_EQ(f.Hidden(), "hhh.h");
    f.ws->SetEditMode(false);
    EXPECT_FALSE(IsWindowVisible(f.bar().hwnd()));
    EXPECT_EQ(f.Hidden(), ".....");
    EXPECT_EQ(f.bar().text(), u"reports") << "the text stays";
    f.ws->SetEditMode(true);
    EXPECT_TRUE(IsWindowVisible(f.bar().hwnd()));
    EXPECT_EQ(f.Hidden(), "hhh.h");
}

TEST(FilterBar, EnterAndEscapeLeaveTheBarAsItIs) {
    FilterFixture f;
    f.Type(L"PDF");
    SetFocus(f.bar().edit().hwnd());
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        MSG m{f.bar().edit().hwnd(), WM_KEYDOWN, key, 1, GetTickCount(), {}};
        DispatchThreadMessage(m);
        Pump();
    }
    EXPECT_TRUE(IsWindowVisible(f.bar().hwnd()));
    EXPECT_EQ(f.bar().text(), u"PDF");
    EXPECT_EQ(f.Hidden(), "..hhh");
    // Taking the focus selects the whole text.
    SetFocus(f.panel->tree().hwnd());
    SetFocus(f.bar().edit().hwnd());
    DWORD start = 1, end = 0;
    SendMessageW(f.bar().edit().hwnd(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
}

TEST(FilterBar, LaysOutLabelEditAndClearAndTakesThePanelColours) {
    FilterFixture f;
    MoveWindow(f.bar().hwnd(), 4, 100, 292, 23, TRUE);
    auto inBar = [&](HWND child) {
        RECT r = test::ScreenRect(child);
        MapWindowPoints(nullptr, f.bar().hwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT label = inBar(GetDlgItem(f.bar().hwnd(), IDC_FB_LABEL));
    const RECT edit = inBar(f.bar().edit().hwnd()), clear = inBar(f.bar().clearButton().hwnd());
    EXPECT_EQ(edit.left, label.right);
    EXPECT_EQ(edit.top, 2);
    EXPECT_EQ(edit.right, 292 - 45);
    EXPECT_EQ(edit.bottom, 23 - 2);
    EXPECT_EQ(clear.left, 292 - 40);
    EXPECT_EQ(clear.top, 0);
    EXPECT_EQ(clear.right, 292);
    EXPECT_EQ(clear.bottom, 23);
    EXPECT_EQ(f.bar().backgroundColor(), Rgb(100, 200, 50));
    EXPECT_EQ(f.bar().textColor(), RGB(255, 255, 242));
    // The label's whole text fits on its one line.
    wchar_t text[32];
    GetDlgItemTextW(f.bar().hwnd(), IDC_FB_LABEL, text, 32);
    EXPECT_STREQ(text, L"Quick filter");
    HDC dc = GetDC(f.bar().hwnd());
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(f.bar().hwnd(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &size);
    ReleaseDC(f.bar().hwnd(), dc);
    EXPECT_LE(size.cx, label.right - label.left);
    // A new colour of the panel reaches the bar.
    f.panel->SetColour(Rgb(200, 100, 50));
    EXPECT_EQ(f.bar().backgroundColor(), Rgb(200, 100, 50));
    EXPECT_EQ(f.bar().textColor(), RGB(8, 0, 0));
}

}  // namespace
}  // namespace lc
