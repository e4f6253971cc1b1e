#include <gtest/gtest.h>

#include <functional>

#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

// Manuals { Guide (C:\x\guide.pdf), Site (http://example.org/) }, Reports { Q1, Q2 }, Notes (a note
// whose body mentions pdf).
struct FilterTree : TreeFixture {
    FilterTree() {
        manuals = Group(u"Manuals");
        guide = File(manuals, u"Guide", u"C:\\x\\guide.pdf");
        site = Web(manuals, u"Site", u"http://example.org/");
        reports = Group(u"Reports");
        q1 = Group(reports, u"Q1");
        q2 = Group(reports, u"Q2");
        notes = Note(tree.Root(), u"Notes", 0, u"read the pdf");
        tree.Expand(manuals, true);
        tree.Expand(reports, true);
    }
    CXTreeNode *manuals, *guide, *site, *reports, *q1, *q2, *notes;
};

TEST(TreeFilter, ShowsMatchesWithTheGroupsAboveThem) {
    FilterTree f;
    f.tree.ApplyFilter(u"PDF");
    EXPECT_EQ(f.Rows(), (std::vector<Text>{u"Manuals", u"Guide"}));
    EXPECT_TRUE(f.site->IsHidden());
    EXPECT_TRUE(f.manuals->Has(NF_PARTIAL));
    EXPECT_FALSE(f.guide->Has(NF_PARTIAL));
    EXPECT_TRUE(f.notes->IsHidden());          // a note's body is not searched
    EXPECT_FALSE(f.reports->Has(NF_PARTIAL));  // hidden top-level subtrees carry no mark
    EXPECT_TRUE(f.tree.FilterActive());
    EXPECT_EQ(f.tree.FilterText(), u"PDF");
}

TEST(TreeFilter, AMatchingGroupShowsAloneAndClearingShowsAll) {
    FilterTree f;
    f.tree.ApplyFilter(u"reports");
    EXPECT_EQ(f.Rows(), (std::vector<Text>{u"Reports"}));
    EXPECT_TRUE(f.reports->Has(NF_PARTIAL));
    f.tree.ApplyFilter(u"zzz");  // nothing matches: nothing shows
    EXPECT_TRUE(f.Rows().empty());
    EXPECT_EQ(f.tree.FirstVisible(), nullptr);
    f.tree.ApplyFilter(u"");
    EXPECT_FALSE(f.tree.FilterActive());
    EXPECT_EQ(f.tree.FilterText(), u"zzz");  // the last text stays for a later re-apply
    EXPECT_EQ(f.Rows().size(), 7u);
    for (CXTreeNode* n : f.tree.AllNodes()) EXPECT_EQ(n->flags & (NF_HIDDEN | NF_PARTIAL), 0);
}

TEST(TreeFilter, DeleteVisibleKeepsWhatTheFilterHides) {
    FilterTree f;
    CXTreeNode* sub = f.Group(f.manuals, u"Sub");
    CXTreeNode* deepPdf = f.File(sub, u"Datasheet", u"C:\\datasheet.pdf");
    CXTreeNode* deepOther = f.File(sub, u"Other", u"C:\\other.txt");
    f.tree.Expand(sub, true);
    f.tree.ApplyFilter(u"pdf");
    ASSERT_EQ(f.Rows(), (std::vector<Text>{u"Manuals", u"Guide", u"Sub", u"Datasheet"}));
    f.tree.DeleteVisible(f.manuals);
    // Manuals and Sub stay for their hidden children; the shown leaves go.
    f.tree.ApplyFilter(u"");
    EXPECT_EQ(f.Rows(),
              (std::vector<Text>{u"Manuals", u"Site", u"Sub", u"Other", u"Reports", u"Q1", u"Q2", u"Notes"}));
    EXPECT_EQ(f.owner.deleted, (std::vector<CXTreeNode*>{f.guide, deepPdf}));
    (void)deepOther;
    // A node hidden by the filter is left alone, one without hidden nodes below goes whole.
    f.tree.ApplyFilter(u"q1");
    f.tree.DeleteVisible(f.manuals);
    EXPECT_NE(f.tree.Root()->firstChild, nullptr);
    EXPECT_EQ(f.tree.Root()->firstChild, f.manuals);
    f.tree.DeleteVisible(f.q1);
    f.tree.ApplyFilter(u"");
    EXPECT_EQ(f.Rows(),
              (std::vector<Text>{u"Manuals", u"Site", u"Sub", u"Other", u"Reports", u"Q2", u"Notes"}));
}

// The hidden node lies two levels down, below a group that is the shown group's only child: the
// mark must climb past the level where nothing is hidden directly.
TEST(TreeFilter, AHiddenNodeTwoLevelsDownMarksEveryGroupAboveIt) {
    FilterTree f;
    CXTreeNode* projects = f.Group(u"Projects");
    CXTreeNode* alpha = f.Group(projects, u"Alpha");
    CXTreeNode* plan = f.File(alpha, u"Plan", u"C:\\plan.pdf");
    CXTreeNode* budget = f.File(alpha, u"Budget", u"C:\\budget.xls");
    f.tree.Expand(projects, true);
    f.tree.Expand(alpha, true);
    f.tree.ApplyFilter(u"pdf");
    EXPECT_TRUE(projects->Has(NF_PARTIAL));
    EXPECT_TRUE(alpha->Has(NF_PARTIAL));
    EXPECT_TRUE(budget->IsHidden());
    f.tree.DeleteVisible(projects);
    EXPECT_EQ(f.owner.deleted, (std::vector<CXTreeNode*>{plan}));
    EXPECT_EQ(budget->parent, alpha);
    EXPECT_EQ(alpha->parent, projects);
}

// The rows by their plain definition: shown nodes in tree order, below shown expanded nodes only.
void PlainRows(const CXTreeNode* parent, std::vector<Text>& out) {
    for (const CXTreeNode* c = parent->firstChild; c; c = c->nextSibling) {
        if (c->IsHidden()) continue;
        out.push_back(c->text());
        if (c->IsExpanded()) PlainRows(c, out);
    }
}

const CXTreeNode* PlainNextShown(const CXTreeNode* n) {
    const CXTreeNode* s = n->nextSibling;
    while (s && s->IsHidden()) s = s->nextSibling;
    return s;
}

// A filtered tree steps past its hidden nodes in one step; whatever changes the tree, its rows and
// the shown neighbours the paint asks for stay those of the hidden marks.
TEST(TreeFilter, RowsOfAFilteredTreeFollowEveryChange) {
    struct Tree : TreeFixture {
        Tree() {
            for (const char16_t* name : {u"keep 1", u"x", u"y", u"keep 2", u"z"}) Group(name);
            inner = Group(u"keep box");
            for (const char16_t* name : {u"a", u"keep 3", u"b", u"c"}) Group(inner, name);
            Group(u"w");
            tree.Expand(inner, true);
            tree.ApplyFilter(u"keep");
        }
        CXTreeNode* Named(const char16_t* name) const {
            for (CXTreeNode* n : tree.AllNodes())
                if (n->text() == name) return n;
            return nullptr;
        }
        CXTreeNode* inner;
    };
    const struct {
        const char* change;
        std::function<void(Tree&)> apply;
    } cases[] = {
        {"nothing", [](Tree&) {}},
        {"appended last", [](Tree& t) { t.Group(u"new"); }},
        {"inserted after a hidden node",
         [](Tree& t) { t.tree.InsertNode(t.tree.Root(), u"new", t.Named(u"x")); }},
        {"inserted first", [](Tree& t) { t.tree.InsertNode(t.tree.Root(), u"new", nullptr); }},
        {"inserted into a group", [](Tree& t) { t.tree.InsertNode(t.inner, u"new", t.Named(u"b")); }},
        {"a shown node deleted", [](Tree& t) { t.tree.DeleteNode(t.Named(u"keep 2")); }},
        {"the first shown node deleted", [](Tree& t) { t.tree.DeleteNode(t.Named(u"keep 1")); }},
        {"a hidden node deleted", [](Tree& t) { t.tree.DeleteNode(t.Named(u"y")); }},
        {"a group's only shown child deleted", [](Tree& t) { t.tree.DeleteNode(t.Named(u"keep 3")); }},
        {"changes inside an update",
         [](Tree& t) {
             t.tree.BeginUpdate();
             t.tree.DeleteNode(t.Named(u"keep 2"));
             t.tree.InsertNode(t.tree.Root(), u"new", t.Named(u"z"));
             t.tree.EndUpdate();
         }},
        {"filter changed", [](Tree& t) { t.tree.ApplyFilter(u"z"); }},
        {"filter cleared", [](Tree& t) { t.tree.ApplyFilter(u""); }},
        {"records dropped in",
         [](Tree& t) {
             CXArchive records;
             test::LoadRecords(records, u"grp=0,Dropped|grp=1,Inside");
             t.tree.InsertFromData(records, t.tree.Root(), t.Named(u"y"), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Tree t;
        c.apply(t);
        std::vector<Text> plain;
        PlainRows(t.tree.Root(), plain);
        EXPECT_EQ(t.Rows(), plain);
        EXPECT_EQ(t.tree.FirstRow(), t.tree.FirstShownChild(t.tree.Root()));
        for (CXTreeNode* n : t.tree.AllNodes()) {
            EXPECT_EQ(t.tree.NextShownSibling(n), PlainNextShown(n));
        }
        // Stepping through the rows while one is added between them.
        if (CXTreeNode* first = t.tree.FirstRow()) {
            t.tree.InsertNode(t.tree.Root(), u"late", first);
            EXPECT_EQ(t.tree.NextRow(first)->text(), u"late");
        }
    }
}

TEST(TreeFind, SearchTextFoldsOnlyAToZ) {
    TreeFixture f;
    CXTreeNode* docs = f.File(f.tree.Root(), u"Docs", u"C:\\Docs\\");
    CXTreeNode* web = f.Web(f.tree.Root(), u"Search\tRed Fox", u"find?q=$param$");
    CXTreeNode* group = f.Group(u"\u00C9t\u00E9 ABC");
    f.Note(f.tree.Root(), u"Todo", 0, u"docs inside the body");
    CXTreeNode* child = f.Group(group, u"abc child");  // not a row: still found
    struct Case {
        const char16_t* text;
        std::vector<CXTreeNode*> found;  // newest first
    };
    const Case cases[] = {
        {u"docs", {docs}},  // name and target both match: found once
        {u"DOCS\\", {docs}},
        {u"red fox", {web}},  // the parameter as typed, in the search text
        {u"%20", {}},         // not the encoded form
        {u"search\r\nfind", {web}},
        {u"abc", {child, group}},
        {u"\u00C9t\u00E9", {group}},
        {u"\u00E9t\u00E9", {}},  // a non-ASCII capital matches only itself
        {u"inside", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Utf16ToUtf8(c.text));
        std::vector<CXTreeNode*> found;
        f.tree.FindNodes(c.text, found);
        EXPECT_EQ(found, c.found);
    }
    f.tree.ApplyFilter(u"abc");  // hidden nodes are found as well
    std::vector<CXTreeNode*> found;
    f.tree.FindNodes(u"docs", found);
    EXPECT_EQ(found, (std::vector<CXTreeNode*>{docs}));
}

}  // namespace
}  // namespace lc
