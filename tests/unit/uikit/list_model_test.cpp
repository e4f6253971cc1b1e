#include "uikit/list_model.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

std::vector<Text> Column(const CXListRows& rows, int column) {
    std::vector<Text> out;
    for (int i = 0; i < rows.Count(); ++i) out.push_back(rows[i].TextAt(column));
    return out;
}

CXListRows Make(std::initializer_list<const char16_t*> texts) {
    CXListRows rows;
    for (const char16_t* t : texts) rows.Add(t, -1, Rgb(0xff, 0xff, 0xf5));
    return rows;
}

TEST(ListRows, SortFoldsOnlyAToZ) {
    CXListRows rows = Make({u"b", u"C", u"a", u"B2", u"\u00c4"});
    rows.Sort(0, true);
    EXPECT_EQ(Column(rows, 0), (std::vector<Text>{u"a", u"b", u"B2", u"C", u"\u00c4"}));
    rows.Sort(0, false);
    EXPECT_EQ(Column(rows, 0), (std::vector<Text>{u"\u00c4", u"C", u"B2", u"b", u"a"}));
    // A pinned row stays first in either direction.
    rows[2].pinned = true;  // B2
    rows.Sort(0, false);
    EXPECT_EQ(Column(rows, 0), (std::vector<Text>{u"B2", u"\u00c4", u"C", u"b", u"a"}));
    rows.Sort(0, true);
    EXPECT_EQ(Column(rows, 0), (std::vector<Text>{u"B2", u"a", u"b", u"C", u"\u00c4"}));
}

TEST(ListRows, SortsByTheGivenColumnAndMissingCellsAreEmpty) {
    CXListRows rows = Make({u"one", u"two", u"three"});
    rows.SetText(0, 2, u"z");
    rows.SetText(2, 2, u"m");
    rows[1].userValue = 42;
    rows.Sort(2, true);
    EXPECT_EQ(Column(rows, 0), (std::vector<Text>{u"two", u"three", u"one"}));
    EXPECT_EQ(rows[0].userValue, 42);
}

TEST(ListRows, SortsLargeColumnsOfEqualTexts) {
    CXListRows rows;
    for (int i = 0; i < 20000; ++i) rows.Add(i % 2 ? u"Page" : u"page", -1, 0);
    rows.SetText(777, 0, u"A");
    rows.Sort(0, true);
    EXPECT_EQ(rows[0].TextAt(0), u"A");
    rows.Sort(0, false);
    EXPECT_EQ(rows[rows.Count() - 1].TextAt(0), u"A");
}

TEST(ListRows, EraseAndShortLists) {
    CXListRows rows = Make({u"x"});
    rows.Sort(0, false);
    EXPECT_EQ(rows.Count(), 1);
    rows.Erase(5);
    rows.Erase(0);
    EXPECT_EQ(rows.Count(), 0);
    rows.Sort(0, true);
}

TEST(ListRows, HeaderClicksToggleOnTheSortedColumnOnly) {
    EXPECT_TRUE(SortAscendingAfterClick(0, -1, true));
    EXPECT_FALSE(SortAscendingAfterClick(0, 0, true));
    EXPECT_TRUE(SortAscendingAfterClick(0, 0, false));
    EXPECT_TRUE(SortAscendingAfterClick(1, 0, true));
    EXPECT_TRUE(SortAscendingAfterClick(1, 0, false));
}

}  // namespace
}  // namespace lc
