// The order F6 and Shift+F6 take the keyboard focus in: the tab strip, the toolbar, the panels of
// the page in reading order (top to bottom, then left to right) and the status bar, round again.
#pragma once

#include <vector>

#include "model/rect.h"

namespace lc {

// The panels' indexes in reading order: by their top edge, then by their left edge; panels at the
// same place keep their order.
std::vector<int> ReadingOrder(const std::vector<Rect>& panels);

// The stop after (or before) `current` among `count` stops, round again; from none of them
// (current -1) forward to the first, backward to the last. -1 without stops.
int NextFocusStop(int current, int count, bool forward);

}  // namespace lc
