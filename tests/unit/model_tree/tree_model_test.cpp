/*
 * Tests the structure of the tree model: where inserted nodes go, which nodes count as rows, what
 * deleting, collapsing or binding does to the state kept beside the nodes, and how a node's text
 * is split into parts. Each test builds its own small tree through the fixture, whose model drives
 * a bar and an owner that record the calls they get. A plain row is 17 pixels high and a note is
 * its size plus 17, so the expected heights are sums of these. A group starts collapsed, so its
 * children become rows only after Expand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

// The nodes are made in the order b, a, d, c, a1, e but stand as a, b, c, d, e, so position and
// age can be told apart. A null predecessor puts a node first, kLast puts it last, and a
// predecessor from another parent counts as kLast. Six nodes give five rows because a1 lies in the
// collapsed a.
TEST(TreeModel, InsertPlacesNodesAndListsNewestFirst) {
    TreeFixture f;
    CXTreeNode* root = f.tree.Root();
    CXTreeNode* b = f.tree.InsertNode(root, u"b", CXTreeModel::kLast);
    CXTreeNode* a = f.tree.InsertNode(root, u"a", nullptr);  // first child
    CXTreeNode* d = f.tree.InsertNode(root, u"d", CXTreeModel::kLast);
    CXTreeNode* c = f.tree.InsertNode(root, u"c", b);  // after b
    CXTreeNode* child = f.tree.InsertNode(a, u"a1", CXTreeModel::kLast);
    CXTreeNode* stray = f.tree.InsertNode(root, u"e", child);  // not a child of root: appended
    EXPECT_EQ(f.Rows(), (std::vector<Text>{u"a", u"b", u"c", u"d", u"e"}));
    EXPECT_EQ(root->lastChild, stray);
    EXPECT_EQ(child->level, 1);
    EXPECT_EQ(a->level, 0);
    EXPECT_EQ(a->height, 17);
    // The search lists every node, newest first; the tree holds the same nodes.
    std::vector<CXTreeNode*> list;
    f.tree.FindNodes(u"", list);
    EXPECT_EQ(list, (std::vector<CXTreeNode*>{stray, child, c, d, a, b}));
    // Both lists are sorted by address before they are compared, so this checks which nodes are
    // held and not their order.
    std::vector<CXTreeNode*> all(f.tree.AllNodes().begin(), f.tree.AllNodes().end());
    std::sort(all.begin(), all.end());
    std::sort(list.begin(), list.end());
    EXPECT_EQ(all, list);
    EXPECT_EQ(f.tree.FirstVisible(), a);  // the node inserted first at the top becomes the top row
    EXPECT_EQ(f.tree.InsertNode(nullptr, u"x", nullptr), nullptr);
    EXPECT_EQ(f.tree.NodeCount(), 6u);
}

TEST(TreeModel, RowWalkSkipsCollapsedAndHiddenNodes) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"a");
    CXTreeNode* a1 = f.Group(a, u"a1");
    CXTreeNode* a11 = f.Group(a1, u"a11");
    f.Group(a, u"a2")->flags |= NF_HIDDEN;
    CXTreeNode* b = f.Group(u"b");
    f.Group(b, u"b1");
    f.Group(u"c")->flags |= NF_HIDDEN;
    CXTreeNode* d = f.Group(u"d");
    EXPECT_EQ(f.Rows(), (std::vector<Text>{u"a", u"b", u"d"}));
    f.tree.Expand(a, true);
    f.tree.Expand(a1, true);
    EXPECT_EQ(f.Rows(), (std::vector<Text>{u"a", u"a1", u"a11", u"b", u"d"}));
    // Going back from b, the walk enters the expanded a, passes over the hidden a2 to a1, and goes
    // down once more to a11 because a1 is expanded too.
    EXPECT_EQ(f.tree.PrevRow(b), a11);  // down through the expanded last children
    EXPECT_EQ(f.tree.PrevRow(a1), a);
    EXPECT_EQ(f.tree.PrevRow(a), nullptr);
    EXPECT_EQ(f.tree.PrevRow(d), b);  // c is hidden, b is collapsed
    EXPECT_TRUE(f.tree.IsRow(a11));
    f.tree.Expand(a1, false);
    EXPECT_FALSE(f.tree.IsRow(a11));
    // The only later sibling of a1 is hidden, so the walk has to leave a and go on with b.
    EXPECT_EQ(f.tree.NextRow(a1), b);
}

// The current node, drop target, pending edit, one grip and the top row are all put on nodes below
// group, and then group itself is deleted. The model must therefore check the whole subtree
// against what it remembers, not just the node passed in.
TEST(TreeModel, DeletingLeavesNoReferenceToFreedNodes) {
    TreeFixture f(300, 51);  // three rows visible
    CXTreeNode* keep = f.Group(u"keep");
    CXTreeNode* group = f.Group(u"group");
    CXTreeNode* inner = f.Group(group, u"inner");
    CXTreeNode* note = f.Note(group, u"note", 20);
    for (int i = 0; i < 6; ++i) f.Group(u"tail");
    f.tree.Expand(group, true);
    f.tree.SelectOnly(note, false);
    f.tree.SetDrop(inner, DM_INTO);
    f.tree.SetPending(inner, 1);
    f.tree.AddNoteGrip(note, Rect{0, 0, 300, 3});
    f.tree.AddNoteGrip(keep, Rect{0, 10, 300, 13});
    f.tree.SetFirstVisible(inner);  // inside the subtree that goes
    f.tree.DeleteNode(group);
    EXPECT_EQ(f.tree.CurrentNode(), nullptr);
    EXPECT_EQ(f.tree.DropNode(), nullptr);
    EXPECT_EQ(f.tree.PendingNode(), nullptr);
    EXPECT_EQ(f.owner.editCancelled, 1);
    EXPECT_EQ(f.tree.NoteGripAt(Point{5, 1}), nullptr);
    EXPECT_EQ(f.tree.NoteGripAt(Point{5, 11}), keep);
    // From the deleted subtree's own neighbours: its previous sibling, not the inner node's.
    EXPECT_EQ(f.tree.FirstVisible(), keep);
    // The owner is told of the parent first and then of its children in sibling order.
    EXPECT_EQ(f.owner.deleted, (std::vector<CXTreeNode*>{group, inner, note}));
    EXPECT_EQ(f.tree.NodeCount(), 7u);
    EXPECT_EQ(f.Rows().size(), 7u);
    EXPECT_EQ(f.tree.TotalHeight(), 7 * 17);
}

TEST(TreeModel, DeletingTheTopRowMakesItsPreviousSiblingTheTop) {
    TreeFixture f(300, 51);
    std::vector<CXTreeNode*> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(f.Group(u"row"));
    f.tree.ScrollRows(SR_LINE_DOWN);
    f.tree.ScrollRows(SR_LINE_DOWN);
    ASSERT_EQ(f.tree.FirstVisible(), rows[2]);
    // The row above takes over as the top, not rows[3], which moves up into the gap.
    f.tree.DeleteNode(rows[2]);
    EXPECT_EQ(f.tree.FirstVisible(), rows[1]);
}

// Binding the same kind of item twice must leave the same state as binding it once. The flag
// NF_PARAM follows from $param$ in the target, and the node's own text, TAB included, is not
// touched by a bind.
TEST(TreeModel, BindingAnItemTakesItsData) {
    TreeFixture f;
    CXTreeNode* n = f.tree.AppendNode(f.tree.Root(), u"Search\tq");
    f.tree.BindItem(n, std::make_unique<CXObjWeb>(Text(u"find?q=$param$")));
    f.tree.BindItem(n, std::make_unique<CXObjWeb>(Text(u"find?q=$param$")));
    EXPECT_EQ(n->ItemTag(), TAG_WEB);
    EXPECT_EQ(n->Payload(), u"find?q=$param$");
    EXPECT_EQ(n->text(), u"Search\tq");
    EXPECT_TRUE(n->Has(NF_PARAM));
    EXPECT_EQ(n->icon, kIconWeb);
    // Another item replaces the note flags and height of the one before.
    f.tree.BindItem(n, std::make_unique<CXObjText>(30, Text()));
    EXPECT_TRUE(n->Has(NF_NOTE));
    EXPECT_FALSE(n->Has(NF_PARAM));
    EXPECT_EQ(n->height, 47);
    f.tree.BindItem(n, std::make_unique<CXObjGroup>());
    EXPECT_FALSE(n->Has(NF_NOTE));
    EXPECT_EQ(n->height, 17);
    f.tree.BindItem(nullptr, std::make_unique<CXObjGroup>());  // nothing to bind to: freed, no leak
}

// The note keeps its full height of 300 + 17 = 317, while RowHeight cuts it to the 100 pixels of
// the view. Since the stored height is never cut, enlarging the view to 400 brings back all 317.
TEST(TreeModel, NoteHeightLimitIsAViewLimitOnly) {
    TreeFixture f(300, 100);
    CXTreeNode* note = f.Note(f.tree.Root(), u"Tall", 300);
    EXPECT_EQ(note->height, 317);
    EXPECT_EQ(f.tree.RowHeight(note), 100);
    EXPECT_EQ(f.tree.TotalHeight(), 100);
    EXPECT_EQ(note->NoteSize(), 300);
    f.tree.SetClientRect(Rect{0, 0, 300, 400});
    EXPECT_EQ(f.tree.RowHeight(note), 317);
    EXPECT_EQ(f.tree.TotalHeight(), 317);
    // A note loaded before the window has a size is not cut to nothing either.
    test::FixedMetrics metrics;
    CXTreeModel unsized(metrics);
    CXTreeNode* early = unsized.AppendNode(unsized.Root(), u"Early");
    unsized.BindItem(early, std::make_unique<CXObjText>(50, Text()));
    EXPECT_EQ(unsized.RowHeight(early), 67);
}

TEST(TreeModel, CollapsingMovesTheSelectionToTheGroup) {
    TreeFixture f;
    CXTreeNode* group = f.Group(u"group");
    CXTreeNode* child = f.Group(group, u"child");
    CXTreeNode* other = f.Group(u"other");
    f.tree.Expand(group, true);
    f.tree.SelectOnly(child, false);
    // The second mark is set by flag alone, so child stays current; the collapse must then clear
    // this mark as well and leave only the group selected.
    other->flags |= NF_SELECTED;
    f.tree.Expand(group, false);
    EXPECT_EQ(f.tree.CurrentNode(), group);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"group"}));
    // Collapsing with the selection elsewhere leaves it there.
    f.tree.Expand(group, true);
    f.tree.SelectOnly(other, false);
    f.tree.Expand(group, false);
    EXPECT_EQ(f.tree.CurrentNode(), other);
}

// The bar counts its SetTotal calls, so a difference of 1 shows that the range was recounted once
// for the whole update. Each note is 3 + 17 = 20 pixels high.
TEST(TreeModel, ManyInsertsInOneUpdateLayOutOnce) {
    TreeFixture f;
    const int totalsBefore = f.bar.totals;
    f.tree.BeginUpdate();
    for (int i = 0; i < 1000; ++i) f.Note(f.tree.Root(), u"n", 3);
    f.tree.EndUpdate();
    EXPECT_EQ(f.bar.totals - totalsBefore, 1);
    EXPECT_EQ(f.tree.TotalHeight(), 1000 * 20);
    EXPECT_TRUE(f.bar.shown);
}

// The root is treated like a missing node here: it can be neither deleted nor collapsed. Rows,
// current node and selection are compared with their state before the calls.
TEST(TreeModel, OperationsWithoutANodeDoNothing) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"a");
    f.Group(a, u"a1");
    f.tree.SelectOnly(a, false);
    const std::vector<Text> rows = f.Rows();
    f.tree.BindItem(nullptr, std::make_unique<CXObjGroup>());
    f.tree.DeleteNode(nullptr);
    f.tree.DeleteVisible(nullptr);
    f.tree.Expand(nullptr, true);
    f.tree.SetRowHeight(nullptr, 40);
    f.tree.SetCurrent(nullptr, true);
    f.tree.EnsureVisible(nullptr);
    f.tree.SetNodeText(nullptr, TK_NAME, u"x");
    f.tree.SelectRange(nullptr, a);
    f.tree.DeleteNode(f.tree.Root());
    f.tree.Expand(f.tree.Root(), false);
    EXPECT_EQ(f.tree.GetNodeText(nullptr, TK_NAME), u"");
    EXPECT_EQ(f.tree.RowRect(nullptr, true), Rect{});
    EXPECT_EQ(f.Rows(), rows);
    EXPECT_EQ(f.tree.CurrentNode(), a);
    EXPECT_EQ(f.Selected(), (std::vector<Text>{u"a"}));
    EXPECT_TRUE(f.tree.Root()->IsExpanded());
}

TEST(TreeModel, NodeTextsGoThroughTheItem) {
    TreeFixture f;
    CXTreeNode* web = f.Web(f.tree.Root(), u"Search\ta b", u"find?q=$param$");
    EXPECT_EQ(f.tree.GetNodeText(web, TK_NAME), u"Search");
    EXPECT_EQ(f.tree.GetNodeText(web, TK_PARAM), u"a b");
    // A TAB separates name and parameter in the node text, so one left inside the name would shift
    // that border. CR LF becomes a single space, as does the TAB.
    f.tree.SetNodeText(web, TK_NAME, u"Look\r\nup\there");  // an edit commits no line break or TAB
    EXPECT_EQ(web->text(), u"Look up here\ta b");
    f.tree.SetNodeText(web, TK_PARAM, u"x\ty");
    EXPECT_EQ(web->text(), u"Look up here\tx y");
    CXTreeNode* plain = f.tree.AppendNode(f.tree.Root(), u"plain");
    // This node has no item bound to it, and its search text is then the node text.
    EXPECT_EQ(f.tree.GetNodeText(plain, TK_SEARCH), u"plain");
    CXTreeNode* note = f.Note(f.tree.Root(), u"Todo", 0, u"a");
    f.tree.SetNodeText(note, TK_BODY, u"line 1\r\nline 2");
    EXPECT_EQ(f.tree.GetNodeText(note, TK_BODY), u"line 1\r\nline 2");
}

}  // namespace
}  // namespace lc
