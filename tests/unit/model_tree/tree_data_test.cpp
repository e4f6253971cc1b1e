/*
 * Checks how a tree is written as text records and built again from them. The writers emit one
 * record per node, led by a tag and the node's level, with further lines for targets, sizes and
 * note bodies; InsertFromData uses the levels to rebuild the nesting under a chosen parent and
 * position. In the strings here \| stands between record lines. Outline turns the resulting tree
 * into a short string, so that nesting, order and selection are compared at once.
 */
#include <gtest/gtest.h>

#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::Lines;
using test::LoadRecords;
using test::TreeFixture;

// The tree as one line per node: level-many dots, the node text, and "*" when selected.
Text Outline(const CXTreeModel& tree) {
    Text out;
    // The walk starts at the root's children, so the root itself does not appear. Entries are
    // joined by spaces: a selected A with a child B reads "A* .B".
    for (const CXTreeNode* t = tree.Root()->firstChild; t; t = t->nextSibling) {
        for (const CXTreeNode* n = t; n; n = NextInSubtree(n, t)) {
            if (!out.empty()) out += u" ";
            out += Text(n->level, u'.') + n->text() + (n->IsSelected() ? u"*" : u"");
        }
    }
    return out;
}

// Covers a nested link, a note with a body of two lines and a link whose name carries a parameter
// after a TAB, so the writers meet the records that need extra lines.
struct DataTree : TreeFixture {
    DataTree() {
        news = Group(u"News");
        Web(news, u"Example", u"http://example.org/");
        Note(tree.Root(), u"Todo", 20, u"a\r\nb");
        Web(tree.Root(), u"Search\tterm", u"find?q=$param$");
    }
    CXTreeNode* news;
};

TEST(TreeData, WritesEveryNodeAsOneRecordWithItsKeys) {
    DataTree f;
    CXArchive out;
    f.tree.WriteAll(out, 0, true);
    // The line break inside the note's body splits it into the lines a and b, while the TAB in the
    // link's name is written unchanged.
    EXPECT_EQ(Lines(out),
              u"grp=0,News|web=1,Example|http://example.org/|txt=0,Todo|siz=20|a|b|"
              u"web=0,Search\tterm|find?q=$param$");
}

TEST(TreeData, DraggedSelectionStartsAtLevelZeroWithoutHiddenNodes) {
    DataTree f;
    CXTreeNode* inner = f.Group(f.news, u"Inner");
    f.File(inner, u"Hidden", u"C:\\h.txt")->flags |= NF_HIDDEN;
    f.File(inner, u"Shown", u"C:\\s.txt");
    f.tree.Expand(f.news, true);
    f.tree.SelectOnly(inner, false);
    CXArchive out;
    f.tree.WriteSelection(out);
    // Inner sits at level 1 and is written as 0, and its child moves from 2 to 1 with it. That
    // makes the text fit InsertFromData, which refuses a first record above level 0.
    EXPECT_EQ(Lines(out), u"grp=0,Inner|fil=1,Shown|C:\\s.txt");
    CXArchive all;
    f.tree.WriteSubtree(all, inner, 0, true);  // with hidden nodes, levels as in the tree
    EXPECT_EQ(Lines(all), u"grp=1,Inner|fil=2,Hidden|C:\\h.txt|fil=2,Shown|C:\\s.txt");
}

TEST(TreeData, WholePanelLeadsWithItsPanelRecord) {
    DataTree f;
    CXObjWindow panel;
    panel.name = u"Links";
    panel.colour = 0xa8d7b6;
    panel.savedRect = Rect{765, 180, 990, 645};
    CXArchive out;
    f.tree.WriteWholePanel(out, panel);
    // The panel record takes level 0, so the nodes move down by one. The colour is written with
    // its bytes in reverse order, and pos holds left, top, width and height: 990 - 765 = 225 and
    // 645 - 180 = 465.
    EXPECT_EQ(Lines(out),
              u"wnd=Links|col=b6d7a8|pos=765,180,225,465|grp=1,News|web=2,Example|http://example.org/|"
              u"txt=1,Todo|siz=20|a|b|web=1,Search\tterm|find?q=$param$");
}

TEST(TreeData, InsertFollowsTheLevelRules) {
    struct Case {
        const char* what;
        const char16_t* records;
        int unwrap;
        bool complete;
        const char16_t* outline;
    };
    // A level may rise by at most one from record to record but may fall by several, as from C at
    // 2 to D at 1 or straight to 0. Unwrapping by 1 takes one off each level, so A at 1 becomes a
    // top-level node. The stars show that only the topmost inserted nodes are selected, not their
    // children.
    const Case cases[] = {
        {"levels open and close groups", u"grp=0,A|grp=1,B|grp=2,C|grp=1,D|grp=0,E", 0, true,
         u"A* .B ..C .D E*"},
        // Damaged data inserts nothing, so that a moving drag source keeps its items.
        {"a jump of two levels", u"grp=0,A|grp=2,B|grp=0,C", 0, false, u""},
        {"a deeper jump under a child", u"grp=0,A|grp=1,B|grp=3,C|grp=1,D", 0, false, u""},
        {"a first record below level 0", u"grp=1,A|grp=0,B", 0, false, u""},
        {"a record without a level", u"grp=x|grp=0,A", 0, false, u""},
        {"unwrap skips the panel record and lifts its items", u"wnd=Panel|grp=1,A|grp=2,B|grp=1,C", 1, true,
         u"A* .B C*"},
        {"names lose line breaks and TABs", u"grp=0,a\tb", 0, true, u"a b*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeFixture f;
        CXArchive records;
        LoadRecords(records, c.records);
        EXPECT_EQ(f.tree.InsertFromData(records, f.tree.Root(), CXTreeModel::kLast, c.unwrap), c.complete);
        // The outline is checked for refused data too: A comes before the bad record and still
        // must not appear.
        EXPECT_EQ(Outline(f.tree), c.outline);
    }
}

TEST(TreeData, InsertAtAPositionKeepsTheRecordsInOrder) {
    TreeFixture f;
    CXTreeNode* x = f.Group(u"X");
    f.Group(u"Y");
    CXTreeNode* group = f.Group(u"G");
    f.Group(group, u"g1");
    f.tree.SelectOnly(x, false);
    CXArchive records;
    LoadRecords(records, u"grp=0,A|web=1,Link|http://a/|grp=0,B");
    const int layouts = f.bar.totals;
    // Passing x as the position puts the first record right after X, and the following top-level
    // records after that one. The drop also takes the selection away from X.
    ASSERT_TRUE(f.tree.InsertFromData(records, f.tree.Root(), x, 0));
    EXPECT_EQ(f.bar.totals - layouts, 1);  // laid out once for the whole drop
    EXPECT_EQ(Outline(f.tree), u"X A* .Link B* Y G .g1");
    EXPECT_EQ(f.tree.CurrentNode()->text(), u"A");
    // Into a collapsed group: the first node is only marked, the current node stays.
    CXArchive more;
    LoadRecords(more, u"grp=0,C|grp=0,D");
    ASSERT_TRUE(f.tree.InsertFromData(more, group, CXTreeModel::kLast, 0));
    // C and D are selected in addition, so A and B keep their stars.
    EXPECT_EQ(Outline(f.tree), u"X A* .Link B* Y G .g1 .C* .D*");
    EXPECT_EQ(f.tree.CurrentNode()->text(), u"A");
}

TEST(TreeData, InsertedItemsComeFromTheirRecords) {
    TreeFixture f;
    CXArchive records;
    LoadRecords(records,
                u"txt=0,Todo|siz=20|line 1|line 2|web=0,Se\tarch\tx|q=$param$|dir=0,Home|C:\\Home\\");
    // A null parent means the root here, as the next line finds the note there.
    ASSERT_TRUE(f.tree.InsertFromData(records, nullptr, CXTreeModel::kLast, 0));
    CXTreeNode* note = f.tree.Root()->firstChild;
    CXTreeNode* web = note->nextSibling;
    CXTreeNode* dir = web->nextSibling;
    EXPECT_TRUE(note->Has(NF_NOTE));
    // The title row of 17 plus the 20 from the siz line.
    EXPECT_EQ(note->height, 37);
    // The body runs on until the next record begins, and its lines are joined again with line
    // breaks.
    EXPECT_EQ(f.tree.GetNodeText(note, TK_BODY), u"line 1\r\nline 2");
    EXPECT_TRUE(web->Has(NF_PARAM));
    EXPECT_EQ(web->text(), u"Se\tarch x");  // the first TAB separates the parameter
    EXPECT_EQ(dir->icon, kIconFolder);
    EXPECT_EQ(f.tree.GetNodeText(dir, TK_SEARCH), u"Home\r\nC:\\Home\\");
}

TEST(TreeData, WrittenRecordsInsertBackToTheSameText) {
    DataTree f;
    f.Group(f.tree.Root(), u"Empty");
    CXArchive first;
    f.tree.WriteAll(first, 0, true);
    TreeFixture copy;
    CXArchive records;
    records.SetText(first.text());
    // The written text has to be loaded into records before it can be inserted.
    records.LoadText();
    ASSERT_TRUE(copy.tree.InsertFromData(records, copy.tree.Root(), CXTreeModel::kLast, 0));
    CXArchive second;
    copy.tree.WriteAll(second, 0, true);
    // Comparing the second text with the first covers names, levels, targets and bodies together;
    // the childless group at the end checks that a group needs no children to survive.
    EXPECT_EQ(second.text(), first.text());
}

TEST(TreeData, NestingDeeperThanLevelsCountInsertsNothing) {
    const auto nested = [](int levels) {
        Text text;
        for (int level = 0; level < levels; ++level) text += u"grp=" + FromInt(level) + u",n|";
        return text;
    };
    TreeFixture f;
    CXArchive records;
    LoadRecords(records, nested(70000));
    EXPECT_FALSE(f.tree.InsertFromData(records, f.tree.Root(), CXTreeModel::kLast, 0));
    EXPECT_EQ(f.tree.NodeCount(), 0u);
    // Levels count from 0, so kMaxNodeLevel + 1 records reach exactly the deepest level allowed.
    // Loading replaces the 70000 records from before; otherwise this insert would fail as well.
    LoadRecords(records, nested(int(kMaxNodeLevel) + 1));
    EXPECT_TRUE(f.tree.InsertFromData(records, f.tree.Root(), CXTreeModel::kLast, 0));
    EXPECT_EQ(f.tree.NodeCount(), size_t(kMaxNodeLevel) + 1);
    CXArchive out;
    f.tree.WriteAll(out, 0, true);  // no recursion: deep trees write and free without running out of stack
    EXPECT_GT(out.text().size(), 0u);
}

}  // namespace
}  // namespace lc
