/*
 * Adds up the line widths and heights into the tip's size and then shifts it left when it crosses
 * the right edge.
 */
#include "uikit/tooltip_model.h"

namespace lc {

Rect SizeTip(const Rect& where, const std::vector<int>& lineWidths, int lineHeight, const TipScreen& screen) {
    const int w = screen.Width() > 0 ? screen.Width() : 1;
    int widest = 0;
    int height = 0;
    for (int cx : lineWidths) {
        if (cx > widest) widest = cx + 4;
        if (w < widest + 100) {
            widest = w - 100;
            height += (cx / w + 1) * lineHeight;
        } else {
            height += lineHeight;
        }
    }
    Rect r{where.left, where.top, where.left + widest, where.top + height + 4};
    if (r.right > screen.right) {
        // With a screen edge of 1280, a tip from 1200 to 1300 shifts by 25 to 1175 to 1275.
        const int shift = r.right - (screen.right - 5);
        r.left -= shift;
        r.right -= shift;
    }
    return r;
}

}  // namespace lc
