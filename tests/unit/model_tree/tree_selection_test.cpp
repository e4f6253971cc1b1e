/*
 * Tests how rows get marked and how the current node moves: by range, by selecting one node, by
 * keys and by a band drawn over the rows, with the resizing of notes at the end. The tests set
 * marks directly through NF_SELECTED where they need a starting state, call one operation of the
 * model, and read the marks back in row order. Selected() walks rows only, so a mark inside a
 * collapsed group has to be checked on the node itself. Positions follow from rows of 17 pixels
 * and, unless a test gives another size, a view of 170.
 */
#include <gtest/gtest.h>

#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

TEST(TreeSelection, RangeMarksRowsBetweenBothEnds) {
    TreeFixture f;
    std::vector<CXTreeNode*> r;
    for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"}) r.push_back(f.Group(name));
    r[0]->flags |= NF_SELECTED;
    // A range adds to the marks already there: a lies outside it and stays selected. Both ends
    // belong to the range, so one node given twice selects just itself.
    f.tree.SelectRange(r[3], r[1]);  // either order
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"a", u"b", u"c", u"d"}));
    f.tree.ClearSelection();
    f.tree.SelectRange(r[2], r[2]);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"c"}));
}

// Clearing goes by rows, and a node in a collapsed group is none, so its mark survives.
// CountSelected still counts it.
TEST(TreeSelection, ClearingKeepsTheMarksOfNodesThatAreNoRows) {
    TreeFixture f;
    CXTreeNode* group = f.Group(u"group");
    CXTreeNode* inside = f.Group(group, u"inside");
    inside->flags |= NF_SELECTED;
    group->flags |= NF_SELECTED;
    f.tree.ClearSelection();
    EXPECT_FALSE(group->IsSelected());
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_EQ(f.tree.CountSelected(), 1u);
}

TEST(TreeSelection, SelectedTopsLeaveOutWhatLiesBelowASelectedRow) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"a");
    CXTreeNode* a1 = f.Group(a, u"a1");
    CXTreeNode* a2 = f.Group(a, u"a2");
    CXTreeNode* b = f.Group(u"b");
    CXTreeNode* b1 = f.Group(b, u"b1");
    CXTreeNode* c = f.Group(u"c");
    f.tree.Expand(a, true);
    f.tree.Expand(b, true);
    for (CXTreeNode* n : {a, a2, b1, c}) n->flags |= NF_SELECTED;
    std::vector<CXTreeNode*> tops;
    f.tree.GetSelectedTops(tops);
    // a2 is left out because its parent a is selected and already covers it, while b1 is a top of
    // its own because b is not selected.
    EXPECT_EQ(tops, (std::vector<CXTreeNode*>{a, b1, c}));
    (void)a1;
}

TEST(TreeSelection, SelectOnlyWithRevealOpensAndScrolls) {
    TreeFixture f;
    for (int i = 0; i < 12; ++i) f.Group(u"x");
    CXTreeNode* outer = f.Group(u"outer");
    CXTreeNode* inner = f.Group(outer, u"inner");
    CXTreeNode* target = f.Group(inner, u"target");
    // Opening both groups makes target the fifteenth row, with its bottom at 15 * 17 = 255, so
    // without scrolling it would lie below the 170 pixels in view.
    f.tree.SelectOnly(target, true);
    EXPECT_TRUE(outer->IsExpanded());
    EXPECT_TRUE(inner->IsExpanded());
    EXPECT_EQ(f.tree.CurrentNode(), target);
    EXPECT_TRUE(target->Has(NF_CURRENT));
    const Rect r = f.tree.RowRect(target, true);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.bottom, 170);
}

// Thirty rows r0 .. r29 in a tree that shows ten, three of them renamed; r3 holds m1 and n1.
struct KeyTree : TreeFixture {
    // The children m1 and n1 sit in the collapsed r3, so there are thirty rows until a test
    // expands it. The renamed rows keep their places in the vector.
    KeyTree() {
        for (int i = 0; i < 30; ++i) rows.push_back(Group((u"r" + FromInt(i)).c_str()));
        m1 = Group(rows[3], u"m1");
        n1 = Group(rows[3], u"n1");
        tree.SetText(rows[12], u"1st");
        tree.SetText(rows[25], u"Mail");
        tree.SetText(rows[27], u"mark");
    }
    // Looks through all nodes and not just the rows, so m1 and n1 are found in a collapsed group
    // too.
    CXTreeNode* Find(TextView name) {
        for (CXTreeNode* n : tree.AllNodes())
            if (n->text() == name) return n;
        return nullptr;
    }
    std::vector<CXTreeNode*> rows;
    CXTreeNode* m1;
    CXTreeNode* n1;
};

// Each case runs on a fresh tree, so no key press depends on the one before. With r0 on top, r9 is
// the last row fully in view: page down from r0 stops there, and from r9 it first makes r9 the top
// row and then takes r18. Page up from r15 goes from 255 back by 170 to 85, which is where r5
// starts. The letter search goes downward only and does not start again at the top.
TEST(TreeSelection, NavigationKeys) {
    struct Case {
        const char* what;
        const char16_t* current;  // none: no current node
        bool expandR3;
        // Number of single-row scroll steps made before the key, so that the view need not start
        // at the first row.
        int scrollRows;
        int key;
        const char16_t* expect;  // the current node afterwards
        bool r3Expanded;
    };
    const Case cases[] = {
        {"up without a current node acts as home", nullptr, false, 5, KEY_UP, u"r0", false},
        {"down without a current node takes the first row", nullptr, false, 0, KEY_DOWN, u"r0", false},
        {"up", u"r5", false, 0, KEY_UP, u"r4", false},
        {"up at the first row stays", u"r0", false, 0, KEY_UP, u"r0", false},
        {"up into an expanded group's last child", u"r4", true, 0, KEY_UP, u"n1", true},
        {"down into a group's first child", u"r3", true, 0, KEY_DOWN, u"m1", true},
        {"down at the last row stays", u"r29", false, 20, KEY_DOWN, u"r29", false},
        {"home", u"r12", false, 5, KEY_HOME, u"r0", false},
        {"end scrolls to the end", u"r2", false, 0, KEY_END, u"r29", false},
        {"page down from the top row", u"r0", false, 0, KEY_PAGE_DOWN, u"r9", false},
        {"page down below the top row pages on", u"r9", false, 0, KEY_PAGE_DOWN, u"r18", false},
        {"page up from the last shown row", u"r9", false, 0, KEY_PAGE_UP, u"r0", false},
        {"page up elsewhere goes back one drawing height", u"r15", false, 10, KEY_PAGE_UP, u"r5", false},
        {"page up near the top takes the first row", u"r4", false, 0, KEY_PAGE_UP, u"r0", false},
        {"page up without a current node acts as home", nullptr, false, 5, KEY_PAGE_UP, u"r0", false},
        {"left collapses", u"r3", true, 0, KEY_LEFT, u"r3", false},
        {"left goes to the parent", u"n1", true, 0, KEY_LEFT, u"r3", true},
        {"left on a collapsed top-level row stays", u"r5", false, 0, KEY_LEFT, u"r5", false},
        {"left without a current node does nothing", nullptr, false, 0, KEY_LEFT, nullptr, false},
        {"right expands", u"r3", false, 0, KEY_RIGHT, u"r3", true},
        {"right on an expanded group goes to its first child", u"r3", true, 0, KEY_RIGHT, u"m1", true},
        {"right on a leaf stays", u"r5", false, 0, KEY_RIGHT, u"r5", false},
        {"right without a current node does nothing", nullptr, false, 0, KEY_RIGHT, nullptr, false},
        {"a letter finds the next row starting with it", u"r20", false, 0, 'M', u"Mail", false},
        {"in either case", u"Mail", false, 0, 'M', u"mark", false},
        {"the letter search starts below the current row", u"r2", true, 0, 'M', u"m1", true},
        {"no such row below: nothing changes", u"mark", false, 0, 'M', u"mark", false},
        {"digits too", nullptr, false, 0, '1', u"1st", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyTree f;
        if (c.expandR3) f.tree.Expand(f.rows[3], true);
        for (int i = 0; i < c.scrollRows; ++i) f.tree.ScrollRows(SR_LINE_DOWN);
        // Selecting without reveal does not ask for scrolling, so the view set up for the case is
        // the one the key meets.
        if (c.current) f.tree.SelectOnly(f.Find(c.current), false);
        // The key counts as handled even when nothing moves, as with up at the first row.
        EXPECT_TRUE(f.tree.OnNavigationKey(c.key));
        CXTreeNode* cur = f.tree.CurrentNode();
        if (!c.expect) {
            EXPECT_EQ(cur, nullptr);
            // The rest of the checks read the current node, and here there is none.
            continue;
        }
        ASSERT_NE(cur, nullptr);
        EXPECT_EQ(cur->text(), c.expect);
        EXPECT_EQ(f.Selected(), (std::vector<Text>{c.expect}));
        EXPECT_EQ(f.rows[3]->IsExpanded(), c.r3Expanded);
        // Every key but the letter search leaves the current row fully in view.
        if (c.key >= KEY_PAGE_UP && c.key <= KEY_DOWN) {
            // The range test above relies on the key constants from KEY_PAGE_UP to KEY_DOWN being
            // consecutive, with letters and digits outside them.
            const Rect r = f.tree.RowRect(cur, true);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.bottom, 170);
        }
    }
    EXPECT_FALSE(KeyTree().tree.OnNavigationKey(0x70));  // F1 is not a navigation key
}

TEST(TreeSelection, EndAndPageDownScrollTheView) {
    KeyTree f;
    f.tree.SelectOnly(f.rows[0], false);
    f.tree.OnNavigationKey(KEY_END);
    // Thirty rows are 510 pixels high, so the bar ends at 510 - 170 = 340, the top of r20.
    EXPECT_EQ(f.tree.FirstVisible(), f.rows[20]);
    EXPECT_EQ(f.tree.ScrollPos(), 340);
    f.tree.OnNavigationKey(KEY_HOME);
    f.tree.OnNavigationKey(KEY_PAGE_DOWN);
    f.tree.OnNavigationKey(KEY_PAGE_DOWN);  // r9 becomes the top row
    EXPECT_EQ(f.tree.FirstVisible(), f.rows[9]);
    EXPECT_EQ(f.tree.ScrollPos(), 153);
    EXPECT_EQ(f.tree.CurrentNode(), f.rows[18]);
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

using test::TreeFixture;

// Five rows a .. e of 17 pixels.
struct BandTree : TreeFixture {
    BandTree() {
        for (const char16_t* name : {u"a", u"b", u"c", u"d", u"e"}) rows.push_back(Group(name));
    }
    std::vector<CXTreeNode*> rows;
};

// Rows b, c and d span 17 to 34, 34 to 51 and 51 to 68. Without Ctrl the band alone decides: the
// earlier mark on a goes at once, and b loses its mark when the band leaves it.
TEST(TreeSelection, BandSelectsExactlyTheRowsItTouches) {
    BandTree f;
    f.rows[0]->flags |= NF_SELECTED;
    f.tree.ApplyBand(Rect{50, 20, 80, 40}, {}, false);  // rows b and c
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"b", u"c"}));
    f.tree.ApplyBand(Rect{50, 35, 80, 60}, {}, false);  // the band moves on: c and d
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"c", u"d"}));
}

TEST(TreeSelection, BandWithCtrlTogglesAgainstTheStartingSelection) {
    BandTree f;
    for (int i : {0, 2}) f.rows[size_t(i)]->flags |= NF_SELECTED;
    const std::vector<CXTreeNode*> initial{f.rows[0], f.rows[2]};
    f.tree.ApplyBand(Rect{50, 20, 80, 40}, initial, true);  // b and c under the band
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"a", u"b"}));
    // The marks are worked out from the initial list each time, not from the last result.
    // Otherwise c, switched off by the first band, would stay off here.
    f.tree.ApplyBand(Rect{50, 52, 80, 60}, initial, true);  // on d only: the start comes back
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"a", u"c", u"d"}));
}

TEST(TreeSelection, NoteResizeKeepsBetweenOneLineAndTheDrawingHeight) {
    TreeFixture f(300, 100);
    CXTreeNode* note = f.Note(f.tree.Root(), u"n", 20);  // 37 high
    int anchor = 50;
    // The height changes by the pointer's distance from the anchor, 60 - 50 = 10, and the anchor
    // then moves to the pointer.
    f.tree.ResizeNote(note, anchor, 60);
    EXPECT_EQ(note->height, 47);
    EXPECT_EQ(anchor, 60);
    // The move of 140 would give 187, so the height stops at 100 and the anchor stays at 60.
    // Measured from there, the next move to 30 takes off 30 and gives 70.
    f.tree.ResizeNote(note, anchor, 200);
    EXPECT_EQ(note->height, 100);
    EXPECT_EQ(anchor, 60);  // held until the pointer comes back
    f.tree.ResizeNote(note, anchor, 30);  // back from the held anchor: follows again
    EXPECT_EQ(note->height, 70);
    f.tree.ResizeNote(note, anchor, -100);
    EXPECT_EQ(note->height, 17);
    EXPECT_EQ(f.owner.heightChanged.back(), note);
}

}  // namespace
}  // namespace lc
