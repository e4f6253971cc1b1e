/*
 * Lets tests drive real windows and look at the result: it pumps messages until a condition holds,
 * injects mouse and key input, reads pixels from a memory bitmap and finds windows by title.
 * Waiting, timers and window search all work on the calling thread, so a test uses them on the
 * thread that owns its windows. A timer's action runs from whatever message loop is active, which
 * lets a test answer a modal dialog that blocks its own code. The running timers share one map
 * from timer id to action.
 */
#include "tests/win/support/win_test.h"

#include <map>
#include <vector>

#include "util/file.h"
#include "win/message_loop.h"
#include "win/wtext.h"

namespace lc::test {

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs) return done();
        // Waits only for the time left: with 5000 allowed and 1200 spent, at most 3800 ms. Only a
        // message ends the wait early, so a condition that another thread makes true without
        // posting one is noticed at the next message or at the timeout, where done() is asked once
        // more.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - spent, QS_ALLINPUT);
        PumpWaitingMessages();
    }
    return true;
}

void SendMouse(DWORD flags, POINT screen) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_MOVE) {
        in.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
        // Absolute coordinates run from 0 to 65535 across the primary screen. At a width of 1920,
        // x = 1919 gives 65535 and x = 960 gives 32784.
        in.mi.dx = screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    SendInput(1, &in, sizeof in);
}

void SendKey(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

Canvas::Canvas(int width, int height, COLORREF fill) : dib_(CreateDibSection(width, height)) {
    dc_.SelectBitmap(dib_.bitmap.borrow());
    FillSolid(dc_.dc(), RECT{0, 0, width, height}, fill);
}

COLORREF Canvas::At(int x, int y) const {
    // GDI may hold drawing calls back in a batch, and the bits are read directly, so the batch
    // must be flushed first.
    GdiFlush();
    // A point outside the bitmap gives CLR_INVALID, which no RGB colour equals, so Count may be
    // given an area that reaches past the edge.
    if (!dib_.bits || x < 0 || y < 0 || x >= dib_.width || y >= dib_.height) return CLR_INVALID;
    return ColorOfPixel(dib_.bits[size_t(y) * size_t(dib_.width) + size_t(x)] & 0xFFFFFF);
}

int Canvas::Count(const RECT& area, COLORREF colour) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour;
    }
    return n;
}

TempFolder::TempFolder() {
    wchar_t base[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, base);
    // The counter tells apart several folders made by one process.
    static int counter = 0;
    wchar_t name[64];
    wsprintfW(name, L"lc-wintest-%lu-%d\\", GetCurrentProcessId(), ++counter);
    path_ = FromW(base, n) + FromW(name);
    CreateDirectoryW(W(path_), nullptr);
}

TempFolder::~TempFolder() {
    // Subfolders too (a program's Backup folder, a test's favourites): a folder left behind would
    // meet a later run whose process id comes round again.
    std::vector<Text> folders{path_};
    std::vector<FolderEntry> entries;
    // Indexed because the loop appends to the vector it walks, which would invalidate iterators.
    // Parents come before their children, so the reverse pass below empties the deepest folders
    // first.
    for (size_t i = 0; i < folders.size(); ++i) {
        if (!ListFolder(folders[i], entries)) continue;
        for (const FolderEntry& e : entries) {
            // A linked folder is not entered, so files at the link's target stay.
            if (e.isFolder && !e.isLink)
                folders.push_back(folders[i] + e.name + u"\\");
            else
                DeleteOneFile(folders[i] + e.name);
        }
    }
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) RemoveEmptyFolder(*it);
}

namespace {

// A timer callback gets only the id, so this map leads from it to the action. The pointers refer
// to members of living ThreadTimer objects and own nothing.
std::map<UINT_PTR, std::function<bool()>*>& Timers() {
    static std::map<UINT_PTR, std::function<bool()>*> timers;
    return timers;
}

}  // namespace

ThreadTimer::ThreadTimer(UINT periodMs, std::function<bool()> action) : action_(std::move(action)) {
    // Without a window, SetTimer ignores the id passed in and returns a new one.
    id_ = SetTimer(nullptr, 0, periodMs, &ThreadTimer::Tick);
    Timers()[id_] = &action_;
}

ThreadTimer::~ThreadTimer() {
    KillTimer(nullptr, id_);
    Timers().erase(id_);
}

void CALLBACK ThreadTimer::Tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto found = Timers().find(id);
    // KillTimer does not remove a WM_TIMER already in the queue, so a tick can still arrive for a
    // timer that has ended.
    if (found == Timers().end()) return;
    std::function<bool()>* action = found->second;
    if ((*action)()) {
        KillTimer(nullptr, id);
        Timers().erase(id);
    }
}

std::string ReadBytes(const Text& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

bool WriteBytes(const Text& path, const std::string& bytes) {
    return WriteFileAtomic(path, bytes);
}

namespace {

BOOL CALLBACK CollectStatic(HWND child, LPARAM out) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Static") == 0) {
        Text& texts = *reinterpret_cast<Text*>(out);
        const Text text = GetWindowTextOf(child);
        // Texts "A", "" and "B" give "A", a new line and "B": empty labels, such as an icon's, add
        // no blank line.
        if (!text.empty()) texts += (texts.empty() ? u"" : u"\n") + text;
    }
    return TRUE;
}

struct FindArgs {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM args) {
    auto* find = reinterpret_cast<FindArgs*>(args);
    if (IsWindowVisible(window) && GetWindowTextOf(window) == FromW(find->title)) {
        find->found = window;
        // FALSE ends the enumeration, so the first match is the one returned.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

Text StaticTexts(HWND window) {
    Text texts;
    EnumChildWindows(window, &CollectStatic, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

HWND FindThreadWindow(const wchar_t* title) {
    FindArgs args{title, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &MatchTitle, reinterpret_cast<LPARAM>(&args));
    return args.found;
}

}  // namespace lc::test
