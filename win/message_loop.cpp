/*
 * Gives window objects a first look at queued messages before the system translates and dispatches
 * them.
 */
#include "win/message_loop.h"

#include "win/window.h"

namespace lc {

bool PreTranslate(MSG& msg) {
    for (HWND hwnd = msg.hwnd; hwnd;) {
        if (Window* window = Window::FromHandle(hwnd)) {
            // A handler may destroy windows, which is why the handle is tested again below before
            // its parent is asked for.
            if (window->PreTranslateMessage(msg)) return true;
        }
        // Owned pop-ups are their own top: their owner does not filter their messages.
        if (!IsWindow(hwnd) || !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) break;
        hwnd = GetParent(hwnd);
    }
    return false;
}

void DispatchThreadMessage(MSG& msg) {
    if (PreTranslate(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool PumpWaitingMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PM_REMOVE took the quit message out, so it is posted anew with its exit code.
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        DispatchThreadMessage(msg);
    }
    return true;
}

}  // namespace lc
