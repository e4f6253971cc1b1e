#include "uikit/tab_header_model.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

// Tabs of the given widths, then the add tab (width 30), laid out in a strip of that width.
CXTabHeaderModel Strip(std::initializer_list<int> widths, int clientWidth, bool withAddTab = true) {
    CXTabHeaderModel m;
    for (int w : widths) m.tabs.push_back(CXTabRecord{u"t", w, 0, 0, {}});
    if (withAddTab) {
        m.Add(u"", 0xffffff, true);
        m.tabs.back().width = 30;
    }
    m.last = m.Count() - 1;
    m.Layout(clientWidth, 24);
    return m;
}

TEST(TabStrip, AddPutsTabsBeforeTheAddTab) {
    CXTabHeaderModel m;
    EXPECT_EQ(m.Add(u"", 0, true), 0);
    EXPECT_EQ(m.tabs[0].text, u"+");
    EXPECT_EQ(m.Add(u"one", 1, false), 0);
    EXPECT_EQ(m.Add(u"two", 2, false), 1);
    EXPECT_EQ(m.tabs[2].text, u"+");
    EXPECT_EQ(m.last, 2);
    EXPECT_TRUE(m.IsAddTab(2));
    EXPECT_FALSE(m.Select(2));
    EXPECT_EQ(m.current, 0);
}

TEST(TabStrip, LayoutWithLeadInWhenAllFit) {
    CXTabHeaderModel m = Strip({60, 70}, 400);
    EXPECT_FALSE(m.buttonsShown());
    EXPECT_EQ(m.tabs[0].rect, (Rect{10, 0, 70, 24}));
    EXPECT_EQ(m.tabs[1].rect, (Rect{70, 0, 140, 24}));
    EXPECT_EQ(m.tabs[2].rect, (Rect{140, 0, 170, 24}));
    // Strictly inside the borders, the lead-in belongs to no tab.
    EXPECT_EQ(m.HitTest(5), -1);
    EXPECT_EQ(m.HitTest(10), -1);
    EXPECT_EQ(m.HitTest(11), 0);
    EXPECT_EQ(m.HitTest(70), -1);
    EXPECT_EQ(m.HitTest(71), 1);
    EXPECT_EQ(m.HitTest(169), 2);
    EXPECT_EQ(m.HitTest(300), -1);
}

TEST(TabStrip, ScrollButtonsWhenTabsDoNotFit) {
    // 14 + 100 * 3 + 30 = 344 > 300
    CXTabHeaderModel m = Strip({100, 100, 100}, 300);
    ASSERT_TRUE(m.buttonsShown());
    EXPECT_EQ(m.leftButton(), (Rect{0, 0, 24, 24}));
    EXPECT_EQ(m.rightButton(), (Rect{276, 0, 300, 24}));
    EXPECT_EQ(m.area(), (Rect{24, 0, 276, 24}));
    EXPECT_EQ(m.tabs[0].rect.left, 34);
    EXPECT_FALSE(m.ScrollLeft());
    EXPECT_TRUE(m.ScrollRight());
    EXPECT_EQ(m.tabs[1].rect.left, 24);  // no lead-in once scrolled
    EXPECT_EQ(m.HitTest(30), 1);
    EXPECT_TRUE(m.ScrollRight());
    EXPECT_TRUE(m.ScrollRight());
    EXPECT_FALSE(m.ScrollRight());
    EXPECT_EQ(m.first, 3);
    // Widening the strip until all fit shows everything again from the first tab.
    m.Layout(400, 24);
    EXPECT_FALSE(m.buttonsShown());
    EXPECT_EQ(m.first, 0);
}

TEST(TabStrip, SelectBringsAHiddenTabIntoView) {
    CXTabHeaderModel m = Strip({100, 100, 100, 100}, 300);
    ASSERT_TRUE(m.Select(3));
    EXPECT_EQ(m.current, 3);
    EXPECT_LE(m.tabs[3].rect.right, m.area().right);
    EXPECT_GT(m.first, 0);
    ASSERT_TRUE(m.Select(0));
    EXPECT_EQ(m.first, 0);
    EXPECT_FALSE(m.Select(-1));
    EXPECT_FALSE(m.Select(9));
    EXPECT_EQ(m.current, 0);
}

TEST(TabStrip, EditRectStopsAtTheRightButton) {
    CXTabHeaderModel m = Strip({100, 100, 100}, 300);
    EXPECT_EQ(m.EditRect(0), (Rect{37, 4, 131, 20}));
    EXPECT_EQ(m.EditRect(2), (Rect{237, 4, 276, 20}));  // cut at 276 + 3, then shrunk
}

TEST(TabStrip, DragSwapsOnlyAfterTwentyPixelsAndNeverWithTheAddTab) {
    CXTabHeaderModel m = Strip({60, 70}, 400);
    EXPECT_EQ(m.DragSwapTarget(80, 0, 65), -1);  // 15 pixels: too little
    EXPECT_EQ(m.DragSwapTarget(90, 0, 65), 1);
    EXPECT_EQ(m.DragSwapTarget(30, 0, 90), -1);   // over itself
    EXPECT_EQ(m.DragSwapTarget(150, 1, 90), -1);  // over the add tab
    EXPECT_EQ(m.DragSwapTarget(300, 1, 90), -1);  // over nothing
    EXPECT_EQ(m.DragSwapTarget(30, 2, 150), -1);  // the add tab itself is never dragged
}

TEST(TabStrip, BandShades) {
    const int expected[kTabBands] = {0, 0, -2, -6, -10, -16, -24, -32, 0, 6, 13, 22, 32, 43};
    for (int k = 0; k < kTabBands; ++k) EXPECT_EQ(TabBandShade(k), expected[k]) << k;
}

}  // namespace
}  // namespace lc
