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

}  // namespace lc
