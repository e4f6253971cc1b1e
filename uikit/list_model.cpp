#include "uikit/list_model.h"

#include <algorithm>

namespace lc {

const Text& CXListRow::TextAt(int column) const {
    static const Text empty;
    return column >= 0 && column < int(texts.size()) ? texts[size_t(column)] : empty;
}

int CXListRows::Add(const Text& text, int image, std::uint32_t background) {
    auto row = std::make_unique<CXListRow>();
    row->background = background;
    row->image = image;
    row->texts.push_back(text);
    rows_.push_back(std::move(row));
    return Count() - 1;
}

void CXListRows::SetText(int row, int column, const Text& text) {
    if (!Valid(row) || column < 0) return;
    auto& texts = rows_[size_t(row)]->texts;
    if (int(texts.size()) <= column) texts.resize(size_t(column) + 1);
    texts[size_t(column)] = text;
}

void CXListRows::Erase(int row) {
    if (Valid(row)) rows_.erase(rows_.begin() + row);
}

void CXListRows::Sort(int column, bool ascending) {
    if (rows_.size() < 2) return;
    // The standard sort keeps its cost at n log n also for columns full of equal texts.
    std::sort(rows_.begin(), rows_.end(), [column, ascending](const auto& a, const auto& b) {
        if (a->pinned != b->pinned) return a->pinned;
        const int c = CompareNoCaseAZ(a->TextAt(column), b->TextAt(column));
        return ascending ? c < 0 : c > 0;
    });
}

int CompareNoCaseAZ(TextView a, TextView b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = LowerAZ(a[i]);
        const char16_t y = LowerAZ(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SortAscendingAfterClick(int clicked, int sortColumn, bool ascending) {
    return clicked != sortColumn || !ascending;
}

}  // namespace lc
