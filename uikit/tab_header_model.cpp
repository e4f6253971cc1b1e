/*
 * Keeps the tab records, the visible range and the selection, and computes client rectangles from
 * them. Scrolling and selecting change the range and then lay out again with the size stored by
 * the last Layout. HitTest adds up widths instead of reading rectangles, so it must use the same
 * lead-in as Layout.
 */
#include "uikit/tab_header_model.h"

#include <cstdlib>

namespace lc {

int CXTabHeaderModel::Add(const Text& text, std::uint32_t colour, bool isAddTab) {
    CXTabRecord tab;
    tab.text = isAddTab ? Text(u"+") : text;
    tab.colour = colour;
    int index = Count();
    if (isAddTab) {
        addTab = true;
    } else if (addTab && index > 0) {
        // The add tab keeps the last place: with A, B and "+", the new tab gets index 2 and "+"
        // moves to 3.
        index = Count() - 1;
    }
    tabs.insert(tabs.begin() + index, tab);
    last = Count() - 1;
    return index;
}

// With 3 tabs left, first 4, last 5 and current 5 all become 2. An empty strip ends with last -1
// and first and current 0.
void CXTabHeaderModel::ClampRange() {
    const int n = Count();
    if (last > n - 1) last = n - 1;
    if (first > last) first = last < 0 ? 0 : last;
    if (first < 0) first = 0;
    if (current > n - 1) current = n > 0 ? n - 1 : 0;
}

void CXTabHeaderModel::Layout(int clientWidth, int clientHeight) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    ClampRange();
    int total = kTotalExtra;
    for (const auto& tab : tabs) total += tab.width;
    // Three tabs of 100 need 314 pixels: at 313 the buttons appear. Tabs past the area's right
    // edge still get rectangles then.
    if (clientWidth < total) {
        buttonsShown_ = true;
        const int side = clientHeight;
        leftButton_ = Rect{0, 0, side, clientHeight};
        rightButton_ = Rect{clientWidth - side, 0, clientWidth, clientHeight};
        area_ = Rect{side, 0, clientWidth - side, clientHeight};
    } else {
        buttonsShown_ = false;
        leftButton_ = rightButton_ = Rect{};
        area_ = Rect{0, 0, clientWidth, clientHeight};
        first = 0;
        last = Count() - 1;
    }
    int x = area_.left + (first == 0 ? kLeadIn : 0);
    for (int i = 0; i < Count(); ++i) {
        CXTabRecord& tab = tabs[size_t(i)];
        if (i < first || i > last) {
            tab.rect = Rect{};
            continue;
        }
        tab.rect = Rect{x, area_.top, x + tab.width, area_.bottom};
        x += tab.width;
    }
}

int CXTabHeaderModel::HitTest(int x) const {
    // Shifts the mouse instead of the tabs: with two unscrolled tabs of 100, x = 60 hits tab 0,
    // 110 is a border and hits none, 111 hits tab 1.
    if (first == 0) x -= kLeadIn;
    int left = area_.left;
    for (int i = first; i <= last && i < Count(); ++i) {
        const int right = left + tabs[size_t(i)].width;
        if (x > left && x < right) return i;
        left = right;
    }
    return -1;
}

bool CXTabHeaderModel::ScrollLeft() {
    if (first <= 0) return false;
    --first;
    Relayout();
    return true;
}

bool CXTabHeaderModel::ScrollRight() {
    if (first >= Count() - 1) return false;
    ++first;
    Relayout();
    return true;
}

bool CXTabHeaderModel::Select(int index) {
    if (index < 0 || index >= Count() || IsAddTab(index)) return false;
    if (index < first) first = index;
    if (index > last) last = index;
    current = index;
    Relayout();
    // A tab hidden under the right scroll button is brought in by scrolling.
    while (buttonsShown_ && first < index && tabs[size_t(index)].rect.right > area_.right) {
        ++first;
        Relayout();
    }
    return true;
}

Rect CXTabHeaderModel::EditRect(int index) const {
    if (index < 0 || index >= Count()) return Rect{};
    Rect r = tabs[size_t(index)].rect;
    // The 3 pixels added here are taken off again below, so the editor ends at the button's left
    // edge.
    if (buttonsShown_ && r.right > rightButton_.left + 3) r.right = rightButton_.left + 3;
    r.left += 3;
    r.right -= 3;
    r.top += 4;
    r.bottom -= 4;
    return r;
}

int CXTabHeaderModel::DragSwapTarget(int x, int dragged, int stepX) const {
    if (std::abs(x - stepX) < kDragStep) return -1;
    const int hit = HitTest(x);
    if (hit < 0 || hit == dragged || IsAddTab(hit) || IsAddTab(dragged)) return -1;
    return hit;
}

int TabBandShade(int band) {
    const int i = 2 * band;
    // The division cuts toward zero: band 2 gives -16 / 6 = -2.
    return i < 16 ? -(i * i) / 6 : i * (i - 16) / 6;
}

}  // namespace lc
