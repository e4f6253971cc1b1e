// Runs inside Wine next to the program under test and answers questions about its windows:
//   wait-window TITLE SECONDS   waits for a visible top-level window with that title, prints its handle
//   wait-gone TITLE SECONDS     waits until no window with that title exists
//   info TITLE                  prints "x y width height maximized minimized visible"
//   close TITLE                 posts WM_CLOSE to the window
//   wait-idle TITLE SECONDS     waits until the window's program has handled all its input and paints
//   answers TITLE MS            whether the window's program answers a message within MS milliseconds
//   memory TITLE                prints the private bytes of the window's process
//   list                        prints every visible top-level window: "handle class|title"
//   texts TITLE                 prints the text of each visible child window, one a line
//   resolve-link PATH           prints the target path of a shell shortcut (.lnk)
//   center TITLE TEXT           prints the screen point "x y" in the middle of the visible child
//                               window with that text (a button, say), for a real click there
//   control TITLE ID [TEXT]     prints "x y width height" of the window's visible control with that id
//                               (and that text, where several share the id)
//   text TITLE ID               prints the text of the window's visible control with that id
//   list-all                    the same as list with the hidden ones
//   save TITLE                  asks the window whether the session may end, which makes the
//                               organizer save everything and go on running
//   count-windows TITLE         prints how many windows the window's thread holds, children included
//   step-page TITLE BACK        presses Ctrl+Tab (Ctrl+Shift+Tab with BACK 1) in the window and prints
//                               the milliseconds until another page window shows, painted, the
//                               program answering again
//   drag-source PATH X Y        shows the window "lc drag source" at X, Y; a press on it drags the file
//                               as the shell offers it; prints the drop's effect
// Exit status 0 on success, 1 when the window is not found in time, 2 on wrong usage.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Reads a window's title without sending it a message: a window whose thread is busy (starting up,
// inside a modal loop) would otherwise hold the driver.
void TitleOf(HWND hwnd, wchar_t* text, int size) {
    if (InternalGetWindowText(hwnd, text, size) <= 0) text[0] = 0;
}

struct Search {
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK FindVisible(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    wchar_t text[512];
    TitleOf(hwnd, text, 512);
    if (IsWindowVisible(hwnd) && wcscmp(text, s->title) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindAny(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    wchar_t text[512];
    TitleOf(hwnd, text, 512);
    if (wcscmp(text, s->title) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindTop(const wchar_t* title, bool visibleOnly = true) {
    Search s{title, nullptr};
    EnumWindows(visibleOnly ? FindVisible : FindAny, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

BOOL CALLBACK ListOne(HWND hwnd, LPARAM all) {
    if (!all && !IsWindowVisible(hwnd)) return TRUE;
    wchar_t text[512], cls[256];
    TitleOf(hwnd, text, 512);
    GetClassNameW(hwnd, cls, 256);
    std::printf("%lu %ls|%ls\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)), cls, text);
    return TRUE;
}

// Prints a line in UTF-8, whatever characters it holds.
void PrintLine(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), n, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, std::strlen(bytes.c_str()), stdout);
    std::fputc('\n', stdout);
}

struct ChildSearch {
    const wchar_t* text;  // null: print them all
    HWND found;
};

BOOL CALLBACK VisitChild(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<ChildSearch*>(lp);
    if (!IsWindowVisible(hwnd)) return TRUE;
    // A control's current text only comes from asking it (GetWindowText gives other processes the
    // text it was created with); a program that does not answer within the time gives none.
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) length = 0;
    std::wstring buffer(size_t(length) + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                             SMTO_ABORTIFHUNG, 5000, &got))
        buffer[0] = 0;
    const wchar_t* text = buffer.c_str();
    if (!s->text) {
        if (text[0]) PrintLine(text);
        return TRUE;
    }
    if (wcscmp(text, s->text) == 0) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// EnumChildWindows walks all descendants itself: count them once.
BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

BOOL CALLBACK CountTop(HWND hwnd, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    EnumChildWindows(hwnd, CountChild, lp);
    return TRUE;
}

BOOL CALLBACK FindUnpainted(HWND hwnd, LPARAM lp) {
    if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lp) = true;
        return FALSE;
    }
    return TRUE;
}

bool Painted(HWND top) {
    bool unpainted = GetUpdateRect(top, nullptr, FALSE) != 0;
    if (!unpainted) EnumChildWindows(top, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

// The visible children of the workspace area that are neither its bars, tabs nor toolbar: the page.
HWND ShownPage(HWND area) {
    for (HWND c = GetWindow(area, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || !GetWindow(c, GW_CHILD)) continue;
        RECT r;
        GetWindowRect(c, &r);
        // The page is the one large child; the header parts are short.
        if (r.bottom - r.top > 100 && r.right - r.left > 100) return c;
    }
    return nullptr;
}

void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

int StepPage(HWND top, bool back) {
    const HWND area = GetDlgItem(top, 1003);
    if (!area) return 1;
    SetForegroundWindow(top);
    const HWND before = ShownPage(area);
    const DWORD start = GetTickCount();
    Key(VK_CONTROL, false);
    if (back) Key(VK_SHIFT, false);
    Key(VK_TAB, false);
    Key(VK_TAB, true);
    if (back) Key(VK_SHIFT, true);
    Key(VK_CONTROL, true);
    while (int(GetTickCount() - start) < 30000) {
        const HWND now = ShownPage(area);
        DWORD_PTR answer = 0;
        if (now && now != before && SendMessageTimeoutW(top, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer) &&
            Painted(top)) {
            std::printf("%lu\n", static_cast<unsigned long>(GetTickCount() - start));
            return 0;
        }
        Sleep(1);
    }
    return 1;
}

bool WaitFor(const wchar_t* title, double seconds, bool present) {
    const DWORD deadline = GetTickCount() + DWORD(seconds * 1000);
    while (true) {
        const HWND h = FindTop(title, present);
        if (present && h) {
            std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(h)));
            return true;
        }
        if (!present && !h) return true;
        if (int(GetTickCount() - deadline) > 0) return false;
        Sleep(50);
    }
}

struct ControlSearch {
    int id;
    const wchar_t* text;  // nullptr: any
    HWND found;
};

BOOL CALLBACK FindControl(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<ControlSearch*>(lp);
    if (GetDlgCtrlID(hwnd) != s->id || !IsWindowVisible(hwnd)) return TRUE;
    if (s->text) {
        wchar_t text[512];
        TitleOf(hwnd, text, 512);
        if (wcscmp(text, s->text) != 0) return TRUE;
    }
    s->found = hwnd;
    return FALSE;
}

}  // namespace

int DragSource(const wchar_t* path, int x, int y);

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring cmd = argv[1];
    if (cmd == L"drag-source") return argc < 5 ? 2 : DragSource(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
    if (cmd == L"list" || cmd == L"list-all") {
        EnumWindows(ListOne, cmd == L"list-all");
        return 0;
    }
    if (argc < 3) return 2;
    if (cmd == L"resolve-link") {
        CoInitialize(nullptr);
        IShellLinkW* link = nullptr;
        IPersistFile* file = nullptr;
        wchar_t target[MAX_PATH] = L"";
        bool ok = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                             reinterpret_cast<void**>(&link))) &&
                  SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                  SUCCEEDED(file->Load(argv[2], STGM_READ)) &&
                  SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0));
        if (file) file->Release();
        if (link) link->Release();
        if (ok) std::printf("%ls\n", target);
        return ok ? 0 : 1;
    }
    const wchar_t* title = argv[2];
    if (cmd == L"wait-window" || cmd == L"wait-gone") {
        const double seconds = argc > 3 ? _wtof(argv[3]) : 20;
        return WaitFor(title, seconds, cmd == L"wait-window") ? 0 : 1;
    }
    const HWND h = FindTop(title, false);
    if (!h) return 1;
    if (cmd == L"info") {
        RECT r;
        GetWindowRect(h, &r);
        std::printf("%ld %ld %ld %ld %d %d %d\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                    IsZoomed(h) ? 1 : 0, IsIconic(h) ? 1 : 0, IsWindowVisible(h) ? 1 : 0);
        return 0;
    }
    if ((cmd == L"control" || cmd == L"text") && argc > 3) {
        ControlSearch s{_wtoi(argv[3]), argc > 4 ? argv[4] : nullptr, nullptr};
        EnumChildWindows(h, FindControl, reinterpret_cast<LPARAM>(&s));
        if (!s.found) return 1;
        if (cmd == L"text") {
            wchar_t text[4096];
            TitleOf(s.found, text, 4096);
            std::printf("%ls\n", text);
            return 0;
        }
        RECT r;
        GetWindowRect(s.found, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (cmd == L"memory") {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
        if (!process) return 1;
        PROCESS_MEMORY_COUNTERS_EX counters{};
        counters.cb = sizeof counters;
        const BOOL ok =
            GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
        CloseHandle(process);
        if (!ok) return 1;
        // Wine leaves PrivateUsage at 0 for another process; the commit charge is the same figure.
        const SIZE_T bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
        std::printf("%lu\n", static_cast<unsigned long>(bytes));
        return 0;
    }
    if (cmd == L"close") return PostMessageW(h, WM_CLOSE, 0, 0) ? 0 : 1;
    if (cmd == L"save") {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(h, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 30000, &answer) ? 0 : 1;
    }
    if (cmd == L"count-windows") {
        int count = 0;
        EnumThreadWindows(GetWindowThreadProcessId(h, nullptr), CountTop, reinterpret_cast<LPARAM>(&count));
        std::printf("%d\n", count);
        return 0;
    }
    if (cmd == L"answers" && argc > 3) {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_NORMAL, UINT(_wtoi(argv[3])), &answer) ? 0 : 1;
    }
    if (cmd == L"step-page") return StepPage(h, argc > 3 && _wtoi(argv[3]) != 0);
    if (cmd == L"texts") {
        ChildSearch s{nullptr, nullptr};
        EnumChildWindows(h, VisitChild, reinterpret_cast<LPARAM>(&s));
        return 0;
    }
    if (cmd == L"center" && argc > 3) {
        ChildSearch s{argv[3], nullptr};
        EnumChildWindows(h, VisitChild, reinterpret_cast<LPARAM>(&s));
        if (!s.found) return 1;
        RECT r;
        GetWindowRect(s.found, &r);
        std::printf("%ld %ld\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return 0;
    }
    if (cmd == L"wait-idle") {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
        if (!process) return 1;
        const DWORD seconds = argc > 3 ? DWORD(_wtoi(argv[3])) : 30;
        const DWORD waited = WaitForInputIdle(process, seconds * 1000);
        CloseHandle(process);
        // An idle program has emptied its queue, paint requests included; make sure with one
        // message that must pass through that queue.
        DWORD_PTR answer = 0;
        return waited == 0 && SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_NORMAL, seconds * 1000, &answer) ? 0 : 1;
    }
    return 2;
}
