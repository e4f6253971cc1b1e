// The panel from the keyboard and for screen readers: its menu opened at the caption, moving and
// sizing it with the arrow keys, and the named grouping a reader finds around its tree.
#include "uikit/kit.h"
#include "uikit/menu.h"
#include "uikit/win_rect.h"
#include "win/message_loop.h"
#include "workspace/group_wnd.h"

namespace lc {
namespace {

constexpr const char16_t* kMoveHint = u"Arrow keys move the window, Enter keeps it, Escape puts it back";
constexpr const char16_t* kSizeHint = u"Arrow keys size the window, Enter keeps it, Escape puts it back";

bool IsKeyMessage(UINT msg) {
    return msg >= WM_KEYFIRST && msg <= WM_KEYLAST;
}

bool IsButtonDown(UINT msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_NCLBUTTONDOWN ||
           msg == WM_NCRBUTTONDOWN;
}

}  // namespace

void CXGroupWnd::ShowPanelMenuFromKey() {
    const RECT caption = CaptionRect();
    POINT at{caption.left, caption.bottom};
    ClientToScreen(hwnd(), &at);
    CXMenuAnchor anchor(at);
    ShowPanelMenu();
}

void CXGroupWnd::PlaceByKeyboard(bool size) {
    if (!page_ || !hwnd() || !editMode_ || keyPlacing_ || dragState() == 1) return;
    CXKeyPlacement place;
    place.Begin(ToRect(page_->PanelRect(*this)), size, grid(), minWidth(), minHeight());
    keyPlacing_ = true;
    Raise();
    SetFocus(hwnd());
    SetCursor(CursorForZone(size ? DZ_BOTTOM_RIGHT : DZ_MOVE));
    ShowStatusText(size ? kSizeHint : kMoveHint);
    const HWND self = hwnd();
    bool keep = true;
    MSG msg;
    for (;;) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN) {
            int dx = 0, dy = 0;
            switch (msg.wParam) {
                case VK_LEFT: dx = -1; break;
                case VK_RIGHT: dx = 1; break;
                case VK_UP: dy = -1; break;
                case VK_DOWN: dy = 1; break;
                case VK_RETURN: break;
                case VK_ESCAPE: keep = false; break;
                default: continue;
            }
            if (dx == 0 && dy == 0) break;
            const Rect& to = place.Step(dx, dy);
            MoveWindow(self, to.left, to.top, to.Width(), to.Height(), TRUE);
            if (dragListener()) dragListener()->OnDragStep(*this);
            continue;
        }
        // Other keys do nothing meanwhile; a click ends it as Enter does.
        if (IsKeyMessage(msg.message)) continue;
        if (IsButtonDown(msg.message)) break;
        const std::shared_ptr<bool> alive = alive_;
        DispatchThreadMessage(msg);
        if (!*alive) return;
        if (GetFocus() != self) break;  // another window took the keyboard
    }
    keyPlacing_ = false;
    ShowStatusText(Text());
    ResetCursor();
    if (!keep) {
        const Rect& back = place.start();
        MoveWindow(self, back.left, back.top, back.Width(), back.Height(), TRUE);
        if (dragListener()) dragListener()->OnDragStep(*this);
    } else if (place.Changed()) {
        // Stored as a drag of the mouse is: one step to undo.
        const Rect& start = place.start();
        page_->OnPanelDragEnd(*this, RECT{start.left, start.top, start.right, start.bottom}, -1, false);
        if (dragListener()) dragListener()->OnDragEnded(*this);
    }
    Activate();
}

// ---- for screen readers

int CXGroupWnd::AccChildCount() {
    return hwnd() ? int(ShownChildWindows(hwnd()).size()) : 0;
}

HWND CXGroupWnd::AccChildWindow(int child) {
    return ShownChildWindow(hwnd(), child);
}

bool CXGroupWnd::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd() || child != kAccSelf) return false;
    out.role = ROLE_SYSTEM_GROUPING;
    out.name = panel_->name;
    out.description = u"Window";
    out.screen = ScreenRect(hwnd());
    return true;
}

}  // namespace lc
