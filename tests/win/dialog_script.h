// Driving modal dialogs from their own message loops: a script of steps run by a timer, and real
// input (mouse clicks through SendInput, characters posted to the focused edit). Used by the tests
// of the property dialogs and the colour dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/win/support/win_test.h"
#include "util/text.h"
#include "win/wtext.h"

namespace lc::test {

// Runs the steps in turn, one try per tick, inside whatever loop is running. A step returns true
// when it is done, false to be tried again. A step only posts input and looks at windows: it never
// runs a modal loop itself. Once the deadline has passed every tick cancels the active window, so
// a stuck test ends and says which step it reached.
class Script {
public:
    using Step = std::function<bool()>;
    explicit Script(std::vector<Step> steps, DWORD deadlineMs = 10000)
        : steps_(std::move(steps)),
          start_(GetTickCount()),
          deadline_(deadlineMs),
          timer_(30, [this] { return Tick(); }) {}
    bool done() const { return next_ == steps_.size(); }
    size_t reached() const { return next_; }
    bool timedOut() const { return timedOut_; }

private:
    bool Tick() {
        if (busy_) return false;
        if (done()) return true;
        if (GetTickCount() - start_ > deadline_) {
            timedOut_ = true;
            if (const HWND active = GetActiveWindow()) PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
            return false;
        }
        busy_ = true;
        if (steps_[next_]()) ++next_;
        busy_ = false;
        return false;
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    DWORD start_;
    DWORD deadline_;
    bool timedOut_ = false;
    bool busy_ = false;
    ThreadTimer timer_;
};

inline void MouseButton(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(INPUT));
}

// A left click at a point of the window's client area.
inline void ClickAt(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    SetCursorPos(p.x, p.y);
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
}

inline void DoubleClickAt(HWND window, int x, int y) {
    ClickAt(window, x, y);
    ClickAt(window, x, y);
}

// A click in the middle of a dialog's control. Two clicks on the same control in quick succession
// land a few pixels apart, so that they stay two clicks and never make a double click.
inline void ClickControl(HWND dialog, int id) {
    static HWND lastControl = nullptr;
    static bool shifted = false;
    const HWND control = GetDlgItem(dialog, id);
    RECT r{};
    GetClientRect(control, &r);
    shifted = control == lastControl && !shifted;
    lastControl = control;
    const int shift = shifted ? GetSystemMetrics(SM_CXDOUBLECLK) + 1 : 0;
    ClickAt(control, r.right / 2 + shift, r.bottom / 2);
}

// Focuses the edit, selects its text and posts the characters, which replace it.
inline void TypeInto(HWND edit, const Text& text) {
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    if (text.empty()) PostMessageW(edit, WM_CHAR, VK_BACK, 1);
    for (char16_t c : text) PostMessageW(edit, WM_CHAR, WPARAM(c), 1);
}

inline Text TextOf(HWND window) {
    return GetWindowTextOf(window);
}

// The error box of this thread, or null.
inline HWND ErrorBox() {
    return FindThreadWindow(L"Error");
}

// With LC_DIALOG_SHOTS naming a folder, saves what the screen shows of the window there as
// <name>.bmp, for looking at; without it, does nothing.
inline void SaveShot(HWND window, const char* name) {
    char folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("LC_DIALOG_SHOTS", folder, MAX_PATH)) return;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r{};
    GetWindowRect(window, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    DibSection dib = CreateDibSection(w, h);
    if (!dib.bits) return;
    {
        MemoryDC memory;
        memory.SelectBitmap(dib.bitmap.borrow());
        ClientDC screen(nullptr);
        BitBlt(memory.dc(), 0, 0, w, h, screen.dc(), r.left, r.top, SRCCOPY);
    }
    GdiFlush();
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = -h;
    info.biPlanes = 1;
    info.biBitCount = 32;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = DWORD(file.bfOffBits + size_t(w) * h * 4);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&info), sizeof(info));
    bytes.append(reinterpret_cast<const char*>(dib.bits), size_t(w) * h * 4);
    WriteBytes(Widen(folder) + u"\\" + Widen(name) + u".bmp", bytes);
}

}  // namespace lc::test
