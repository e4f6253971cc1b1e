/*
 * Tests the row order of lists in two forms: rows that a list holds itself, and a sorted view of
 * rows that stay with their owner. CXListRows is sorted in place, so a row's index changes with
 * each Sort. CXListOrder is given a TableSource by Reset, sorted, and read back through SourceRow
 * while the source's own rows stay put. Both fold only A to Z and keep pinned rows first in either
 * direction.
 */
#include "uikit/list_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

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
    // Folded, "b" is a prefix of "b2", so it comes first; U+00C4 is not folded and lies above
    // every ASCII letter.
    rows.Sort(0, true);
    EXPECT_EQ(Column(rows, 0), (std::vector<Text>{u"a", u"b", u"B2", u"C", u"\u00c4"}));
    rows.Sort(0, false);
    EXPECT_EQ(Column(rows, 0), (std::vector<Text>{u"\u00c4", u"C", u"B2", u"b", u"a"}));
    // A pinned row stays first in either direction.
    rows[2].pinned = true;  // B2
    // Index 2 was taken in the descending order just checked, so it names B2 and not the "a" first
    // added there.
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
    // Row 1 has no cell in column 2 and sorts as empty text, ahead of "m" and "z".
    rows.Sort(2, true);
    EXPECT_EQ(Column(rows, 0), (std::vector<Text>{u"two", u"three", u"one"}));
    // The user value must travel with its row, here from index 1 to 0.
    EXPECT_EQ(rows[0].userValue, 42);
}

TEST(ListRows, SortsLargeColumnsOfEqualTexts) {
    CXListRows rows;
    // All rows fold to the same text, the input on which a careless quicksort turns quadratic.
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
    // An index past the end is ignored; the count reaches 0 only through the Erase(0) after it.
    rows.Erase(5);
    rows.Erase(0);
    EXPECT_EQ(rows.Count(), 0);
    rows.Sort(0, true);
}

TEST(ListRows, HeaderClicksToggleOnTheSortedColumnOnly) {
    // Arguments are the clicked column, the sorted column (-1 for none yet) and the present
    // direction. Another column starts ascending whatever the direction was.
    EXPECT_TRUE(SortAscendingAfterClick(0, -1, true));
    EXPECT_FALSE(SortAscendingAfterClick(0, 0, true));
    EXPECT_TRUE(SortAscendingAfterClick(0, 0, false));
    EXPECT_TRUE(SortAscendingAfterClick(1, 0, true));
    EXPECT_TRUE(SortAscendingAfterClick(1, 0, false));
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// Rows held by their owner: texts by column, some pinned, some in groups.
struct TableSource : CXListSource {
    std::vector<std::vector<Text>> cells;
    // Holds, for each row, the index of its group's head, or -1 for a row of its own. Like pinned,
    // it may be shorter than cells; rows past its end get the default.
    std::vector<int> groups;
    std::vector<bool> pinned;
    // Counts text reads, so a test can tell how much work a sort did; mutable because CellText is
    // const.
    mutable int cellCalls = 0;
    int SourceRowCount() const override { return int(cells.size()); }
    Text CellText(int row, int column) const override {
        ++cellCalls;
        const auto& r = cells[size_t(row)];
        return column < int(r.size()) ? r[size_t(column)] : Text();
    }
    bool RowPinned(int row) const override { return row < int(pinned.size()) && pinned[size_t(row)]; }
    int RowGroup(int row) const override { return row < int(groups.size()) ? groups[size_t(row)] : -1; }
};

// Reads by shown position, and each read raises cellCalls, so take the count before calling this.
std::vector<Text> Shown(CXListOrder& order, const TableSource& source, int column = 0) {
    std::vector<Text> out;
    for (int i = 0; i < order.Count(); ++i) out.push_back(source.CellText(order.SourceRow(i), column));
    return out;
}

TEST(ListOrder, SortsTheOwnersRowsAsTheListsOwnRowsSort) {
    TableSource source;
    // The last two texts differ only in their final letter, so a key made of the first eight
    // characters cannot order them.
    for (const char16_t* t : {u"b", u"C", u"a", u"B2", u"\u00c4", u"longer than eight a", u"longer than eight B"})
        source.cells.push_back({t});
    CXListOrder order;
    order.Reset(&source);
    EXPECT_EQ(Shown(order, source)[0], u"b") << "the owner's order until sorted";
    order.Sort(0, true);
    EXPECT_EQ(Shown(order, source), (std::vector<Text>{u"a", u"b", u"B2", u"C", u"longer than eight a",
                                                       u"longer than eight B", u"\u00c4"}));
    order.Sort(0, false);
    EXPECT_EQ(Shown(order, source).front(), u"\u00c4");
    source.pinned = {false, false, false, true};
    order.Sort(0, false);
    EXPECT_EQ(Shown(order, source).front(), u"B2") << "pinned first in either direction";
    // RowOf goes from the owner's row to the shown position: B2 is source row 3, now shown at 0.
    EXPECT_EQ(order.RowOf(3), 0);
    EXPECT_EQ(order.RowOf(99), -1);
}

TEST(ListOrder, GroupsSortByTheirHeadAndKeepTheirRowsUnderIt) {
    TableSource source;
    // Two groups (heads 0 and 3) and a row of its own.
    source.cells = {{u"m head"}, {u"z in m"}, {u"a in m"}, {u"c head"}, {u"b in c"}, {u"k alone"}};
    source.groups = {0, 0, 0, 3, 3, -1};
    CXListOrder order;
    order.Reset(&source);
    // Groups are placed by head, c before k before m, so "a in m" stays below "m head" though it
    // would sort first alone.
    order.Sort(0, true);
    EXPECT_EQ(Shown(order, source),
              (std::vector<Text>{u"c head", u"b in c", u"k alone", u"m head", u"a in m", u"z in m"}));
    // Descending turns round the groups and the rows inside them, but each head stays on top of
    // its group.
    order.Sort(0, false);
    EXPECT_EQ(Shown(order, source),
              (std::vector<Text>{u"m head", u"z in m", u"a in m", u"k alone", u"c head", u"b in c"}));
}

TEST(ListOrder, AFirstScreenfulIsSortedAtOnceAndTheRestWhenAskedFor) {
    TableSource source;
    uint32_t seed = 7;
    // A fixed seed gives the same texts on each run. The high bits are used because the low bits
    // of such a generator repeat quickly.
    const auto below = [&seed](uint32_t n) { return ((seed = seed * 1664525u + 1013904223u) >> 16) % n; };
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Text t;
        for (int k = 0; k < 12; ++k) t += char16_t(u"aBcD\u00e9 "[below(6)]);
        source.cells.push_back({t});
    }
    CXListOrder order;
    order.Reset(&source);
    source.cellCalls = 0;
    order.Sort(0, true);
    const int calls = source.cellCalls;
    // Keys once per row, and few texts beyond them for the first rows.
    EXPECT_LT(calls, n * 3);
    std::vector<Text> expected;
    for (const auto& c : source.cells) expected.push_back(c[0]);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Text& a, const Text& b) { return CompareNoCaseAZ(a, b) < 0; });
    for (int i = 0; i < CXListOrder::kFirstSorted; ++i)
        ASSERT_EQ(CompareNoCaseAZ(source.cells[size_t(order.SourceRow(i))][0], expected[size_t(i)]), 0) << i;
    // This must come before Shown, which reads through CellText itself; the loop above takes its
    // texts straight from cells.
    EXPECT_EQ(source.cellCalls, calls) << "the first rows are there without more sorting";
    const std::vector<Text> all = Shown(order, source);
    for (int i = 0; i < n; ++i) ASSERT_EQ(CompareNoCaseAZ(all[size_t(i)], expected[size_t(i)]), 0) << i;
}

TEST(ListOrder, PrefixesOrderAsTheTextsDo) {
    const std::vector<Text> texts = {u"",  u"a",        u"A",        u"ab",      u"abcdefgh", u"abcdefghi",
                                     u"b", u"\u00ff",   u"\u0100",   u"\u4e00",  u"z",        u"a\u00e9"};
    for (const Text& a : texts)
        for (const Text& b : texts) {
            const std::uint64_t pa = FoldedPrefix(a), pb = FoldedPrefix(b);
            const int c = CompareNoCaseAZ(a, b);
            // Equal prefixes decide nothing and are left to the full comparison. Unequal ones must
            // agree with it, so "a" and "A", which compare equal, need the same prefix.
            if (pa != pb) {
                EXPECT_EQ(c < 0, pa < pb) << Narrow(a) << " " << Narrow(b);
                EXPECT_NE(c, 0) << Narrow(a) << " " << Narrow(b);
            }
        }
}

}  // namespace
}  // namespace lc
