#include "uikit/message_box_shim.h"

#include "win/wtext.h"

namespace lc {

void ShowError(const Text& text) {
    MessageBoxW(GetActiveWindow(), W(text), L"Error", MB_OK | MB_ICONERROR);
}

}  // namespace lc
