#include <gtest/gtest.h>

#include "model/tree_input.h"
#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

TEST(TreeInput, DoubleClickTest) {
    CXPressRecord r;
    const CXPressRecord::Metrics m;                                   // 500 ms, 4 x 4
    EXPECT_EQ(r.Test(Point{10, 10}, 1000, m), CXPressRecord::FIRST);  // nothing recorded yet
    r.Record(Point{10, 10}, 1000);
    struct Case {
        Point p;
        uint32_t now;
        CXPressRecord::Result want;
    };
    const Case cases[] = {
        {{10, 10}, 1100, CXPressRecord::DOUBLE},         {{14, 13}, 1499, CXPressRecord::DOUBLE},
        {{15, 10}, 1100, CXPressRecord::CANCEL_PENDING},  // too far across
        {{10, 14}, 1100, CXPressRecord::CANCEL_PENDING},  // the height bound is strict
        {{10, 10}, 1500, CXPressRecord::FIRST},           // too late
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Test(c.p, c.now, m), c.want) << c.p.x << "," << c.p.y << " " << c.now;
    // The tick count wraps around.
    r.Record(Point{0, 0}, 0xFFFFFF00u);
    EXPECT_EQ(r.Test(Point{0, 0}, 0x40, m), CXPressRecord::DOUBLE);
}

TEST(TreeInput, ClickSelectsAndASecondClickArmsTheRename) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"A");
    CXTreeNode* b = f.Group(u"B");
    CXClickContext c;
    // First click on an unselected row: selected alone, nothing armed.
    c.changed = PressSelect(f.tree, a, false, false);
    EXPECT_TRUE(c.changed);
    EXPECT_EQ(Click(f.tree, a, HT_LABEL, c), CLICK_NONE);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"A"}));
    // Second click on the single selected row arms it; not with edit mode off or the editor open.
    c.changed = PressSelect(f.tree, a, false, false);
    EXPECT_FALSE(c.changed);
    EXPECT_EQ(Click(f.tree, a, HT_RIGHT, c), CLICK_ARM_RENAME);
    c.editMode = false;
    EXPECT_EQ(Click(f.tree, a, HT_LABEL, c), CLICK_NONE);
    c.editMode = true, c.editorOpen = true;
    EXPECT_EQ(Click(f.tree, a, HT_LABEL, c), CLICK_NONE);
    c.editorOpen = false;
    // With two selected, the click selects one and arms nothing.
    f.tree.SelectRange(a, b);
    c.changed = PressSelect(f.tree, a, false, false);
    EXPECT_EQ(Click(f.tree, a, HT_LABEL, c), CLICK_NONE);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"A"}));
    // Body and parameter clicks edit at once.
    EXPECT_EQ(Click(f.tree, a, HT_BODY, c), CLICK_EDIT_BODY);
    EXPECT_EQ(Click(f.tree, a, HT_PARAM, c), CLICK_EDIT_PARAM);
}

TEST(TreeInput, CtrlTogglesAndShiftSelectsARange) {
    TreeFixture f;
    std::vector<CXTreeNode*> n;
    for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"}) n.push_back(f.Group(name));
    f.tree.SelectOnly(n[1], false);
    CXClickContext ctrl;
    ctrl.ctrl = true;
    // Ctrl+click on an unselected row adds it; on a selected one removes it, keeping it current.
    ctrl.changed = PressSelect(f.tree, n[3], false, true);
    EXPECT_FALSE(ctrl.changed);
    Click(f.tree, n[3], HT_LABEL, ctrl);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"B", u"D"}));
    Click(f.tree, n[1], HT_LABEL, ctrl);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"D"}));
    EXPECT_EQ(f.tree.CurrentNode(), n[1]);
    EXPECT_FALSE(n[1]->IsSelected());
    // Shift+click selects from the current row to the clicked one, keeping the others.
    CXClickContext shift;
    shift.shift = true;
    PressSelect(f.tree, n[0], true, false);
    EXPECT_EQ(Click(f.tree, n[0], HT_LABEL, shift), CLICK_NONE);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"A", u"B", u"D"}));
}

TEST(TreeInput, DragDistances) {
    const Point p{100, 100};
    EXPECT_FALSE(IsDragMove(p, Point{119, 119}, 4, 4, HT_LABEL));
    EXPECT_TRUE(IsDragMove(p, Point{121, 100}, 4, 4, HT_LABEL));
    EXPECT_TRUE(IsDragMove(p, Point{100, 79}, 4, 4, HT_BODY));
    EXPECT_FALSE(IsDragMove(p, Point{104, 96}, 4, 4, HT_RIGHT));  // right of the label: the platform's
    EXPECT_TRUE(IsDragMove(p, Point{105, 100}, 4, 4, HT_RIGHT));
    EXPECT_FALSE(IsDragMove(p, Point{130, 100}, 30, 30, HT_LABEL));  // larger platform distances count
}

TEST(TreeInput, EditKeys) {
    TreeFixture f;
    CXTreeNode* group = f.Group(u"G");
    CXTreeNode* note = f.Note(f.tree.Root(), u"N", 20);
    CXTreeNode* web = f.Web(f.tree.Root(), u"W", u"x$param$");
    struct Case {
        CXTreeNode* node;
        int key;
        bool ctrl;
        bool opens;
        int kind;
        bool selectAll;
    };
    const Case cases[] = {
        {group, KEY_F2, false, true, EK_NAME, false}, {group, KEY_F3, false, false, 0, false},
        {note, KEY_F3, false, true, EK_BODY, false},  {web, KEY_F3, false, true, EK_PARAM, true},
        {web, KEY_F2, true, true, EK_PARAM, true},    {web, KEY_F2, false, true, EK_NAME, false},
        {group, KEY_F2, true, true, EK_NAME, false},  {nullptr, KEY_F2, false, false, 0, false},
    };
    for (const Case& c : cases) {
        int kind = 0;
        bool all = false;
        const bool opens = EditForKey(c.node, c.key, c.ctrl, kind, all);
        EXPECT_EQ(opens, c.opens) << c.key;
        if (!opens) continue;
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(all, c.selectAll);
    }
    EXPECT_EQ(EditTextKind(EK_NAME), TK_NAME);
    EXPECT_EQ(EditTextKind(EK_BODY), TK_BODY);
    EXPECT_EQ(EditTextKind(EK_PARAM), TK_PARAM);
}

TEST(TreeInput, EditorRectangles) {
    TreeFixture f;
    CXTreeNode* group = f.Group(u"G");
    CXTreeNode* note = f.Note(f.tree.Root(), u"N", 20);
    CXTreeNode* web = f.Web(f.tree.Root(), u"Search", u"x$param$");
    EXPECT_EQ(EditorRect(*group, f.tree.Geometry(group, 0), EK_NAME), (Rect{38, 0, 299, 17}));
    EXPECT_EQ(EditorRect(*note, f.tree.Geometry(note, 17), EK_NAME), (Rect{38, 17, 299, 34}));
    EXPECT_EQ(EditorRect(*note, f.tree.Geometry(note, 17), EK_BODY), (Rect{0, 34, 301, 54}));
    EXPECT_EQ(EditorRect(*web, f.tree.Geometry(web, 54), EK_NAME), (Rect{38, 54, 89, 71}));
    EXPECT_EQ(EditorRect(*web, f.tree.Geometry(web, 54), EK_PARAM), (Rect{88, 54, 299, 71}));
    EXPECT_EQ(TipRect(f.tree.Geometry(group, 0)), (Rect{38, 0, 300, 17}));
}

// Fifteen rows of 17 pixels in a tree that shows ten.
struct Rows : TreeFixture {
    Rows() {
        for (int i = 0; i < 15; ++i) rows.push_back(Group((u"row" + FromInt(i)).c_str()));
    }
    std::vector<CXTreeNode*> rows;
};

TEST(TreeInput, RubberBand) {
    Rows f;
    CXMarquee band;
    // Without keys: exactly the rows under the band, following it as it shrinks.
    f.tree.SelectOnly(f.rows[0], false);
    band.Begin(f.tree, false, false);
    EXPECT_TRUE(band.Apply(f.tree, CXMarquee::Between(Point{50, 40}, Point{50, 80})));  // rows 2 to 4
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row2", u"row3", u"row4"}));
    band.Apply(f.tree, CXMarquee::Between(Point{50, 40}, Point{60, 52}));
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row2", u"row3"}));
    EXPECT_FALSE(band.Apply(f.tree, CXMarquee::Between(Point{50, 40}, Point{60, 52})));
    // With Ctrl: rows under the band toggle against the selection at the start.
    band.Begin(f.tree, false, true);
    band.Apply(f.tree, CXMarquee::Between(Point{10, 55}, Point{10, 70}));  // rows 3 and 4
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row2", u"row4"}));
    band.Apply(f.tree, CXMarquee::Between(Point{10, 75}, Point{10, 76}));  // row 3 is left again
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row2", u"row3", u"row4"}));
    // With Shift: the rows under the band join the selection at the start.
    band.Begin(f.tree, true, false);
    band.Apply(f.tree, CXMarquee::Between(Point{10, 200}, Point{10, 240}));  // rows 11 to 14
    EXPECT_EQ(f.Selected(),
              (std::vector<Text>{u"row2", u"row3", u"row4", u"row11", u"row12", u"row13", u"row14"}));
    band.Apply(f.tree, CXMarquee::Between(Point{10, 200}, Point{10, 210}));
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"row2", u"row3", u"row4", u"row11", u"row12"}));
}

TEST(TreeInput, AutoScrollByTheNeighbouringRow) {
    Rows f;
    f.tree.ScrollRows(SR_LINE_DOWN);
    f.tree.ScrollRows(SR_LINE_DOWN);
    ASSERT_EQ(f.tree.ScrollPos(), 34);
    // Near the top: up by the row before the one under the pointer.
    EXPECT_EQ(DrawnRowAt(f.tree, 3), f.rows[2]);
    EXPECT_TRUE(AutoScroll(f.tree, f.bar, f.rows[2], 3));
    EXPECT_EQ(f.tree.ScrollPos(), 17);
    EXPECT_EQ(f.tree.FirstVisible(), f.rows[1]);
    // In the middle nothing moves; near the bottom down by the row after it.
    EXPECT_FALSE(AutoScroll(f.tree, f.bar, f.rows[5], 80));
    CXTreeNode* bottom = DrawnRowAt(f.tree, 160);
    EXPECT_EQ(bottom, f.rows[10]);
    EXPECT_TRUE(AutoScroll(f.tree, f.bar, bottom, 160));
    EXPECT_EQ(f.tree.ScrollPos(), 34);
    // No row before the first one, none without a node.
    f.tree.ScrollRows(SR_PAGE_UP);
    EXPECT_FALSE(AutoScroll(f.tree, f.bar, f.rows[0], 2));
    EXPECT_FALSE(AutoScroll(f.tree, f.bar, nullptr, 2));
    EXPECT_EQ(DrawnRowAt(f.tree, 500), nullptr);
}

TEST(TreeInput, NoteResizeKeepsBetweenOneLineAndTheTree) {
    TreeFixture f;                                       // 170 high
    CXTreeNode* note = f.Note(f.tree.Root(), u"N", 40);  // 57 high
    CXNoteResize r;
    r.Begin(note, 57);
    EXPECT_EQ(r.Move(f.tree, 67), 67);
    f.tree.SetRowHeight(note, 67);
    EXPECT_EQ(r.Move(f.tree, 10), 17);  // never below one text line
    f.tree.SetRowHeight(note, 17);
    // The anchor stayed at 67: the pointer has to come back before the note grows.
    EXPECT_EQ(r.Move(f.tree, 60), 17);
    EXPECT_EQ(r.Move(f.tree, 90), 40);
    f.tree.SetRowHeight(note, 40);
    EXPECT_EQ(r.Move(f.tree, 400), 170);  // never taller than the tree
}

}  // namespace
}  // namespace lc
