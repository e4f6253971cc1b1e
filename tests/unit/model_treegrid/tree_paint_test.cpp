#include <gtest/gtest.h>

#include <functional>

#include "model/tree_paint.h"
#include "tests/unit/model_tree/tree_support.h"

namespace lc {
namespace {

using test::TreeFixture;

CXTreePaintState Focused(bool focused = true) {
    CXTreePaintState s;
    s.palette = TreePalette(focused);
    return s;
}

// The plans of all drawn rows, copied.
std::vector<CXRowPaint> Plan(TreeFixture& f, const CXTreePaintState& s = Focused()) {
    std::vector<CXRowPaint> rows;
    PlanDrawnRows(f.tree, s, [&](const CXRowPaint& p) { rows.push_back(p); });
    return rows;
}

TEST(TreePaint, PaletteFollowsTheFocus) {
    const CXTreePalette on = TreePalette(true), off = TreePalette(false);
    EXPECT_EQ(on.selectionBack, TreeColour(56, 106, 186));
    EXPECT_EQ(on.selectionText, TreeColour(255, 255, 255));
    EXPECT_EQ(on.highlight, TreeColour(120, 170, 250));
    EXPECT_EQ(off.selectionBack, TreeColour(200, 200, 200));
    EXPECT_EQ(off.selectionText, TreeColour(0, 0, 0));
    EXPECT_EQ(off.highlight, TreeColour(255, 255, 255));
    EXPECT_EQ(on.lines, TreeColour(128, 128, 128));
}

TEST(TreePaint, LabelBackgroundByState) {
    TreeFixture f;
    CXTreeNode* g = f.Group(u"Group");
    CXTreeNode* child = f.Group(g, u"Child");
    f.tree.Expand(g, true);
    CXTreeNode* other = f.Group(u"Other");
    struct Case {
        const char* what;
        std::function<void()> set;
        CXTreeNode* node;
        bool filled;
        Colour fill, text;
    };
    const Case cases[] = {
        {"plain", [] {}, g, false, 0, kTreeText},
        {"selected", [&] { f.tree.SelectOnly(g, false); }, g, true, TreeColour(56, 106, 186),
         TreeColour(255, 255, 255)},
        {"selected while a drag hovers", [&] { f.tree.SetDrop(other, DM_INTO); }, g, true, kInactiveDropBack,
         TreeColour(255, 255, 255)},
        {"drop target", [] {}, other, true, TreeColour(120, 170, 250), TreeColour(255, 255, 255)},
        {"inside dragged data", [&] { g->SetFlag(NF_DRAGGED, true); }, child, true, kDraggedBack,
         kDraggedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        for (const CXRowPaint& p : Plan(f)) {
            if (p.node != c.node) continue;
            EXPECT_EQ(p.filled, c.filled);
            if (c.filled) {
                EXPECT_EQ(p.fillColour, c.fill);
                EXPECT_EQ(p.fill.left, p.geometry.text.left - 2);
                EXPECT_EQ(p.fill.right, 300);
            }
            EXPECT_EQ(p.textColour, c.text);
        }
    }
}

TEST(TreePaint, ConnectorLinesAndGlyphs) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"A");  // row 0: expanded, has a next sibling
    CXTreeNode* a1 = f.Group(a, u"a1");
    CXTreeNode* a2 = f.Note(a, u"a2", 20);  // a note as last child
    f.tree.Expand(a, true);
    CXTreeNode* b = f.Group(u"B");  // last top-level row, collapsed with a child
    f.Group(b, u"b1");
    const std::vector<CXRowPaint> rows = Plan(f);
    ASSERT_EQ(rows.size(), 4u);
    // A: the very first row starts its line at the box centre and goes down to its bottom.
    EXPECT_EQ(rows[0].lines, (std::vector<CXLine>{{11, 10, 11, 17}, {11, 10, 19, 10}}));
    EXPECT_EQ(rows[0].glyph, 1);
    EXPECT_EQ(rows[0].glyphAt, (Point{4, 2}));
    // a1 (17..34): its own line to the bottom (a2 follows), and A's line passing through.
    EXPECT_EQ(rows[1].node, a1);
    EXPECT_EQ(rows[1].lines, (std::vector<CXLine>{{27, 17, 27, 34}, {27, 27, 35, 27}, {11, 17, 11, 34}}));
    EXPECT_EQ(rows[1].glyph, -1);
    // a2, a note at 34: its line ends 7 below the centre, A's line stops at the title line.
    EXPECT_EQ(rows[2].node, a2);
    EXPECT_EQ(rows[2].lines, (std::vector<CXLine>{{27, 34, 27, 51}, {27, 44, 35, 44}, {11, 34, 11, 51}}));
    // B: collapsed with a child, no next sibling: only down to the centre; glyph 0.
    EXPECT_EQ(rows[3].node, b);
    EXPECT_EQ(rows[3].lines, (std::vector<CXLine>{{11, 71, 11, 81}, {11, 81, 19, 81}}));
    EXPECT_EQ(rows[3].glyph, 0);
}

TEST(TreePaint, HiddenNodesDoNotDrawLinesOrGlyphs) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"A");
    f.Group(a, u"gone")->SetFlag(NF_HIDDEN, true);
    f.Group(u"later")->SetFlag(NF_HIDDEN, true);
    f.tree.Layout(true);
    const std::vector<CXRowPaint> rows = Plan(f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].glyph, -1);
    EXPECT_EQ(rows[0].lines, (std::vector<CXLine>{{11, 10, 19, 10}}));
}

TEST(TreePaint, NoteBodyBoxAndGrip) {
    TreeFixture f;
    CXTreeNode* note = f.Note(f.tree.Root(), u"Todo", 40, u"milk\r\neggs");
    CXTreeNode* flat = f.Note(f.tree.Root(), u"Flat", 0);
    std::vector<CXRowPaint> rows = Plan(f);
    ASSERT_EQ(rows.size(), 2u);
    const CXRowPaint& p = rows[0];
    EXPECT_EQ(p.kind, CXRowPaint::NOTE);
    EXPECT_EQ(p.label, (Rect{40, 0, 300, 17}));
    EXPECT_EQ(p.body, (Rect{0, 17, 300, 57}));
    EXPECT_TRUE(p.bodyOutlined);
    EXPECT_EQ(p.bodyText, (Rect{4, 19, 298, 55}));
    ASSERT_TRUE(p.hasGrip);
    EXPECT_EQ(p.grip, (Rect{1, 54, 300, 57}));
    EXPECT_EQ(p.gripTarget, (Rect{1, 53, 300, 58}));
    // A note of one text line has no body to speak of: no outline, the grip under the label.
    EXPECT_FALSE(rows[1].bodyOutlined);
    EXPECT_EQ(rows[1].grip, (Rect{38, 71, 300, 74}));
    // The grips drawn are the ones a press finds.
    EXPECT_EQ(f.tree.NoteGripAt(Point{150, 53}), note);
    EXPECT_EQ(f.tree.NoteGripAt(Point{150, 73}), flat);
    EXPECT_EQ(f.tree.NoteGripAt(Point{150, 40}), nullptr);
    // While a drag hovers no grips are drawn or recorded.
    f.tree.SetDrop(note, DM_INTO);
    rows = Plan(f);
    EXPECT_FALSE(rows[0].hasGrip);
    EXPECT_EQ(f.tree.NoteGripAt(Point{150, 53}), nullptr);
}

TEST(TreePaint, ANoteTallerThanTheTreeIsCutToIt) {
    TreeFixture f(300, 100);
    f.Note(f.tree.Root(), u"Long", 400);
    const std::vector<CXRowPaint> rows = Plan(f);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].body.bottom, 100);
    EXPECT_EQ(rows[0].grip, (Rect{1, 97, 300, 100}));
}

TEST(TreePaint, ParameterColumn) {
    TreeFixture f;
    CXTreeNode* web = f.Web(f.tree.Root(), u"Search", u"https://find.example/?q=$param$");
    f.tree.SetNodeText(web, TK_PARAM, u"red fox");
    CXTreeNode* bare = f.Web(f.tree.Root(), u"Lookup", u"https://find.example/$param$");
    std::vector<CXRowPaint> rows = Plan(f);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kind, CXRowPaint::PARAM);
    EXPECT_EQ(rows[0].labelText, u"Search");
    EXPECT_EQ(rows[0].param, (Rect{90, 0, 300, 17}));  // 40 + (36 / 50) * 50 + 50
    EXPECT_EQ(rows[0].paramValue, u"red fox");
    EXPECT_EQ(rows[0].paramText, (Rect{92, 0, 300, 17}));
    // Without a typed parameter the column is drawn empty.
    EXPECT_EQ(rows[1].node, bare);
    EXPECT_TRUE(rows[1].paramValue.empty());
    EXPECT_TRUE(IsEmptyRect(rows[1].paramText));
}

TEST(TreePaint, PartialNodesAreGreyedWhileFiltering) {
    TreeFixture f;
    CXTreeNode* g = f.Group(u"Group");
    f.Group(g, u"apple");
    f.Group(g, u"pear");
    f.tree.ApplyFilter(u"apple");
    std::vector<CXRowPaint> rows = Plan(f);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].node, g);
    EXPECT_EQ(rows[0].textColour, kPartialText);
    f.tree.SelectOnly(g, false);
    rows = Plan(f);
    EXPECT_EQ(rows[0].textColour, TreeColour(120, 170, 250));
}

TEST(TreePaint, DropMarks) {
    TreeFixture f;
    CXTreeNode* a = f.Group(u"A");
    CXTreeNode* b = f.Group(u"B");
    struct Case {
        CXTreeNode* node;
        int top, mode;
        Rect band, bar;
    };
    const Case cases[] = {
        {b, 17, DM_BEFORE, {10, 15, 300, 18}, {}},
        {b, 17, DM_AFTER, {10, 32, 300, 35}, {}},
        {b, 17, DM_INTO, {22, 32, 300, 35}, {22, 17, 25, 35}},
        {a, 0, DM_BEFORE, {10, 0, 300, 3}, {}},  // pushed down into the tree
    };
    for (const Case& c : cases) {
        const CXDropMark m = PlanDropMark(f.tree, c.node, c.top, c.mode);
        EXPECT_TRUE(m.shown);
        EXPECT_EQ(m.band, c.band) << c.mode;
        EXPECT_EQ(m.bar, c.bar) << c.mode;
    }
    EXPECT_FALSE(PlanDropMark(f.tree, nullptr, 0, DM_INTO).shown);
}

TEST(TreePaint, OnlyTheDrawnRowsArePlanned) {
    // A paint walks from the top row down the drawing height, whatever the size of the tree.
    for (int count : {100, 100000}) {
        TreeFixture f;
        f.tree.BeginUpdate();
        CXTreeNode* g = f.Group(u"All");
        for (int i = 0; i < count; ++i) f.Group(g, u"item");
        f.tree.Expand(g, true);
        f.tree.EndUpdate();
        f.tree.EnsureVisible(g->lastChild);
        EXPECT_EQ(Plan(f).size(), 10u) << count;
    }
}

TEST(TreePaint, MarqueeMovesUpByTheScrollPosition) {
    EXPECT_EQ(MarqueeClientRect(Rect{5, 100, 50, 160}, 40), (Rect{5, 60, 50, 120}));
}

}  // namespace
}  // namespace lc
