// Where and how large the shared tooltip is: the arithmetic behind CXToolTipWnd, free of windows.
#pragma once

#include <vector>

#include "model/rect.h"

namespace lc {

// The monitor the tip is shown on, in screen pixels.
struct TipScreen {
    int left = 0;
    int right = 1280;
    int Width() const { return right - left; }
};

// The tip's rectangle: left and top from `where`, size from the widths of its lines (in the tip
// font) and the line height. A line too wide for the monitor is wrapped and counts as several
// lines; a tip that would reach past the monitor's right edge moves left to end 5 pixels inside.
Rect SizeTip(const Rect& where, const std::vector<int>& lineWidths, int lineHeight, const TipScreen& screen);

}  // namespace lc
