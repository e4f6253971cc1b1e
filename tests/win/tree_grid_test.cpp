// The tree window under real messages: painting probed in memory devices, the wheel and the bar,
// selection by click, Ctrl, Shift and the rubber band, expand boxes, the delayed rename and the
// double click, note resizing, the keys, the in-place editor, the tooltip text and the requests
// posted to the panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

#include "tests/win/support/win_test.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "win/message_loop.h"
#include "win/wtext.h"
#include "workspace/tree_grid.h"

namespace lc {
namespace {

constexpr UINT kSentinel = WM_APP + 17;
constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kSelected = RGB(56, 106, 186);
constexpr COLORREF kLines = RGB(128, 128, 128);

// The tree's parent, standing in for its panel: keeps every request the tree posts.
class Panel : public Window {
public:
    std::vector<std::pair<WPARAM, LPARAM>> requests;
    bool sentinel = false;
    bool editMode = true;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == XWM_TREENOTIFY) requests.emplace_back(wp, lp);
        if (msg == kSentinel) sentinel = true;
        return Window::OnMessage(msg, wp, lp);
    }
};

// One panel for the whole program: a visible top-level window is slow to destroy under Wine.
Panel& ThePanel() {
    static Panel panel;
    if (!panel.hwnd()) {
        SetUpSharedLook();
        panel.Create(Window::kDefaultClass, 0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 520, 420}, nullptr);
    }
    return panel;
}

// Answers the tree's question about edit mode from the panel.
struct AskPanel : CXTreeGridOwner {
    Panel& panel;
    explicit AskPanel(Panel& p) : panel(p) {}
    bool IsTreeEditMode() override { return panel.editMode; }
};

struct Fixture {
    Panel& panel = ThePanel();
    AskPanel asker{panel};
    CXTreeGridCtrl tree;
    CXTreeModel& m = tree.model();
    int h0 = 0;  // the font's line height; rows are h0 + 4 high

    explicit Fixture(int width = 300, int height = 170) {
        Settle();
        panel.requests.clear();
        panel.editMode = true;
        tree.Create(RECT{0, 0, width, height}, panel.hwnd());
        tree.SetIcons(&ButtonImages());
        tree.SetGridOwner(&asker);
        SetFocus(tree.hwnd());
        h0 = m.FontHeight();
    }
    ~Fixture() {
        ReleaseCapture();
        if (Kit().editor().IsOpen()) Kit().editor().Close(0);
        Settle();
    }
    int Row() const { return h0 + 4; }

    CXTreeNode* Add(CXTreeNode* parent, const char16_t* name, std::unique_ptr<CXObject> item) {
        CXTreeNode* n = m.AppendNode(parent ? parent : m.Root(), name);
        m.BindItem(n, std::move(item));
        return n;
    }
    CXTreeNode* Group(const char16_t* name, CXTreeNode* parent = nullptr) {
        return Add(parent, name, std::make_unique<CXObjGroup>());
    }
    CXTreeNode* Note(const char16_t* name, int size, const char16_t* body) {
        return Add(nullptr, name, std::make_unique<CXObjText>(size, Text(body)));
    }
    CXTreeNode* Web(const char16_t* name, const char16_t* target, CXTreeNode* parent = nullptr) {
        return Add(parent, name, std::make_unique<CXObjWeb>(Text(target)));
    }
    std::vector<CXTreeNode*> Groups(int count) {
        std::vector<CXTreeNode*> rows;
        for (int i = 0; i < count; ++i) rows.push_back(Group((u"row" + FromInt(i)).c_str()));
        return rows;
    }
    std::vector<Text> Selected() const {
        std::vector<Text> out;
        for (CXTreeNode* r = m.FirstRow(); r; r = m.NextRow(r))
            if (r->IsSelected()) out.push_back(r->text());
        return out;
    }

    // Messages as the mouse and keyboard would post them, then every one of them handled.
    void Post(UINT msg, int x, int y, WPARAM keys = 0) {
        PostMessageW(tree.hwnd(), msg, keys, MAKELPARAM(x, y));
    }
    void Click(int x, int y, WPARAM keys = 0) {
        Post(WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
        Post(WM_LBUTTONUP, x, y, keys);
        Flush();
    }
    void Key(WPARAM vk) {
        PostMessageW(tree.hwnd(), WM_KEYDOWN, vk, 0);
        Flush();
    }
    void Flush() {
        panel.sentinel = false;
        PostMessageW(panel.hwnd(), kSentinel, 0, 0);
        test::PumpUntil([&] { return panel.sentinel; }, 3000);
    }
    static void Settle() {
        test::PumpUntil([] { return false; }, 10);
    }
    // Waits until the double-click time has passed since `since`, so the next press is a new one.
    static void AfterDoubleClickTime(DWORD since) {
        test::PumpUntil([&] { return GetTickCount() - since > GetDoubleClickTime() + 20; }, 3000);
    }
    bool Requested(int request, CXTreeNotify& out) {
        test::PumpUntil(
            [&] {
                for (auto& r : panel.requests)
                    if (r.first == WPARAM(request)) return true;
                return false;
            },
            1000);
        return tree.TakeNotify(request, out);
    }
    bool EditorOpenOverTree() const {
        return Kit().editor().IsOpen() && Kit().editor().request().parent == tree.hwnd();
    }
};

int CountOther(const test::Canvas& c, const RECT& r, COLORREF colour) {
    return (r.right - r.left) * (r.bottom - r.top) - c.Count(r, colour);
}

// ---- painting

TEST(TreeGridPaint, EmptyTreeIsWhiteWithoutBar) {
    Fixture f;
    test::Canvas c(300, 170, RGB(1, 2, 3));
    f.tree.Paint(c.dc());
    EXPECT_EQ(c.Count(RECT{0, 0, 300, 170}, kBack), 300 * 170);
    EXPECT_FALSE(IsWindowVisible(f.tree.verticalBar().hwnd()));
}

TEST(TreeGridPaint, SelectedRowFollowsTheFocus) {
    Fixture f;
    ASSERT_EQ(f.h0, 13);  // Tahoma 8 points: the figures below are the ones of a 17-pixel row
    CXTreeNode* g = f.Group(u"Group");
    f.Group(u"Other");
    f.m.SelectOnly(g, false);
    ASSERT_EQ(GetFocus(), f.tree.hwnd());
    test::Canvas c(300, 170, RGB(1, 2, 3));
    f.tree.Paint(c.dc());
    EXPECT_EQ(c.At(38, 1), kSelected);  // the fill reaches 2 pixels left of the label
    EXPECT_EQ(c.At(299, 16), kSelected);
    EXPECT_EQ(c.At(37, 1), kBack);
    EXPECT_EQ(c.At(150, 17), kBack);                           // the row below
    EXPECT_GT(c.Count(RECT{40, 2, 90, 15}, kBack), 0);         // white text
    EXPECT_GT(CountOther(c, RECT{22, 0, 38, 16}, kBack), 20);  // the group's icon
    SetFocus(f.panel.hwnd());
    f.tree.Paint(c.dc());
    EXPECT_EQ(c.At(38, 1), RGB(200, 200, 200));
    EXPECT_GT(c.Count(RECT{40, 2, 90, 15}, RGB(0, 0, 0)), 0);  // black text
}

TEST(TreeGridPaint, ConnectorLinesAndExpandGlyph) {
    Fixture f;
    CXTreeNode* a = f.Group(u"A");
    f.Group(u"a1", a);
    f.m.Expand(a, true);
    f.Group(u"B");
    test::Canvas c(300, 170, RGB(1, 2, 3));
    f.tree.Paint(c.dc());
    // A (0 .. 17) with its glyph at (4, 2); a1 (17 .. 34); B (34 .. 51).
    EXPECT_GT(CountOther(c, RECT{4, 2, 20, 18}, kBack), 10);
    EXPECT_EQ(c.At(11, 25), kLines);  // A's line passing a1 on the way to B
    EXPECT_EQ(c.At(30, 27), kLines);  // a1's own horizontal line
    EXPECT_EQ(c.At(27, 20), kLines);  // and its vertical one, down to its centre only
    EXPECT_EQ(c.At(27, 31), kBack);
    EXPECT_EQ(c.At(11, 38), kLines);  // B's line from its top to its centre
    EXPECT_EQ(c.At(11, 48), kBack);   // B is the last row
    EXPECT_EQ(c.At(11, 5), kBack);    // nothing above the very first row's centre but the glyph's
}

TEST(TreeGridPaint, NoteBodyBoxAndGrip) {
    Fixture f;
    f.Note(u"Todo", 40, u"milk\r\neggs");  // 0 .. 57, body box 17 .. 57
    test::Canvas c(300, 170, RGB(1, 2, 3));
    f.tree.Paint(c.dc());
    EXPECT_EQ(c.At(0, 17), RGB(160, 160, 160));  // the body's outline
    EXPECT_EQ(c.At(299, 30), RGB(160, 160, 160));
    EXPECT_EQ(c.At(290, 30), RGB(245, 245, 255));                          // its fill
    EXPECT_GT(CountOther(c, RECT{4, 19, 60, 32}, RGB(245, 245, 255)), 5);  // "milk"
    EXPECT_GT(CountOther(c, RECT{4, 32, 60, 45}, RGB(245, 245, 255)), 5);  // "eggs" on the next line
    EXPECT_EQ(c.At(150, 55), RGB(130, 160, 130));                          // the grip along the bottom
    EXPECT_EQ(c.At(1, 54), RGB(130, 160, 130));
    EXPECT_EQ(c.At(150, 57), kBack);
    EXPECT_EQ(f.m.NoteGripAt(Point{150, 53}), f.m.FirstRow());
}

TEST(TreeGridPaint, ParameterColumn) {
    Fixture f;
    CXTreeNode* web = f.Web(u"Search", u"https://find.example/?q=$param$");
    f.m.SetNodeText(web, TK_PARAM, u"red fox");
    const CXRowGeometry g = f.m.Geometry(web, 0);
    ASSERT_EQ(g.param.left, 90);  // the name is under 50 pixels wide: 40 + 50
    test::Canvas c(300, 170, RGB(1, 2, 3));
    f.tree.Paint(c.dc());
    EXPECT_EQ(c.At(g.param.left, 8), RGB(164, 164, 164));
    EXPECT_EQ(c.At(299, 8), RGB(164, 164, 164));
    EXPECT_EQ(c.At(g.param.left + 1, 1), RGB(245, 245, 255));
    EXPECT_EQ(c.At(290, 8), RGB(245, 245, 255));
    EXPECT_GT(CountOther(c, RECT{g.param.left + 2, 2, g.param.left + 60, 15}, RGB(245, 245, 255)), 5);
    EXPECT_GT(CountOther(c, RECT{40, 2, g.param.left, 15}, kBack), 5);  // the name
}

TEST(TreeGridPaint, DropMarks) {
    Fixture f;
    f.Group(u"A");
    CXTreeNode* b = f.Group(u"B");  // 17 .. 34
    test::Canvas c(300, 170, RGB(1, 2, 3));
    f.tree.SetDrop(b, DM_AFTER);  // band from x 10 over 32 .. 35
    f.tree.Paint(c.dc());
    EXPECT_EQ(c.At(10, 33), kSelected);
    EXPECT_EQ(c.At(299, 34), kSelected);
    EXPECT_EQ(c.At(9, 33), kBack);
    EXPECT_EQ(c.At(150, 31), RGB(120, 170, 250));  // the target row in the highlight
    f.tree.SetDrop(b, DM_INTO);                    // band from x 22, bar 22 .. 25 from the row's top
    f.tree.Paint(c.dc());
    EXPECT_EQ(c.At(15, 33), kBack);
    EXPECT_EQ(c.At(22, 33), kSelected);
    EXPECT_EQ(c.At(23, 18), kSelected);
    f.tree.SetDrop(nullptr, 0);
    f.tree.Paint(c.dc());
    EXPECT_EQ(c.At(22, 33), kBack);
}

// ---- scrolling

TEST(TreeGridScroll, WheelScrollsThreeRows) {
    Fixture f;
    const std::vector<CXTreeNode*> rows = f.Groups(20);
    ASSERT_TRUE(IsWindowVisible(f.tree.verticalBar().hwnd()));
    PostMessageW(f.tree.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    f.Flush();
    EXPECT_EQ(f.m.ScrollPos(), 3 * f.Row());
    EXPECT_EQ(f.m.FirstVisible(), rows[3]);
    PostMessageW(f.tree.hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    f.Flush();
    EXPECT_EQ(f.m.ScrollPos(), 0);
}

TEST(TreeGridScroll, BarClicksAndThumbDragMoveByWholeRows) {
    Fixture f;
    const std::vector<CXTreeNode*> rows = f.Groups(20);  // 340 of which 170 show
    CXScrollCtrl& bar = f.tree.verticalBar();
    const HWND hbar = bar.hwnd();
    PostMessageW(hbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 160));  // down arrow
    PostMessageW(hbar, WM_LBUTTONUP, 0, MAKELPARAM(8, 160));
    EXPECT_TRUE(test::PumpUntil([&] { return f.m.FirstVisible() == rows[1]; }));
    EXPECT_EQ(bar.Pos(), 17);
    PostMessageW(hbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 140));  // track after the thumb
    EXPECT_TRUE(test::PumpUntil([&] { return bar.Pos() == 170; }));
    EXPECT_EQ(f.m.FirstVisible(), rows[10]);
    PostMessageW(hbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 5));  // up arrow
    EXPECT_TRUE(test::PumpUntil([&] { return bar.Pos() == 153; }));
    // Thumb drag: the top row follows the bar, which lands on a row's top when released.
    bar.SetPos(0);
    f.m.ScrollRows(SR_REALIGN);
    const int thumbTop = 16 + bar.model().thumbOffset;
    SendMessageW(hbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, thumbTop + 5));
    SendMessageW(hbar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8, thumbTop + 15));  // 10 x 340 / 170
    EXPECT_TRUE(test::PumpUntil([&] { return f.m.FirstVisible() == rows[2]; }));
    EXPECT_EQ(bar.Pos(), 20);  // the bar stays where the thumb put it while dragging
    SendMessageW(hbar, WM_LBUTTONUP, 0, MAKELPARAM(8, thumbTop + 15));
    EXPECT_TRUE(test::PumpUntil([&] { return bar.Pos() == 34; }));
    EXPECT_EQ(f.m.FirstVisible(), rows[2]);
}

// ---- selection by mouse

TEST(TreeGridMouse, ClickCtrlAndShift) {
    Fixture f;
    f.Groups(6);
    f.Click(60, 8);  // row 0
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row0"}));
    f.Click(60, 8 + 3 * 17, MK_CONTROL);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row0", u"row3"}));
    f.Click(60, 8, MK_CONTROL);  // unselects, stays current
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row3"}));
    EXPECT_EQ(f.m.CurrentNode(), f.m.FirstRow());
    f.Click(60, 8 + 5 * 17, MK_SHIFT);  // from the current row down to row 5
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row0", u"row1", u"row2", u"row3", u"row4", u"row5"}));
    f.Click(200, 8 + 2 * 17);  // right of the label: a plain click selects only it
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row2"}));
    EXPECT_FALSE(f.tree.marqueeActive());
}

TEST(TreeGridMouse, ExpandBox) {
    Fixture f;
    CXTreeNode* g = f.Group(u"G");
    f.Group(u"child", g);
    f.Click(11, 10);
    EXPECT_TRUE(g->IsExpanded());
    EXPECT_EQ(f.Selected(), std::vector<Text>{});  // the box toggles, it does not select
    Fixture::AfterDoubleClickTime(GetTickCount());
    f.Click(11, 10);
    EXPECT_FALSE(g->IsExpanded());
}

TEST(TreeGridMouse, RubberBandSelectsWhatItTouches) {
    Fixture f;
    f.Groups(6);  // rows end at 102
    f.m.SelectOnly(f.m.FirstRow(), false);
    f.Post(WM_LBUTTONDOWN, 150, 140, MK_LBUTTON);
    f.Post(WM_MOUSEMOVE, 150, 100, MK_LBUTTON);
    f.Post(WM_MOUSEMOVE, 150, 40, MK_LBUTTON);  // rows 2 to 5
    f.Post(WM_LBUTTONUP, 150, 40);
    f.Flush();
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row2", u"row3", u"row4", u"row5"}));
    EXPECT_FALSE(f.tree.marqueeActive());
    // With Ctrl the rows under the band toggle.
    Fixture::AfterDoubleClickTime(GetTickCount());
    f.Post(WM_LBUTTONDOWN, 150, 140, MK_LBUTTON | MK_CONTROL);
    f.Post(WM_MOUSEMOVE, 150, 80, MK_LBUTTON | MK_CONTROL);  // rows 4 and 5
    f.Post(WM_LBUTTONUP, 150, 80, MK_CONTROL);
    f.Flush();
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row2", u"row3"}));
}

TEST(TreeGridMouse, EscapeEndsTheBandKeepingItsSelection) {
    Fixture f;
    f.Groups(6);
    f.Post(WM_LBUTTONDOWN, 150, 140, MK_LBUTTON);
    f.Post(WM_MOUSEMOVE, 150, 60, MK_LBUTTON);  // rows 3 to 5
    PostMessageW(f.tree.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    f.Post(WM_MOUSEMOVE, 150, 5, MK_LBUTTON);  // after the band: an ordinary move
    f.Post(WM_LBUTTONUP, 150, 5);
    f.Flush();
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row3", u"row4", u"row5"}));
    EXPECT_NE(GetCapture(), f.tree.hwnd());
}

TEST(TreeGridMouse, RubberBandIsDrawnDottedWhileItRuns) {
    Fixture f;
    f.Groups(3);
    test::Canvas c(300, 170, RGB(1, 2, 3));
    bool seen = false;
    test::ThreadTimer probe(30, [&] {
        if (!f.tree.marqueeActive()) return false;
        f.tree.Paint(c.dc());
        seen = true;
        PostMessageW(f.tree.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(250, 120));
        return true;
    });
    f.Post(WM_LBUTTONDOWN, 100, 60, MK_LBUTTON);
    f.Post(WM_MOUSEMOVE, 250, 120, MK_LBUTTON);
    ASSERT_TRUE(test::PumpUntil([&] { return seen && !f.tree.marqueeActive(); }));
    // The band from (100, 60) to (250, 120): dots of the frame colour along its edges.
    const COLORREF dot = RGB(124, 159, 193);
    EXPECT_GT(c.Count(RECT{100, 60, 251, 61}, dot), 30);
    EXPECT_GT(c.Count(RECT{100, 60, 251, 61}, kBack), 30);  // the gaps, opaque white
    EXPECT_GT(c.Count(RECT{250, 60, 251, 121}, dot), 10);
    EXPECT_EQ(c.Count(RECT{120, 80, 240, 110}, dot), 0);  // hollow
}

TEST(TreeGridMouse, NoteGripResizes) {
    Fixture f;
    CXTreeNode* note = f.Note(u"Todo", 40, u"");  // 57 high: grip 54 .. 57
    test::Canvas c(300, 170, RGB(1, 2, 3));
    f.tree.Paint(c.dc());  // grips are those of the last paint
    f.Post(WM_LBUTTONDOWN, 150, 55, MK_LBUTTON);
    f.Post(WM_MOUSEMOVE, 150, 75, MK_LBUTTON);
    f.Post(WM_LBUTTONUP, 150, 75);
    f.Flush();
    EXPECT_EQ(note->height, 77);
    CXTreeNotify r;
    ASSERT_TRUE(f.Requested(TN_HEIGHT, r));
    EXPECT_EQ(r.node, note);
    // Never lower than one line, never taller than the tree.
    Fixture::AfterDoubleClickTime(GetTickCount());
    f.tree.Paint(c.dc());
    f.Post(WM_LBUTTONDOWN, 150, 75, MK_LBUTTON);
    f.Post(WM_MOUSEMOVE, 150, 0, MK_LBUTTON);
    f.Post(WM_LBUTTONUP, 150, 0);
    f.Flush();
    EXPECT_EQ(note->height, f.Row());
    Fixture::AfterDoubleClickTime(GetTickCount());
    f.tree.Paint(c.dc());
    f.Post(WM_LBUTTONDOWN, 150, 16, MK_LBUTTON);
    f.Post(WM_MOUSEMOVE, 150, 400, MK_LBUTTON);
    f.Post(WM_LBUTTONUP, 150, 400);
    f.Flush();
    EXPECT_EQ(note->height, 170);
}

TEST(TreeGridMouse, ATreeDeletedDuringItsOwnPressIsLeftAlone) {
    Panel& panel = ThePanel();
    auto tree = std::make_unique<CXTreeGridCtrl>();
    ASSERT_TRUE(tree->Create(RECT{0, 0, 300, 170}, panel.hwnd()));
    CXTreeNode* n = tree->model().AppendNode(tree->model().Root(), u"G");
    tree->model().BindItem(n, std::make_unique<CXObjGroup>());
    const HWND hwnd = tree->hwnd();
    // While the press waits for the button to come up, a message dispatched from its loop (a
    // panel's deletion, say) destroys the tree.
    test::ThreadTimer killer(30, [&] {
        if (GetCapture() != hwnd) return false;
        tree.reset();
        return true;
    });
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 8));
    EXPECT_TRUE(test::PumpUntil([&] { return !tree; }));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(60, 8));
    Fixture::Settle();
    EXPECT_FALSE(IsWindow(hwnd));
}

// ---- rename, double click, editing

TEST(TreeGridEdit, SecondSlowClickRenamesHalfASecondLater) {
    Fixture f;
    f.Groups(2);
    f.Click(60, 8);
    const DWORD first = GetTickCount();
    EXPECT_FALSE(test::PumpUntil([&] { return f.EditorOpenOverTree(); }, 700));  // the first arms nothing
    Fixture::AfterDoubleClickTime(first);
    const DWORD second = GetTickCount();
    f.Click(60, 8);
    ASSERT_TRUE(test::PumpUntil([&] { return f.EditorOpenOverTree(); }, 3000));
    EXPECT_GE(GetTickCount() - second, 450u);
    const CXEditRequest& r = Kit().editor().request();
    EXPECT_EQ(r.text, u"row0");
    EXPECT_EQ(r.rect.left, 38);
    EXPECT_EQ(r.rect.right, 299);
    EXPECT_EQ(r.rect.top, 0);
    EXPECT_FALSE(r.multiLine);
    SetWindowTextW(Kit().editor().hwnd(), L"renamed");
    Kit().editor().Close(1);
    EXPECT_EQ(f.m.FirstRow()->text(), u"renamed");
}

TEST(TreeGridEdit, DoubleClickOpensAndNeverRenames) {
    Fixture f;
    f.Groups(2);
    f.Click(60, 8);
    Fixture::AfterDoubleClickTime(GetTickCount());
    // The first click of the double click arms the rename; the second press cancels it.
    f.Click(60, 8);
    f.Click(61, 9);
    CXTreeNotify r;
    ASSERT_TRUE(f.Requested(TN_OPEN, r));
    EXPECT_EQ(r.node, f.m.FirstRow());
    EXPECT_EQ(r.point.x, 61);
    EXPECT_FALSE(test::PumpUntil([&] { return f.EditorOpenOverTree(); }, 1000));
    // The double-click message the window class makes does the same.
    Fixture::AfterDoubleClickTime(GetTickCount());
    f.Post(WM_LBUTTONDBLCLK, 60, 8 + 17);
    f.Flush();
    ASSERT_TRUE(f.tree.TakeNotify(TN_OPEN, r));
    EXPECT_EQ(r.node, f.m.NextRow(f.m.FirstRow()));
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row1"}));
}

TEST(TreeGridEdit, WithEditModeOffNothingRenames) {
    Fixture f;
    f.panel.editMode = false;
    f.Groups(2);
    f.Click(60, 8);
    Fixture::AfterDoubleClickTime(GetTickCount());
    f.Click(60, 8);
    EXPECT_FALSE(test::PumpUntil([&] { return f.EditorOpenOverTree(); }, 900));
}

TEST(TreeGridEdit, BodyAndParameterEditors) {
    Fixture f;
    CXTreeNode* note = f.Note(u"Todo", 40, u"milk");
    CXTreeNode* web = f.Web(u"Search", u"https://find.example/?q=$param$");
    // A click into the body edits it at once, as a multi-line editor over the box.
    f.Click(100, 40);
    ASSERT_TRUE(f.EditorOpenOverTree());
    EXPECT_TRUE(Kit().editor().request().multiLine);
    EXPECT_EQ(Kit().editor().request().text, u"milk");
    EXPECT_EQ(Kit().editor().request().rect.top, 17);
    EXPECT_EQ(Kit().editor().request().rect.right, 301);
    SetWindowTextW(Kit().editor().hwnd(), L"milk\r\nbread");
    Kit().editor().Close(1);
    EXPECT_EQ(f.m.GetNodeText(note, TK_BODY), u"milk\r\nbread");
    // F3 on the shortcut edits its parameter with the whole text selected.
    f.m.SelectOnly(web, false);
    f.Key(VK_F3);
    ASSERT_TRUE(f.EditorOpenOverTree());
    EXPECT_TRUE(Kit().editor().request().selectAll);
    EXPECT_EQ(Kit().editor().request().rect.left, f.m.Geometry(web, 57).param.left - 2);
    SetWindowTextW(Kit().editor().hwnd(), L"red fox");
    Kit().editor().Close(1);
    EXPECT_EQ(web->text(), u"Search\tred fox");
    // F2 renames; Escape (a discarded edit) keeps the name.
    f.Key(VK_F2);
    ASSERT_TRUE(f.EditorOpenOverTree());
    EXPECT_EQ(Kit().editor().request().text, u"Search");
    EXPECT_EQ(Kit().editor().request().rect.right, f.m.Geometry(web, 57).param.left - 1);
    SetWindowTextW(Kit().editor().hwnd(), L"Other");
    Kit().editor().Close(0);
    EXPECT_EQ(web->text(), u"Search\tred fox");
}

TEST(TreeGridEdit, DeletingTheEditedNodeClosesTheEditor) {
    Fixture f;
    CXTreeNode* g = f.Group(u"G");
    f.m.SelectOnly(g, false);
    f.Key(VK_F2);
    ASSERT_TRUE(f.EditorOpenOverTree());
    f.m.DeleteNode(g);
    EXPECT_FALSE(Kit().editor().IsOpen());
    EXPECT_EQ(f.m.EditNode(), nullptr);
}

// Input through the system's own queue, as a user's mouse and keyboard give it.
void SendMouse(POINT screen, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = LONG(screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = LONG(screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &in, sizeof(in));
}
void SendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(in));
}

TEST(TreeGridEdit, RealDoubleClickOpensAndRealCtrlF2EditsTheParameter) {
    Fixture f;
    f.Group(u"G");
    CXTreeNode* web = f.Web(u"Search", u"https://find.example/?q=$param$");
    SetForegroundWindow(f.panel.hwnd());
    POINT at{60, 17 + 8};
    ClientToScreen(f.tree.hwnd(), &at);
    for (int i = 0; i < 2; ++i) {
        SendMouse(at, MOUSEEVENTF_LEFTDOWN);
        SendMouse(at, MOUSEEVENTF_LEFTUP);
    }
    CXTreeNotify r;
    ASSERT_TRUE(f.Requested(TN_OPEN, r));
    EXPECT_EQ(r.node, web);
    EXPECT_EQ(f.m.CurrentNode(), web);
    ASSERT_EQ(GetFocus(), f.tree.hwnd());
    SendKey(VK_CONTROL, false);
    SendKey(VK_F2, false);
    SendKey(VK_F2, true);
    SendKey(VK_CONTROL, true);
    ASSERT_TRUE(test::PumpUntil([&] { return f.EditorOpenOverTree(); }));
    EXPECT_TRUE(Kit().editor().request().selectAll);
    EXPECT_EQ(Kit().editor().request().rect.left, f.m.Geometry(web, 17).param.left - 2);
    test::PumpUntil([] { return GetKeyState(VK_CONTROL) >= 0; }, 1000);
}

// ---- keys and requests

TEST(TreeGridKeys, Navigation) {
    Fixture f;
    const std::vector<CXTreeNode*> rows = f.Groups(20);
    f.Key(VK_DOWN);
    EXPECT_EQ(f.m.CurrentNode(), rows[0]);
    f.Key(VK_DOWN);
    EXPECT_EQ(f.m.CurrentNode(), rows[1]);
    f.Key(VK_NEXT);  // row 1 goes to the top; the last row that shows whole
    EXPECT_EQ(f.m.CurrentNode(), rows[10]);
    f.Key(VK_END);
    EXPECT_EQ(f.m.CurrentNode(), rows[19]);
    EXPECT_EQ(f.m.ScrollPos(), 170);
    f.Key(VK_PRIOR);
    EXPECT_EQ(f.m.CurrentNode(), rows[10]);
    f.Key(VK_HOME);
    EXPECT_EQ(f.m.CurrentNode(), rows[0]);
    EXPECT_EQ(f.m.ScrollPos(), 0);
    f.Key(VK_UP);
    EXPECT_EQ(f.m.CurrentNode(), rows[0]);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row0"}));
}

TEST(TreeGridKeys, LeftRightAndLetters) {
    Fixture f;
    CXTreeNode* fruit = f.Group(u"Fruit");
    CXTreeNode* mango = f.Group(u"mango", fruit);
    CXTreeNode* melon = f.Group(u"Melon", fruit);
    f.m.SelectOnly(fruit, false);
    f.Key(VK_RIGHT);
    EXPECT_TRUE(fruit->IsExpanded());
    f.Key(VK_RIGHT);
    EXPECT_EQ(f.m.CurrentNode(), mango);
    f.Key(VK_LEFT);
    EXPECT_EQ(f.m.CurrentNode(), fruit);
    f.Key(VK_LEFT);
    EXPECT_FALSE(fruit->IsExpanded());
    f.Key(VK_RIGHT);
    f.Key('M');
    EXPECT_EQ(f.m.CurrentNode(), mango);
    f.Key('M');
    EXPECT_EQ(f.m.CurrentNode(), melon);
    f.Key('M');  // none below: no change, no wrap-around
    EXPECT_EQ(f.m.CurrentNode(), melon);
}

TEST(TreeGridKeys, EnterDeleteAltEnterAndMenuArePosted) {
    Fixture f;
    CXTreeNode* g = f.Group(u"G");
    f.m.SelectOnly(g, false);
    f.Key(VK_RETURN);
    f.Key(VK_DELETE);
    PostMessageW(f.tree.hwnd(), WM_SYSCHAR, VK_RETURN, 1 << 29);
    f.Flush();
    f.Post(WM_RBUTTONDOWN, 60, 8);
    f.Post(WM_RBUTTONDOWN, 60, 150);
    f.Flush();
    const std::vector<std::pair<WPARAM, LPARAM>> want = {
        {TN_KEY, 13}, {TN_KEY, 46}, {TN_KEY, 13 | kTreeKeyAlt}, {TN_MENU, LPARAM(g)}, {TN_MENU, 0}};
    EXPECT_EQ(f.panel.requests, want);
    CXTreeNotify r;
    ASSERT_TRUE(f.tree.TakeNotify(TN_KEY, r));
    EXPECT_EQ(r.key, 13);
    ASSERT_TRUE(f.tree.TakeNotify(TN_MENU, r));
    EXPECT_EQ(r.node, g);
    ASSERT_TRUE(f.tree.TakeNotify(TN_MENU, r));
    EXPECT_EQ(r.node, nullptr);
    EXPECT_EQ(r.point.y, 150);
}

TEST(TreeGridKeys, ARequestOutlivesNoDeletedNode) {
    Fixture f;
    CXTreeNode* g = f.Group(u"G");
    f.Post(WM_LBUTTONDBLCLK, 60, 8);
    f.Flush();
    f.m.DeleteNode(g);  // before the panel reads the request
    CXTreeNotify r;
    ASSERT_TRUE(f.tree.TakeNotify(TN_OPEN, r));
    EXPECT_EQ(r.node, nullptr);
    EXPECT_FALSE(f.tree.TakeNotify(TN_OPEN, r));
}

TEST(TreeGridKeys, TooltipTextAndPlace) {
    Fixture f;
    f.Group(u"A");
    f.Web(u"Shop", u"https://shop.example/");
    CXTipRequest asked = f.tree.tipRequest();
    EXPECT_EQ(asked.window, f.tree.hwnd());
    asked.point = POINT{60, 25};
    asked.callback(asked);
    EXPECT_EQ(asked.text, f.m.GetNodeText(f.m.NextRow(f.m.FirstRow()), TK_SEARCH));
    EXPECT_FALSE(asked.text.empty());
    POINT corner{38, 17};
    ClientToScreen(f.tree.hwnd(), &corner);
    EXPECT_EQ(asked.rect.left, corner.x);
    EXPECT_EQ(asked.rect.top, corner.y);
    asked.point = POINT{60, 150};  // below the rows: no tip
    asked.callback(asked);
    EXPECT_TRUE(asked.text.empty());
}

// A tree that goes (its page rebuilt by an undo) takes its tip with it: the tip kept its request,
// whose callback is the tree, and a move over the tip afterwards would call into it.
TEST(TreeGridKeys, ATreeThatGoesTakesItsTipWithIt) {
    CXToolTipWnd& tip = Kit().toolTip();
    ASSERT_TRUE(tip.Create(ThePanel().hwnd()));
    HWND treeWindow = nullptr;
    {
        Fixture f;
        f.Groups(3);
        treeWindow = f.tree.hwnd();
        MSG move{};
        move.hwnd = treeWindow;
        move.message = WM_MOUSEMOVE;
        move.lParam = MAKELPARAM(50, f.Row() + 5);
        f.tree.PreTranslateMessage(move);
        ASSERT_EQ(tip.state(), CXToolTipWnd::kWaiting);
        ASSERT_EQ(tip.ownerWindow(), treeWindow);
    }
    EXPECT_EQ(tip.state(), CXToolTipWnd::kHidden);
    EXPECT_EQ(tip.ownerWindow(), nullptr);
    MSG onTip{};
    onTip.hwnd = tip.hwnd();
    onTip.message = WM_MOUSEMOVE;
    onTip.lParam = MAKELPARAM(2, 2);
    tip.PreTranslateMessage(onTip);
    EXPECT_EQ(tip.state(), CXToolTipWnd::kHidden);
}

// ---- the look as a whole, and the cost of a paint

// A panel's worth of items: groups, a note, internet shortcuts with a parameter column.
void FillSample(Fixture& f) {
    CXTreeNode* news = f.Group(u"News");
    f.Web(u"Morning paper", u"https://paper.example/", news);
    f.Web(u"Weather", u"https://weather.example/today", news);
    CXTreeNode* local = f.Group(u"Local", news);
    f.Web(u"Town hall", u"https://town.example/", local);
    f.m.Expand(local, true);
    f.m.Expand(news, true);
    CXTreeNode* search = f.Group(u"Search");
    CXTreeNode* find = f.Web(u"Find", u"https://find.example/?q=$param$", search);
    f.m.SetNodeText(find, TK_PARAM, u"red fox");
    f.Web(u"Encyclopedia", u"https://wiki.example/$param$", search);
    CXTreeNode* maps = f.Web(u"Maps", u"https://maps.example/?where=$param$", search);
    f.m.SetNodeText(maps, TK_PARAM, u"Harbour Street 4");
    f.m.Expand(search, true);
    f.Note(u"Shopping", 44, u"milk\r\nbread\r\napples");
    f.Add(nullptr, u"Budget.xls", std::make_unique<CXObjFile>(Text(u"C:\\Docs\\Budget.xls")));
    f.Group(u"Archive");
    f.m.SelectOnly(find, false);
}

// Writes a 32-bit bitmap file of the canvas.
bool SaveBitmap(const test::Canvas& c, const Text& path) {
    const int w = c.width(), h = c.height();
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = -h;  // top-down
    info.biPlanes = 1;
    info.biBitCount = 32;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + DWORD(w * h * 4);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF p = c.At(x, y);
            const char px[4] = {char(GetBValue(p)), char(GetGValue(p)), char(GetRValue(p)), 0};
            bytes.append(px, 4);
        }
    }
    return test::WriteBytes(path, bytes);
}

TEST(TreeGridShot, TheWindowShowsWhatItPaints) {
    Fixture f(340, 230);
    FillSample(f);
    SetFocus(f.tree.hwnd());
    RedrawWindow(f.tree.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // What reached the screen, bar included, against a paint into memory.
    test::Canvas screen(340, 230, RGB(1, 2, 3));
    {
        ClientDC window(f.tree.hwnd());
        BitBlt(screen.dc(), 0, 0, 340, 230, window.dc(), 0, 0, SRCCOPY);
    }
    test::Canvas memory(340, 230, RGB(1, 2, 3));
    f.tree.Paint(memory.dc());
    const Rect& area = f.m.DrawRect();
    int differ = 0;
    for (int y = 0; y < area.bottom; ++y)
        for (int x = 0; x < area.right; ++x) differ += screen.At(x, y) != memory.At(x, y);
    EXPECT_EQ(differ, 0);
    ASSERT_TRUE(IsWindowVisible(f.tree.verticalBar().hwnd()));
    EXPECT_EQ(screen.At(area.right, 0), CXScrollCtrl::kBorder);  // the bar beside the rows
    SaveBitmap(screen, Widen("Z:" LC_BUILD_DIR "/treegrid.bmp"));
    // For a look at the real display: LC_TREEGRID_HOLD names a file whose appearance ends the wait.
    if (const char* hold = std::getenv("LC_TREEGRID_HOLD")) {
        const Text done = Widen(hold);
        auto there = [&] { return GetFileAttributesW(W(done)) != INVALID_FILE_ATTRIBUTES; };
        test::ThreadTimer look(100, there);  // wakes the wait to look again
        test::PumpUntil(there, 60000);
    }
}

// A measurement run, not a check: wine tree_grid_test.exe --gtest_also_run_disabled_tests
// --gtest_filter=*PaintCost* prints the time of one paint at 100 and at 100,000 rows.
TEST(TreeGridBench, DISABLED_PaintCost) {
    double perPaint[2] = {};
    const int counts[2] = {100, 100000};
    for (int i = 0; i < 2; ++i) {
        Fixture f(300, 400);
        f.m.BeginUpdate();
        CXTreeNode* group = nullptr;
        for (int n = 0; n < counts[i]; ++n) {
            if (n % 50 == 0) {
                if (group) f.m.Expand(group, true);
                group = f.Group(u"Group of links");
                continue;
            }
            if (n % 7 == 0)
                f.Web(u"Search the web", u"https://find.example/?q=$param$", group);
            else
                f.Web(u"A link with a name", u"https://site.example/page", group);
        }
        f.m.Expand(group, true);
        f.m.EndUpdate();
        // The middle of the tree on top.
        f.tree.verticalBar().SetPos(f.m.TotalHeight() / 2);
        f.m.ScrollRows(SR_REALIGN);
        test::Canvas c(300, 400, RGB(1, 2, 3));
        for (int warm = 0; warm < 20; ++warm) f.tree.Paint(c.dc());
        LARGE_INTEGER freq, start, end;
        QueryPerformanceFrequency(&freq);
        constexpr int kPaints = 500;
        QueryPerformanceCounter(&start);
        for (int k = 0; k < kPaints; ++k) f.tree.Paint(c.dc());
        GdiFlush();
        QueryPerformanceCounter(&end);
        perPaint[i] = double(end.QuadPart - start.QuadPart) * 1e6 / double(freq.QuadPart) / kPaints;
        std::printf("rows %6d: %.1f us per paint\n", counts[i], perPaint[i]);
    }
    std::printf("ratio 100,000 / 100 rows: %.2f\n", perPaint[1] / perPaint[0]);
}

}  // namespace
}  // namespace lc
