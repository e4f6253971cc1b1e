// Helpers shared by the Windows tests: waiting for a condition while messages flow, memory
// canvases to probe pixels in, temporary folders, and timers that act inside modal loops.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "util/text.h"
#include "win/gdi.h"

namespace lc::test {

// Handles the thread's messages (through the program's own pre-translation) until `done` holds or
// `timeoutMs` has passed; true when it held.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// A memory device over a 32-bit bitmap, filled with one colour at the start.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill);
    HDC dc() const { return dc_.dc(); }
    int width() const { return dib_.width; }
    int height() const { return dib_.height; }
    COLORREF At(int x, int y) const;
    // How many pixels of the rectangle have exactly this colour.
    int Count(const RECT& area, COLORREF colour) const;

private:
    DibSection dib_;
    MemoryDC dc_;
};

// A new empty folder under the temporary folder (ending with a backslash), removed with its files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const Text& path() const { return path_; }
    Text File(const char* name) const { return path_ + Widen(name); }

private:
    Text path_;
};

// Calls `action` every `periodMs` on this thread, inside whatever message loop runs (a modal
// dialog's, a message box's), until it returns true or the timer goes out of scope.
class ThreadTimer {
public:
    ThreadTimer(UINT periodMs, std::function<bool()> action);
    ~ThreadTimer();
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
    UINT_PTR id_;
    std::function<bool()> action_;
};

// Input as the user's hand gives it, through SendInput: a mouse event (with MOUSEEVENTF_MOVE the
// pointer goes to the screen point), a key going down or up.
void SendMouse(DWORD flags, POINT screen = {});
void SendKey(WORD vk, bool up);

std::string ReadBytes(const Text& path);
bool WriteBytes(const Text& path, const std::string& bytes);

// The static texts shown inside a window (labels of a message box, say), joined by new lines.
Text StaticTexts(HWND window);
// The visible top-level windows of this thread with this title.
HWND FindThreadWindow(const wchar_t* title);

}  // namespace lc::test
