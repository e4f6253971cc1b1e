#include "workspace/focus_ring_model.h"

#include <algorithm>
#include <numeric>

namespace lc {

std::vector<int> ReadingOrder(const std::vector<Rect>& panels) {
    std::vector<int> order(panels.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Rect& ra = panels[size_t(a)];
        const Rect& rb = panels[size_t(b)];
        return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
    });
    return order;
}

int NextFocusStop(int current, int count, bool forward) {
    if (count <= 0) return -1;
    if (current < 0 || current >= count) return forward ? 0 : count - 1;
    return forward ? (current + 1) % count : (current + count - 1) % count;
}

}  // namespace lc
