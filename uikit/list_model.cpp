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
    // Setting column 3 of a row with one text grows it to four, with columns 1 and 2 empty.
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
    // When one text begins the other, the shorter comes first: "Ab" goes before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SortAscendingAfterClick(int clicked, int sortColumn, bool ascending) {
    return clicked != sortColumn || !ascending;
}

}  // namespace lc

namespace lc {

std::uint64_t FoldedPrefix(TextView text) {
    return FoldedPrefixOf(text.size(), [&](size_t i) { return text[i]; });
}

std::uint64_t CXListSource::SortPrefix(int row, int column) const {
    return FoldedPrefix(CellText(row, column));
}

int CXListSource::CompareCells(int a, int b, int column) const {
    return CompareNoCaseAZ(CellText(a, column), CellText(b, column));
}

void CXListOrder::Reset(const CXListSource* source) {
    source_ = source;
    const int n = source ? source->SourceRowCount() : 0;
    order_.resize(size_t(n));
    for (int i = 0; i < n; ++i) order_[size_t(i)] = i;
    prefix_.clear();
    head_.clear();
    pinned_.clear();
    column_ = -1;
    sortedUpTo_ = n;
}

int CXListOrder::CompareByColumn(int a, int b) const {
    const std::uint64_t pa = prefix_[size_t(a)], pb = prefix_[size_t(b)];
    const int c = pa < pb ? -1 : (pa > pb ? 1 : source_->CompareCells(a, b, column_));
    return ascending_ ? c : -c;
}

bool CXListOrder::Less(int a, int b) const {
    if (pinned_[size_t(a)] != pinned_[size_t(b)]) return pinned_[size_t(a)] != 0;
    const int ha = head_[size_t(a)], hb = head_[size_t(b)];
    if (ha != hb) {
        // Different groups (or single rows): by their heads.
        const int c = CompareByColumn(ha, hb);
        return c != 0 ? c < 0 : ha < hb;
    }
    // One group: the head first, then its rows by their own cells.
    if (a == ha || b == ha) return a == ha && b != ha;
    const int c = CompareByColumn(a, b);
    return c != 0 ? c < 0 : a < b;
}

void CXListSource::SortPrefixes(int column, std::vector<std::uint64_t>& prefixes) const {
    for (size_t i = 0; i < prefixes.size(); ++i) prefixes[i] = SortPrefix(int(i), column);
}

bool CXListSource::AnyPinnedOrGrouped() const {
    const int n = SourceRowCount();
    for (int i = 0; i < n; ++i)
        if (RowPinned(i) || RowGroup(i) >= 0) return true;
    return false;
}

namespace {

// Puts the first screenful of `rows` in order (a short list wholly); how many are in order now.
template <typename Rows, typename Less>
int SortFirst(Rows& rows, Less less) {
    const int n = int(rows.size());
    if (n <= CXListOrder::kFirstSorted * 2) {
        std::sort(rows.begin(), rows.end(), less);
        return n;
    }
    std::partial_sort(rows.begin(), rows.begin() + CXListOrder::kFirstSorted, rows.end(), less);
    return CXListOrder::kFirstSorted;
}

}  // namespace

bool CXListOrder::KeyLess(const Key& a, const Key& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    int c = source_->CompareCells(a.row, b.row, column_);
    if (!ascending_) c = -c;
    if (c != 0) return c < 0;
    return a.row < b.row;
}

void CXListOrder::Sort(int column, bool ascending) {
    column_ = column;
    ascending_ = ascending;
    const int n = Count();
    prefix_.resize(size_t(n));
    source_->SortPrefixes(column, prefix_);
    grouped_ = source_->AnyPinnedOrGrouped();
    if (!grouped_) {
        // The common case, many plain rows: keys sorted as numbers, texts only where they tie.
        head_.clear();
        pinned_.clear();
        keys_.resize(size_t(n));
        for (int i = 0; i < n; ++i) keys_[size_t(i)] = Key{ascending ? prefix_[size_t(i)] : ~prefix_[size_t(i)], i};
        sortedUpTo_ = SortFirst(keys_, [this](const Key& a, const Key& b) { return KeyLess(a, b); });
        for (int i = 0; i < n; ++i) order_[size_t(i)] = keys_[size_t(i)].row;
        return;
    }
    for (int i = 0; i < n; ++i) order_[size_t(i)] = i;
    head_.resize(size_t(n));
    pinned_.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const int head = source_->RowGroup(i);
        head_[size_t(i)] = head >= 0 && head < n ? head : i;
        pinned_[size_t(i)] = source_->RowPinned(i) ? 1 : 0;
    }
    sortedUpTo_ = SortFirst(order_, [this](int a, int b) { return Less(a, b); });
}

void CXListOrder::SortRest() {
    if (sortedUpTo_ >= Count()) return;
    if (!grouped_) {
        std::sort(keys_.begin() + sortedUpTo_, keys_.end(), [this](const Key& a, const Key& b) { return KeyLess(a, b); });
        for (size_t i = size_t(sortedUpTo_); i < keys_.size(); ++i) order_[i] = keys_[i].row;
    } else {
        std::sort(order_.begin() + sortedUpTo_, order_.end(), [this](int a, int b) { return Less(a, b); });
    }
    sortedUpTo_ = Count();
}

int CXListOrder::SourceRow(int row) {
    if (row < 0 || row >= Count()) return -1;
    if (row >= sortedUpTo_) SortRest();
    return order_[size_t(row)];
}

int CXListOrder::RowOf(int sourceRow) {
    for (int i = 0; i < sortedUpTo_; ++i)
        if (order_[size_t(i)] == sourceRow) return i;
    SortRest();
    for (int i = 0; i < Count(); ++i)
        if (order_[size_t(i)] == sourceRow) return i;
    return -1;
}

}  // namespace lc
