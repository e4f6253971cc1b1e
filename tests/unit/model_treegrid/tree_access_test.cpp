/*
 * Checks the numbered list that CXTreeAccessRows lays over a tree: ids run from 1 in row order,
 * and 0 stands for no row. Each test fills a TreeFixture, wraps its tree and reads rows back by
 * id, node or point. The numbering is held until MarkStale, so a change in which rows exist needs
 * that call before ids are used again, while a changed selection shows without it.
 */
#include <gtest/gtest.h>

#include "model/tree_access.h"
#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

TEST(TreeAccess, RowsAreNumberedInRowOrderWithTheirNamesValuesAndLevels) {
    TreeFixture f;
    CXTreeNode* news = f.Group(u"News");
    f.Web(news, u"Paper", u"http://paper.test/");
    CXTreeNode* docs = f.Group(u"Docs");
    f.File(docs, u"Plan", u"C:\\plan.txt");
    f.Note(f.tree.Root(), u"Memo", 20, u"call back");
    f.tree.Expand(news, true);
    CXTreeAccessRows rows(f.tree);

    struct Want {
        const char16_t* name;
        const char16_t* value;
        int level;
        bool hasChildren, expanded;
    };
    const Want want[] = {
        {u"News", u"", 1, true, true},
        {u"Paper", u"http://paper.test/", 2, false, false},
        {u"Docs", u"", 1, true, false},  // collapsed: its child is no row
        {u"Memo", u"call back", 1, false, false},
    };
    ASSERT_EQ(rows.Count(), 4);
    // Starts below zero because the first row's top is 0 and the check in the loop is strict.
    int top = -1;
    for (int id = 1; id <= 4; ++id) {
        CXAccessRow r;
        ASSERT_TRUE(rows.Describe(id, r)) << id;
        const Want& w = want[id - 1];
        EXPECT_EQ(r.name, w.name) << id;
        EXPECT_EQ(r.value, w.value) << id;
        EXPECT_EQ(r.level, w.level) << id;
        EXPECT_EQ(r.hasChildren, w.hasChildren) << id;
        EXPECT_EQ(r.expanded, w.expanded) << id;
        EXPECT_GT(r.rect.top, top) << "rows go down the tree";
        top = r.rect.top;
        EXPECT_TRUE(r.onScreen);
        EXPECT_EQ(rows.IdOf(rows.NodeOf(id)), id);
    }
    CXAccessRow none;
    EXPECT_FALSE(rows.Describe(0, none));
    EXPECT_FALSE(rows.Describe(5, none));
    EXPECT_EQ(rows.IdOf(docs->firstChild), 0);  // hidden in a collapsed group

    // The list follows the tree once it is marked stale.
    f.tree.Expand(docs, true);
    // Expanding alone leaves the held count at 4. After MarkStale, Plan takes id 4 and Memo moves
    // on to 5, so an id must not be kept across a rebuild.
    EXPECT_EQ(rows.Count(), 4);
    rows.MarkStale();
    EXPECT_EQ(rows.Count(), 5);
    EXPECT_EQ(rows.IdOf(docs->firstChild), 4);
}

TEST(TreeAccess, SelectionCurrentRowAndHitTest) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"A");
    CXTreeNode* b = f.Group(u"B");
    CXTreeNode* c = f.Group(u"C");
    f.tree.SelectOnly(b, true);
    CXTreeAccessRows rows(f.tree);
    EXPECT_EQ(rows.Selected(), (std::vector<int>{2}));
    CXAccessRow r;
    ASSERT_TRUE(rows.Describe(2, r));
    EXPECT_TRUE(r.selected && r.current);
    ASSERT_TRUE(rows.Describe(1, r));
    EXPECT_FALSE(r.selected || r.current);
    // No MarkStale here: the rows are the same, only their selected state differs.
    f.tree.SelectRange(a, c);
    EXPECT_EQ(rows.Selected(), (std::vector<int>{1, 2, 3}));
    // A point in the third row's band, and one below every row.
    const Rect third = f.tree.RowRect(c, true);
    EXPECT_EQ(rows.RowAt(Point{third.left + 1, third.top + 1}), 3);
    // Three rows of 17 end at 51, so this point is at 101, still inside the 170 high tree but on
    // no row.
    EXPECT_EQ(rows.RowAt(Point{5, third.bottom + 50}), 0);
}

TEST(TreeAccess, RowsScrolledAwayAreOffScreen) {
    TreeFixture f(300, 34);  // two rows fit
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) f.Group(name);
    CXTreeAccessRows rows(f.tree);
    CXAccessRow r;
    ASSERT_TRUE(rows.Describe(1, r));
    EXPECT_TRUE(r.onScreen);
    // Row 4 spans 51 to 68, past the height of 34. It keeps its id and is still described, with
    // only onScreen false.
    ASSERT_TRUE(rows.Describe(4, r));
    EXPECT_FALSE(r.onScreen);
}

}  // namespace
}  // namespace lc
