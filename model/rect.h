// Points, and the tests on rectangles that hit testing and the rubber band need. Rectangles are
// the program's one Rect (left, top, right, bottom); a point is inside when left <= x < right and
// top <= y < bottom.
#pragma once

#include "model/archive.h"

namespace lc {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

inline bool IsEmptyRect(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline bool RectContains(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
inline bool RectsMeet(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace lc
