// A plain top-level window of ours for the kit's Windows tests: it hands the controls their
// notifications (as every window of the program does) and records the commands it receives.
// It paints with the current kit, the one of the test program (tests/win/support/win_main.cpp).
#pragma once

#include <windows.h>

#include <vector>

#include "uikit/kit.h"
#include "uikit/look.h"
#include "win/window.h"

namespace lc::test {

class KitHost : public Window {
public:
    struct Command {
        WORD id;
        WORD code;
        LPARAM lp;
    };

    bool Open(int width = 640, int height = 480) {
        SetUpSharedLook();
        if (!Create(kDefaultClass, 0, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                    RECT{40, 40, 40 + width, 40 + height}, nullptr, 0, L"kit host")) {
            return false;
        }
        UpdateWindow(hwnd());
        return true;
    }

    std::vector<Command> commands;
    int CountCommands(WORD id, WORD code) const {
        int n = 0;
        for (const Command& c : commands) n += c.id == id && c.code == code ? 1 : 0;
        return n;
    }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_COMMAND: commands.push_back(Command{LOWORD(wp), HIWORD(wp), lp}); return 0;
            case WM_ERASEBKGND: {
                RECT r = ClientRect();
                FillRect(reinterpret_cast<HDC>(wp), &r, Kit().colors().dialogBrush());
                return 1;
            }
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORSTATIC:
                SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
                return LRESULT(Kit().colors().dialogBrush());
        }
        return Window::OnMessage(msg, wp, lp);
    }
};

// One host for a whole test program: under Wine without a window manager, hiding or destroying
// a visible top-level window waits two seconds for a manager that never answers.
inline KitHost& Host() {
    static KitHost* host = [] {
        auto* h = new KitHost;
        h->Open();
        return h;
    }();
    host->commands.clear();
    return *host;
}

// Moves the mouse pointer to a point of a window's client area.
inline void PointerTo(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    SetCursorPos(p.x, p.y);
}

}  // namespace lc::test
