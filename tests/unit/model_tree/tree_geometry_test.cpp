/*
 * Checks where the parts of a tree row lie and which part a point hits. Geometry computes the
 * rectangles of one node for a given top edge, and HitTest goes the other way, from a point to a
 * node and a part. Text widths come from the fixture's metrics, 6 pixels per character unless a
 * width is set for a string, so the expected edges can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

TEST(TreeGeometry, RowPartsFollowLevelIconAndWidth) {
    struct Case {
        const char* what;
        bool child;
        bool icon;
        bool param;
        int treeWidth;
        int textLeft;
        int boxCentreX;
        int paramLeft;  // -1: no column
    };
    // An icon moves the text 18 pixels to the right, from 22 to 40, and leaves the box where it
    // is. One level of nesting moves both by 16: text from 22 to 38, box from 11 to 27.
    const Case cases[] = {
        {"top-level group without icon", false, false, false, 300, 22, 11, -1},
        {"top-level group with icon", false, true, false, 300, 40, 11, -1},
        {"child without icon", true, false, false, 300, 38, 27, -1},
        {"parameter column after the name", false, true, true, 300, 40, 11, 140},
        {"parameter column in a narrow tree", false, true, true, 150, 40, 11, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeFixture f(c.treeWidth, 170);
        // Set before Geometry is called, because the parameter column's place is expected to
        // follow from this width of the name.
        f.metrics.widths[u"Search"] = 61;
        CXTreeNode* parent = f.tree.Root();
        if (c.child) parent = f.tree.AppendNode(parent, u"parent");
        CXTreeNode* n = f.tree.AppendNode(parent, c.param ? u"Search\tterm" : u"Node");
        if (c.icon) n->icon = 2;
        if (c.param) n->flags |= NF_PARAM;
        // The top edge is passed in, so 34 holds even though the node is not the third row of its
        // tree.
        const CXRowGeometry g = f.tree.Geometry(n, 34);
        EXPECT_EQ(g.row, (Rect{0, 34, c.treeWidth, 51}));  // 13 + 4 high
        EXPECT_EQ(g.text.left, c.textLeft);
        EXPECT_EQ(g.boxCentre, (Point{c.boxCentreX, 44}));
        EXPECT_EQ(g.iconCell, (Rect{g.x, 34, g.x + 16, 50}));
        if (c.paramLeft < 0) {
            EXPECT_TRUE(IsEmptyRect(g.param));
        } else {
            EXPECT_EQ(g.param, (Rect{c.paramLeft, 34, c.treeWidth, 51}));
        }
    }
}

TEST(TreeGeometry, NoteHasTitleLineAndBodyBox) {
    TreeFixture f;
    CXTreeNode* note = f.Note(f.tree.Root(), u"Todo", 40);
    EXPECT_EQ(f.tree.RowHeight(note), 57);
    const CXRowGeometry g = f.tree.Geometry(note, 0);
    EXPECT_EQ(g.text, (Rect{40, 0, 300, 17}));
    // The body starts at the left edge of the tree, not under the title text at 40, and its 40
    // pixels add to the title line's 17 to give the row height of 57.
    EXPECT_EQ(g.body, (Rect{0, 17, 300, 57}));
}

TEST(TreeGeometry, HitTestPartsInOrder) {
    TreeFixture f;
    f.metrics.widths[u"Search"] = 61;
    CXTreeNode* group = f.Group(u"Group");                               // row 0 .. 17, text 40 .. 70
    f.Group(group, u"Child");                                            // collapsed: not a row
    CXTreeNode* web = f.Web(f.tree.Root(), u"Search\tx", u"q=$param$");  // row 17 .. 34
    CXTreeNode* note = f.Note(f.tree.Root(), u"Todo", 20);               // row 34 .. 71, body 51 ..
    CXTreeNode* leaf = f.Group(u"Leaf");                                 // row 71 .. 88
    struct Case {
        Point p;
        CXTreeNode* node;
        int part;
    };
    // Right edges are exclusive, so 69 is still the label and 70 is already right of it. The label
    // also takes in the icon to the left of the text, as at x 30. In the link's row the text ends
    // at 40 + 48 = 88, and the space from there up to the column at 140 counts as HT_RIGHT.
    const Case cases[] = {
        {{11, 10}, group, HT_EXPAND},  // the box of a node with children
        {{11, 80}, nullptr, HT_NONE},  // the same place on a node without children
        {{30, 5}, group, HT_LABEL},    // left of the text end (40 + 5 * 6 = 70)
        {{69, 5}, group, HT_LABEL},    {{70, 5}, group, HT_RIGHT},
        {{299, 5}, group, HT_RIGHT},   {{150, 20}, web, HT_PARAM},  // column from 140
        {{139, 20}, web, HT_RIGHT},  // whole text "Search\tx" is 8 * 6 = 48 wide
        {{5, 60}, note, HT_BODY},    // the body box starts at x 0
        {{45, 40}, note, HT_LABEL},    {{1, 5}, nullptr, HT_NONE},  // indentation left of the box area
        {{50, 100}, nullptr, HT_NONE},                              // below the rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        // A point inside a row can still give no node, as at (11, 80) on the leaf, so a null node
        // does not mean that the point lies below the rows.
        const CXTreeHit hit = f.tree.HitTest(c.p);
        EXPECT_EQ(hit.node, c.node);
        EXPECT_EQ(hit.part, c.part);
    }
    (void)leaf;
}

}  // namespace
}  // namespace lc
