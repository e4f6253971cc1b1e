// Error messages until the kit's own message box takes over: the same call, the system's box.
#pragma once

#include "util/text.h"

namespace lc {

// An error box (error icon, title "Error", one Ok button) owned by the active window.
void ShowError(const Text& text);

}  // namespace lc
