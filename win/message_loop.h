// The pieces every message loop of the program is built from, so that PreTranslateMessage runs for
// each message whichever loop fetched it (a modal dialog, a drag, a message box).
#pragma once

#include <windows.h>

namespace lc {

// Offers the message to the bound windows from the message's window up through its parents to the
// first top-level window; true when one of them handled it.
bool PreTranslate(MSG& msg);

// PreTranslate, then TranslateMessage and DispatchMessage unless it was handled.
void DispatchThreadMessage(MSG& msg);

// Handles every message waiting in the thread's queue without blocking. False when WM_QUIT was
// among them; it is posted again so that the outermost loop ends too.
bool PumpWaitingMessages();

}  // namespace lc
