#include <gtest/gtest.h>

#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

// Twenty rows of 17 pixels in a tree that shows ten.
struct TwentyRows : TreeFixture {
    TwentyRows() {
        for (int i = 0; i < 20; ++i) rows.push_back(Group((u"row" + FromInt(i)).c_str()));
    }
    std::vector<CXTreeNode*> rows;
};

TEST(TreeLayout, BarShowsOnlyWhenRowsDoNotFit) {
    TwentyRows f;
    EXPECT_TRUE(f.bar.shown);
    EXPECT_EQ(f.bar.where, (Rect{284, 0, 300, 170}));
    EXPECT_EQ(f.tree.DrawRect(), (Rect{0, 0, 284, 170}));
    EXPECT_EQ(f.bar.bar.range, 340);
    EXPECT_EQ(f.bar.bar.maxPos, 170);
    EXPECT_EQ(f.bar.bar.lineStep, 17);
    f.tree.ScrollRows(SR_PAGE_DOWN);
    ASSERT_EQ(f.tree.ScrollPos(), 170);
    for (int i = 19; i >= 10; --i) f.tree.DeleteNode(f.rows[i]);
    EXPECT_FALSE(f.bar.shown);
    EXPECT_EQ(f.tree.ScrollPos(), 0);
    EXPECT_EQ(f.tree.DrawRect(), (Rect{0, 0, 300, 170}));
    EXPECT_EQ(f.tree.FirstVisible(), f.rows[0]);
}

TEST(TreeLayout, ScrollingByRowsNeverCutsTheTopRow) {
    TwentyRows f;
    struct Step {
        int code;
        int pos;
        int top;
    };
    const Step steps[] = {
        {SR_LINE_UP, 0, 0},  // nothing above the first row: nothing moves
        {SR_LINE_DOWN, 17, 1},   {SR_LINE_DOWN, 34, 2},
        {SR_LINE_UP, 17, 1},     {SR_PAGE_DOWN, 187 - 17, 10},  // clamped to the end of the bar
        {SR_PAGE_DOWN, 170, 10}, {SR_PAGE_UP, 0, 0},
    };
    for (const Step& s : steps) {
        f.tree.ScrollRows(s.code);
        EXPECT_EQ(f.tree.ScrollPos(), s.pos) << s.code;
        EXPECT_EQ(f.tree.FirstVisible(), f.rows[size_t(s.top)]) << s.code;
    }
}

TEST(TreeLayout, RealignTakesTheFirstRowAtOrBelowTheBar) {
    TreeFixture f;
    CXTreeNode* a = f.Note(f.tree.Root(), u"a", 30);  // 0 .. 47
    CXTreeNode* b = f.Group(u"b");                    // 47 .. 64
    for (int i = 0; i < 12; ++i) f.Group(u"more");
    f.bar.SetPos(20);
    f.tree.AlignToBar();  // the bar's own move: the bar stays
    EXPECT_EQ(f.tree.FirstVisible(), b);
    EXPECT_EQ(f.tree.ScrollPos(), 20);
    f.tree.ScrollRows(SR_REALIGN);
    EXPECT_EQ(f.tree.ScrollPos(), 47);
    f.tree.ScrollRows(SR_LINE_UP);  // by the height of the note before
    EXPECT_EQ(f.tree.FirstVisible(), a);
    EXPECT_EQ(f.tree.ScrollPos(), 0);
}

TEST(TreeLayout, EnsureVisibleScrollsJustEnough) {
    TwentyRows f;
    f.tree.EnsureVisible(f.rows[15]);  // bottom 272 is 102 below: the top row becomes row 6
    EXPECT_EQ(f.tree.ScrollPos(), 102);
    EXPECT_EQ(f.tree.FirstVisible(), f.rows[6]);
    EXPECT_EQ(f.tree.RowRect(f.rows[15], true), (Rect{0, 153, 283, 170}));
    EXPECT_EQ(f.tree.RowRect(f.rows[15], false), (Rect{0, 255, 283, 272}));
    f.tree.EnsureVisible(f.rows[8]);  // already in view
    EXPECT_EQ(f.tree.ScrollPos(), 102);
    f.tree.EnsureVisible(f.rows[2]);
    EXPECT_EQ(f.tree.ScrollPos(), 34);
    EXPECT_EQ(f.tree.LastFullyVisibleRow(), f.rows[11]);
}

TEST(TreeLayout, CollapsingTheTopRowsTakesTheTopFromTheBar) {
    TreeFixture f;
    CXTreeNode* group = f.Group(u"group");
    std::vector<CXTreeNode*> children;
    for (int i = 0; i < 30; ++i) children.push_back(f.Group(group, u"child"));
    for (int i = 0; i < 12; ++i) f.Group(u"after");
    f.tree.Expand(group, true);
    f.tree.ScrollRows(SR_PAGE_DOWN);
    ASSERT_EQ(f.tree.FirstVisible(), children[9]);
    f.tree.Expand(group, false);
    EXPECT_TRUE(f.tree.IsRow(f.tree.FirstVisible()));
    EXPECT_EQ(f.tree.FirstVisible()->text(), u"after");
}

TEST(TreeLayout, LastFullyVisibleRowAndTallLastNote) {
    TreeFixture f;
    EXPECT_EQ(f.tree.LastFullyVisibleRow(), nullptr);  // empty tree
    CXTreeNode* first = f.Group(u"first");
    EXPECT_EQ(f.tree.LastFullyVisibleRow(), first);
    CXTreeNode* note = f.Note(f.tree.Root(), u"tall", 400);  // drawn 170 high
    EXPECT_EQ(f.tree.LastFullyVisibleRow(), first);
    f.tree.ScrollRows(SR_PAGE_DOWN);  // the bar's end (17) is past the note's top: it stays on top
    EXPECT_EQ(f.tree.FirstVisible(), note);
    EXPECT_EQ(f.tree.LastFullyVisibleRow(), note);  // not even it fits ... but it is the top
}

}  // namespace
}  // namespace lc
