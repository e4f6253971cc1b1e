#include <gtest/gtest.h>

#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::LoadRecords;
using test::TreeFixture;

// Rows: Target (0 .. 17, text from x 40), Other (17 .. 34).
struct DropTree : TreeFixture {
    DropTree() {
        target = Group(u"Target");
        Group(target, u"t1");
        other = Group(u"Other");
    }
    CXTreeNode* target;
    CXTreeNode* other;
};

std::vector<Text> Children(const CXTreeNode* parent) {
    std::vector<Text> out;
    for (const CXTreeNode* c = parent->firstChild; c; c = c->nextSibling) out.push_back(c->text());
    return out;
}

TEST(TreeDrop, PositionFollowsThePointerOverTheRow) {
    struct Case {
        Point p;
        int mode;
    };
    const Case cases[] = {
        {{50, 3}, DM_BEFORE},  // upper half
        {{50, 12}, DM_AFTER},  // lower half, within 20 pixels of the text start
        {{61, 12}, DM_INTO},   // lower half, further right
        {{200, 12}, DM_INTO},  // right of the text as well
    };
    for (const Case& c : cases) {
        DropTree f;
        EXPECT_TRUE(f.tree.DragOver(c.p));
        EXPECT_EQ(f.tree.DropNode(), f.target);
        EXPECT_EQ(f.tree.DropMode(), c.mode) << c.p.x << "," << c.p.y;
        EXPECT_EQ(f.tree.CurrentNode(), f.target);
    }
}

TEST(TreeDrop, DroppedItemsLandWhereTheModeSays) {
    struct Case {
        Point p;
        std::vector<Text> top;
        std::vector<Text> inTarget;
    };
    const Case cases[] = {
        {{50, 3}, {u"A", u"B", u"Target", u"Other"}, {u"t1"}},
        {{50, 12}, {u"Target", u"A", u"B", u"Other"}, {u"t1"}},
        {{61, 12}, {u"Target", u"Other"}, {u"t1", u"A", u"B"}},
        {{50, 100}, {u"Target", u"Other", u"A", u"B"}, {u"t1"}},  // below the rows: after the last
    };
    for (const Case& c : cases) {
        DropTree f;
        ASSERT_TRUE(f.tree.DragOver(c.p));
        CXArchive records;
        LoadRecords(records, u"grp=0,A|grp=0,B");
        EXPECT_TRUE(f.tree.DropRecords(records));
        EXPECT_EQ(Children(f.tree.Root()), c.top);
        EXPECT_EQ(Children(f.target), c.inTarget);
    }
}

TEST(TreeDrop, DroppedItemsAreSelected) {
    DropTree f;
    f.tree.Expand(f.target, true);
    ASSERT_TRUE(f.tree.DragOver(Point{61, 12}));
    CXArchive records;
    LoadRecords(records, u"web=0,A|http://a/|web=0,B|http://b/");
    ASSERT_TRUE(f.tree.DropRecords(records));
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"A", u"B"}));
}

TEST(TreeDrop, EmptyTreeTakesTheDropAsItsFirstItem) {
    TreeFixture f;
    EXPECT_TRUE(f.tree.DragOver(Point{50, 50}));
    EXPECT_EQ(f.tree.DropNode(), f.tree.Root());
    // A panel dragged onto a tree becomes a group holding the panel's items.
    CXArchive records;
    LoadRecords(records, u"wnd=Links|col=b6d7a8|pos=1,2,3,4|grp=1,News|web=2,Site|http://s/");
    ASSERT_TRUE(f.tree.DropRecords(records));
    CXTreeNode* links = f.tree.Root()->firstChild;
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->text(), u"Links");
    EXPECT_EQ(links->ItemTag(), TAG_GRP);
    EXPECT_EQ(Children(links), (std::vector<Text>{u"News"}));
}

TEST(TreeDrop, DraggedItemsAndADraggedPanelRefuseTheDrop) {
    DropTree f;
    f.target->flags |= NF_DRAGGED;
    f.tree.Expand(f.target, true);
    EXPECT_FALSE(f.tree.DragOver(Point{61, 12}));  // on the dragged row
    EXPECT_FALSE(f.tree.DragOver(Point{61, 20}));  // on a row below it
    EXPECT_EQ(f.tree.DropNode(), nullptr);
    f.tree.ClearDraggedMarks();
    f.tree.Root()->flags |= NF_DRAGGED;  // the tree's own panel is being dragged
    EXPECT_FALSE(f.tree.DragOver(Point{61, 12}));
    CXArchive records;
    EXPECT_FALSE(f.tree.DropRecords(records));
}

TEST(TreeDrop, HoveringNearTheEdgesScrollsByOneRow) {
    TreeFixture f;
    std::vector<CXTreeNode*> rows;
    for (int i = 0; i < 20; ++i) rows.push_back(f.Group(u"row"));
    f.tree.AutoScroll(rows[9], 160);  // the bottom row, at the bottom edge
    EXPECT_EQ(f.tree.ScrollPos(), 17);
    f.tree.AutoScroll(rows[1], 3);  // the top row, in its upper half
    EXPECT_EQ(f.tree.ScrollPos(), 0);
    f.tree.AutoScroll(rows[0], 3);  // nothing above the first row
    EXPECT_EQ(f.tree.ScrollPos(), 0);
    f.tree.AutoScroll(nullptr, 3);
    EXPECT_EQ(f.tree.ScrollPos(), 0);
}

}  // namespace
}  // namespace lc
