// The keyboard's way round the main window: F6 and Shift+F6 take the focus from one part to the
// next (focus_ring_model.h gives the order), and the menu keys on the page's background open the
// page menu there.
#pragma once

#include <windows.h>

#include "workspace/page_array.h"

namespace lc {

// Moves the focus to the next (or previous) part; the status bar is a stop when there is one.
void CycleFocus(CXPageArrayCtrl& pages, HWND statusBar, bool forward);
// Where the keyboard starts: the first panel of the shown page in reading order, else the page.
void FocusWorkspace(CXPageArrayCtrl& pages);

// While the page collection itself has the focus (after a press on the page's background): the
// page menu, at the page's top left corner. False when the focus is elsewhere.
bool ShowBackgroundMenu(CXPageArrayCtrl& pages);

}  // namespace lc
