/*
 * Forwards the text to an error box with Ok, dropping the result.
 */
#include "uikit/message_box_shim.h"

#include "uikit/message_box.h"

namespace lc {

void ShowError(const Text& text) { CXMessageBox::Show(text, kBoxOk, kIconError); }

}  // namespace lc
