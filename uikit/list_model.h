// The rows of the kit's list control, kept outside the platform's list view (which asks for the
// cells it shows), and their sorting by a column's text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "uikit/look_model.h"
#include "util/text.h"

namespace lc {

struct CXListRow {
    std::uint32_t background = Rgb(0xff, 0xff, 0xf5);
    std::uint32_t textColor = Rgb(0, 0, 0);
    std::intptr_t userValue = 0;  // free for the owner
    int image = -1;
    bool pinned = false;      // kept above the other rows whatever the sort
    std::vector<Text> texts;  // one per column; missing ones read as empty

    const Text& TextAt(int column) const;
};

class CXListRows {
public:
    int Count() const { return int(rows_.size()); }
    bool Valid(int row) const { return row >= 0 && row < Count(); }
    CXListRow& operator[](int row) { return *rows_[size_t(row)]; }
    const CXListRow& operator[](int row) const { return *rows_[size_t(row)]; }

    // A new last row with the text of column 0, its image and the given background.
    int Add(const Text& text, int image, std::uint32_t background);
    void SetText(int row, int column, const Text& text);
    void Erase(int row);
    void Clear() { rows_.clear(); }

    // Orders the rows by the text of `column`, comparing the letters A to Z without case, pinned
    // rows first. Rows with equal texts keep no particular order.
    void Sort(int column, bool ascending);

private:
    std::vector<std::unique_ptr<CXListRow>> rows_;
};

// Compares two texts with A to Z folded to lower case: negative, zero or positive.
int CompareNoCaseAZ(TextView a, TextView b);

// A click on the header of `clicked`: ascending unless it is the sorted column and that is
// ascending already, so repeated clicks toggle the direction.
bool SortAscendingAfterClick(int clicked, int sortColumn, bool ascending);

// Rows an owner holds itself (thousands of find results): the list asks for the cells of the
// rows it shows and sorts the owner's row numbers, never copying a row.
class CXListSource {
public:
    virtual ~CXListSource() = default;
    virtual int SourceRowCount() const = 0;
    virtual Text CellText(int row, int column) const = 0;
    virtual int RowImage(int) const { return -1; }
    virtual std::intptr_t RowValue(int row) const { return row; }
    // Kept above the other rows whatever the sort.
    virtual bool RowPinned(int) const { return false; }
    // The row's own background, when it has one.
    virtual bool RowBackground(int, std::uint32_t&) const { return false; }
    // The head row of the row's group (its own number for the head), or -1: a group sorts by its
    // head's cell and keeps its rows under the head.
    virtual int RowGroup(int) const { return -1; }
    // The first characters of the cell, folded A to Z, as a number that orders as the texts do
    // (CompareCells decides between equal ones). The default takes them from CellText.
    virtual std::uint64_t SortPrefix(int row, int column) const;
    virtual int CompareCells(int a, int b, int column) const;
    // SortPrefix of every row at once, into `prefixes` (sized to the rows); a source of many rows
    // does it without a call a row.
    virtual void SortPrefixes(int column, std::vector<std::uint64_t>& prefixes) const;
    // Whether some row is pinned or in a group (the default asks every row).
    virtual bool AnyPinnedOrGrouped() const;
};

// The prefix of SortPrefix for a text: eight characters, A to Z folded, a byte each (the code
// units above 0xFE all read as 0xFF; the full comparison orders them).
std::uint64_t FoldedPrefix(TextView text);
template <typename CharAt>
std::uint64_t FoldedPrefixOf(size_t size, CharAt at) {
    std::uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i) {
        std::uint64_t c = 0;
        if (i < size) {
            const char16_t ch = LowerAZ(char16_t(at(i)));
            c = ch > 0xFE ? 0xFF : ch;
        }
        key = (key << 8) | c;
    }
    return key;
}

// The order in which the list shows a source's rows. Sorting computes each row's key once and
// puts only the first screenful in order at once; the rest is sorted when a row below is asked
// for, so a search of a hundred thousand matches shows without sorting them all.
class CXListOrder {
public:
    static constexpr int kFirstSorted = 128;

    // The source's rows in its own order; no sort.
    void Reset(const CXListSource* source);
    int Count() const { return int(order_.size()); }
    // The source's row shown at `row` (sorting as far as needed); -1 out of range.
    int SourceRow(int row);
    // Where a source row is shown (sorting all), -1 when it is not.
    int RowOf(int sourceRow);
    // Orders by `column`; pinned rows first, groups kept together, ties by the source's order.
    void Sort(int column, bool ascending);
    bool sorted() const { return column_ >= 0; }

private:
    // A row with its key, in the direction of the sort (descending keys are inverted).
    struct Key {
        std::uint64_t prefix;
        int row;
    };
    // Source rows `a` and `b` by the sort column, in the sort's direction: prefixes, then cells.
    int CompareByColumn(int a, int b) const;
    bool Less(int a, int b) const;
    bool KeyLess(const Key& a, const Key& b) const;
    void SortRest();

    const CXListSource* source_ = nullptr;
    std::vector<int> order_;
    std::vector<std::uint64_t> prefix_;  // per source row, of the sort column
    std::vector<int> head_;              // per source row: its group's head, or itself
    std::vector<unsigned char> pinned_;
    // Without pinned rows and groups the rows sort as keys.
    bool grouped_ = false;
    std::vector<Key> keys_;
    int column_ = -1;
    bool ascending_ = true;
    int sortedUpTo_ = 0;  // order_[0, sortedUpTo_) is in final order
};

}  // namespace lc
