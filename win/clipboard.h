// Text onto the system clipboard.
#pragma once

#include <windows.h>

#include "util/text.h"

namespace lc {

// Replaces what the clipboard holds by the text (CF_UNICODETEXT); false when it cannot be opened.
bool CopyTextToClipboard(HWND owner, const Text& text);

}  // namespace lc
