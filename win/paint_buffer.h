// Flicker-free painting: draw into dc() in the target's own coordinates; when the buffer goes out
// of scope the rectangle is copied to the target in one step.
//
//   case WM_PAINT:
//       PaintClientBuffered(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
//       return 0;
//
// Every window shares one off-screen bitmap that grows to the largest size asked for and is kept
// for the program's life. A buffer opened while another is open (painting inside painting) gets a
// bitmap of its own. When no bitmap can be had, dc() is the target itself: painting still happens,
// only not off-screen.
#pragma once

#include <windows.h>

#include "win/gdi.h"

namespace lc {

class PaintBuffer {
public:
    PaintBuffer(HDC target, const RECT& rect);
    ~PaintBuffer();
    PaintBuffer(const PaintBuffer&) = delete;
    PaintBuffer& operator=(const PaintBuffer&) = delete;

    HDC dc() const { return memory_ ? memory_ : target_; }
    bool offScreen() const { return memory_ != nullptr; }

private:
    HDC target_;
    RECT rect_;
    HDC memory_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    DibSection own_;  // used only when the shared bitmap is taken
    bool usesShared_ = false;
};

// Answers WM_PAINT for a window that paints its whole client area: `paint(dc, client)` draws into
// the off-screen buffer, which is then copied to the window.
template <class PaintFn>
void PaintClientBuffered(HWND hwnd, PaintFn&& paint) {
    PaintDC target(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    PaintBuffer buffer(target.dc(), client);
    paint(buffer.dc(), client);
}

}  // namespace lc
