#include "model/snap_model.h"

#include <algorithm>

namespace lc {

namespace {

constexpr int kCorner = 10;     // size of the corner squares and width of the edge bands
constexpr int kCaptionTop = 4;  // the caption band leaves the top edge its upper 4 pixels
constexpr int kCaptionBottom = kCaptionBandBottom;

constexpr int kFar = 1 << 28;  // no limit on that side

// How far an edge at v, moving to v + d, must come back to stay within [low, high]; a limit the edge
// lay beyond already is where it was.
int HoldBack(int v, int d, int low, int high) {
    const int to = v + d;
    if (d < 0 && to < std::min(low, v)) return std::min(low, v) - to;
    if (d > 0 && to > std::max(high, v)) return std::max(high, v) - to;
    return 0;
}

}  // namespace

int SnapToGrid(int v, int grid) {
    // With grid 8, 15 gives 8 and -15 gives -8, while everything from -7 to 7 gives 0.
    return grid < 1 ? v : grid * (v / grid);
}

int FrameHitZone(const Rect& c, Point p) {
    const int l = c.left, t = c.top, r = c.right, b = c.bottom;
    // The areas overlap and the first match wins, so the order matters. In a wide window the point
    // 50 right and 6 down from the corner lies in both the caption band and the top edge, and
    // gives DZ_MOVE.
    const struct {
        Rect area;
        int zone;
    } zones[] = {
        {{l, t, l + kCorner, t + kCorner}, DZ_TOP_LEFT},
        {{r - kCorner, t, r, t + kCorner}, DZ_TOP_RIGHT},
        {{r - kCorner, b - kCorner, r, b}, DZ_BOTTOM_RIGHT},
        {{l, b - kCorner, l + kCorner, b}, DZ_BOTTOM_LEFT},
        {{l, t + kCaptionTop, r, t + kCaptionBottom}, DZ_MOVE},
        {{l, t, l + kCorner, b}, DZ_LEFT},
        {{r - kCorner, t, r, b}, DZ_RIGHT},
        {{l, t, r, t + kCorner}, DZ_TOP},
        {{l, b - kCorner, r, b}, DZ_BOTTOM},
    };
    for (const auto& z : zones) {
        if (RectContains(z.area, p)) return z.zone;
    }
    return DZ_INSIDE;
}

unsigned ZoneEdges(int zone) {
    switch (zone) {
        case DZ_MOVE: return EDGE_LEFT | EDGE_TOP | EDGE_RIGHT | EDGE_BOTTOM;
        case DZ_TOP_LEFT: return EDGE_LEFT | EDGE_TOP;
        case DZ_TOP_RIGHT: return EDGE_TOP | EDGE_RIGHT;
        case DZ_BOTTOM_RIGHT: return EDGE_RIGHT | EDGE_BOTTOM;
        case DZ_BOTTOM_LEFT: return EDGE_LEFT | EDGE_BOTTOM;
        case DZ_LEFT: return EDGE_LEFT;
        case DZ_RIGHT: return EDGE_RIGHT;
        case DZ_TOP: return EDGE_TOP;
        case DZ_BOTTOM: return EDGE_BOTTOM;
        default: return 0;
    }
}

Rect CXSnapModel::SnapRect(const Rect& r) const {
    // Each edge snaps by itself, so the size can change: with grid 8, a span from 7 to 17 becomes
    // 0 to 16.
    return Rect{Snap(r.left), Snap(r.top), Snap(r.right), Snap(r.bottom)};
}

void CXSnapModel::BeginDrag(int zone, Point p) {
    lastX = Snap(p.x);
    lastY = Snap(p.y);
    dragZone = zone;
    dragState = 1;
}

CXSnapModel::Step CXSnapModel::DragStep(Point p, const Rect& window) {
    Step step;
    if (dragZone == DZ_NONE) return step;
    const unsigned edges = ZoneEdges(dragZone);
    if (edges == 0) {
        step.kind = STEP_CUSTOM;
        step.dx = p.x - lastX;
        step.dy = p.y - lastY;
        return step;
    }
    p.x = Snap(p.x);
    p.y = Snap(p.y);
    const int dx = p.x - lastX, dy = p.y - lastY;
    Rect r = window;
    if (edges & EDGE_LEFT) r.left += dx;
    if (edges & EDGE_RIGHT) r.right += dx;
    if (edges & EDGE_TOP) r.top += dy;
    if (edges & EDGE_BOTTOM) r.bottom += dy;
    // Below the minimum the edge stays, and the pointer must travel back before it follows again.
    // Moving (both edges) keeps the size, so only a resize is held.
    const unsigned horizontal = edges & (EDGE_LEFT | EDGE_RIGHT);
    const unsigned vertical = edges & (EDGE_TOP | EDGE_BOTTOM);
    if (minWidth >= 0 && r.Width() < minWidth) {
        const int d = minWidth - r.Width();
        if (horizontal == EDGE_RIGHT) r.right += d, p.x += d;
        if (horizontal == EDGE_LEFT) r.left -= d, p.x -= d;
    }
    if (minHeight >= 0 && r.Height() < minHeight) {
        const int d = minHeight - r.Height();
        if (vertical == EDGE_BOTTOM) r.bottom += d, p.y += d;
        if (vertical == EDGE_TOP) r.top -= d, p.y -= d;
    }
    // The caption stays where it can be grabbed; as with the minimum, the pointer travels back first.
    if (!IsEmptyRect(keepArea)) {
        int hx = 0, hy = 0;
        if (edges & EDGE_TOP)
            hy = HoldBack(window.top, r.top - window.top, keepArea.top, keepArea.bottom - kCaptionBottom);
        const int dl = r.left - window.left, dr = r.right - window.right;
        if ((edges & EDGE_LEFT) && dl > 0) hx = HoldBack(window.left, dl, -kFar, keepArea.right - keepWidth);
        if ((edges & EDGE_RIGHT) && dr < 0) hx = HoldBack(window.right, dr, keepArea.left + keepWidth, kFar);
        if (edges & EDGE_LEFT) r.left += hx;
        if (edges & EDGE_RIGHT) r.right += hx;
        if (edges & EDGE_TOP) r.top += hy;
        if (vertical == (EDGE_TOP | EDGE_BOTTOM)) r.bottom += hy;
        p.x += hx;
        p.y += hy;
    }
    lastX = p.x;
    lastY = p.y;
    step.kind = STEP_MOVED;
    step.rect = r;
    return step;
}

bool CXSnapModel::EndDrag() {
    const bool was = dragState == 1;
    dragState = -1;
    return was;
}

}  // namespace lc
