#include "uikit/edit.h"

#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "win/wtext.h"

namespace lc {

bool CXEdit::Create(HWND parent, const RECT& rect, int id, DWORD style) {
    if (!CreateControl(L"EDIT", frameStyle_ == kFrameNone ? 0 : WS_EX_CLIENTEDGE, style | WS_CHILD, rect,
                       parent, id)) {
        return false;
    }
    SetWindowFont(hwnd(), StockFont(DEFAULT_GUI_FONT));
    SendMessageW(hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 2));
    ApplyFrameStyle();
    PutPendingText();
    return true;
}

bool CXEdit::Attach(HWND hwnd) {
    if (!Window::Attach(hwnd)) return false;
    ApplyFrameStyle();
    // The pending flag starts out true, so a template's own text is replaced by the member even if
    // SetText was never called.
    PutPendingText();
    return true;
}

void CXEdit::ApplyFrameStyle() {
    // Without a frame style the window's styles stay as they are, including a client edge set
    // earlier.
    if (!hwnd() || frameStyle_ == kFrameNone) return;
    // Our two lines take the place of the two-pixel client edge.
    const LONG style = GetWindowLongW(hwnd(), GWL_STYLE);
    const LONG exStyle = GetWindowLongW(hwnd(), GWL_EXSTYLE);
    const LONG newStyle = style & ~WS_BORDER;
    const LONG newEx = (exStyle | WS_EX_CLIENTEDGE) & ~(WS_EX_STATICEDGE | WS_EX_WINDOWEDGE);
    if (newStyle == style && newEx == exStyle) return;
    SetWindowLongW(hwnd(), GWL_STYLE, newStyle);
    SetWindowLongW(hwnd(), GWL_EXSTYLE, newEx);
    // Windows caches the frame metrics; SWP_FRAMECHANGED makes the new styles count.
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CXEdit::SetFrameStyle(int style) {
    frameStyle_ = style;
    ApplyFrameStyle();
    if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void CXEdit::SetLocked(bool on) {
    locked_ = on;
    if (hwnd()) Invalidate(true);
}

void CXEdit::SetText(const Text& text) {
    text_ = text;
    pending_ = true;
    PutPendingText();
}

void CXEdit::SetText(std::string_view text8) {
    SetText(Widen(text8));
}

void CXEdit::PutPendingText() {
    if (!hwnd() || !pending_) return;
    // An edit sends EN_CHANGE while its text is being set. The flag makes the reflected handler
    // ignore it, so the parent hears only of other changes.
    settingText_ = true;
    SetWindowTextOf(hwnd(), text_);
    settingText_ = false;
    pending_ = false;
}

Text CXEdit::GetText() const {
    // While a text is pending the member is newer than the window, so it wins even if the window
    // exists.
    return hwnd() && !pending_ ? GetWindowTextOf(hwnd()) : text_;
}

std::string CXEdit::GetTextA() const {
    return Narrow(GetText());
}

void CXEdit::PaintFrame() {
    if (frameStyle_ == kFrameNone) return;
    const WindowDC dc(hwnd());
    if (!dc.dc()) return;
    RECT r = WindowRect();
    // The window device starts at the window's own corner. A window at (100, 50, 300, 70) becomes
    // (0, 0, 200, 20), and the inner line then runs along (1, 1, 199, 19).
    OffsetRect(&r, -r.left, -r.top);
    DrawFrameRect(dc.dc(), r, CColor::kFrame);
    InflateRect(&r, -1, -1);
    const bool doubled = frameStyle_ == kFrameFocus && GetFocus() == hwnd();
    DrawFrameRect(dc.dc(), r, doubled ? CColor::kFrame : CColor::kEditBackground);
}

bool CXEdit::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    switch (msg) {
        case WM_CTLCOLOREDIT: {
            const HDC dc = reinterpret_cast<HDC>(wp);
            const CColor& colors = Kit().colors();
            SetBkColor(dc, locked_ ? CColor::kDialogBackground : CColor::kEditBackground);
            result = LRESULT(locked_ ? colors.dialogBrush() : colors.editBrush());
            return true;
        }
        case WM_COMMAND:
            if (HIWORD(wp) == EN_CHANGE) {
                if (!settingText_) {
                    text_ = GetWindowTextOf(hwnd());
                    PostMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), EN_CHANGE),
                                 0);
                }
                result = 0;
                return true;
            }
            break;
    }
    return false;
}

LRESULT CXEdit::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: PutPendingText(); break;
        case WM_NCPAINT: {
            // The default draws the client edge first; our two lines then cover it.
            const LRESULT r = Default(msg, wp, lp);
            PaintFrame();
            return r;
        }
        case WM_SETFOCUS:
            // The floating editor is exempt because it is already marked open when it takes the
            // focus, and would otherwise close itself at once.
            if (!IsFloating() && Kit().editor().IsOpen()) Kit().editor().Close(1);
            [[fallthrough]];
        case WM_KILLFOCUS: {
            const LRESULT r = Default(msg, wp, lp);
            // The inner line depends on the focus, and only RDW_FRAME gets the non-client area
            // painted again.
            if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
            return r;
        }
        case WM_KEYDOWN:
            if (locked_) return 0;
            // A negative key state means the key is down. Alt must be up because AltGr reports as
            // Ctrl+Alt and may type a character.
            if (wp == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
                Send(EM_SETSEL, 0, -1);
                return 0;
            }
            break;
        case WM_KEYUP:
            if (locked_) return 0;
            break;
        case WM_CHAR:
            // Ctrl+A has selected the whole text on its key; its character would only beep.
            if (locked_ || wp == 1) return 0;
            break;
        case WM_DESTROY:
            // The last moment the window can be asked. A pending text is newer and must not be
            // overwritten.
            if (!pending_) text_ = GetWindowTextOf(hwnd());
            break;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
