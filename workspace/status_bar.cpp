/*
 * Shows one line of text chosen from two: the hint if there is one, else the standing text. Both
 * setters store their text and let Show() compare the line before and after, so a change hidden
 * under a hint causes no redraw and no message to screen readers. Painting reads the same choice
 * through text().
 */
#include "workspace/status_bar.h"

#include "uikit/look.h"
#include "win/gdi.h"
#include "win/paint_buffer.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr const wchar_t* kClassName = L"LcStatusBar";

}  // namespace

bool CXStatusBar::Create(HWND parent, const RECT& rect, int id) {
    // A change of size repaints the whole bar, since the text is centred in its height and the
    // focus frame follows its edges.
    if (!RegisterWindowClass(kClassName, CS_HREDRAW | CS_VREDRAW)) return false;
    return Window::Create(kClassName, 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, id);
}

void CXStatusBar::SetStatusText(const Text& text) {
    // Has to be a copy: text() returns a reference to one of the strings that is about to be
    // overwritten, and Show() would then compare the line with itself.
    const Text before = this->text();
    hint_ = text;
    Show(before);
}

void CXStatusBar::SetStandingText(const Text& text) {
    const Text before = this->text();
    standing_ = text;
    Show(before);
}

void CXStatusBar::Show(const Text& before) {
    // With the hint "Move" showing, a new standing text leaves the line at "Move" and ends here.
    // Without a window the text is still kept and appears at the first painting.
    if (text() == before || !hwnd()) return;
    Invalidate();
    CXAccessibility::Notify(EVENT_OBJECT_NAMECHANGE, hwnd(), kAccSelf);
}

bool CXStatusBar::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd() || child != kAccSelf) return false;
    DescribeFocusableSelf(hwnd(), ROLE_SYSTEM_STATUSBAR, out);
    out.name = text();
    return true;
}

void CXStatusBar::Paint(HDC dc, const RECT& client) const {
    FillSolid(dc, RECT{client.left, client.top, client.right, client.top + 1}, kTopLine);
    FillSolid(dc, RECT{client.left, client.top + 1, client.right, client.bottom}, kFill);
    // The test of hwnd() matters: GetFocus() may return null, which would equal the handle of a
    // bar without a window and draw a focus frame.
    if (hwnd() && GetFocus() == hwnd()) {
        RECT focus{client.left + 1, client.top + 2, client.right - 1, client.bottom - 1};
        DrawFocusRect(dc, &focus);
    }
    const Text& shown = text();
    if (shown.empty()) return;
    DcState state(dc);
    SelectObject(dc, NormalFont().get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTextColor);
    RECT area{client.left + kTextLeft, client.top, client.right, client.bottom};
    // DT_NOPREFIX keeps an ampersand in the text as it is; without it "A & B" would lose the sign
    // and underline a character.
    DrawTextW(dc, W(shown), int(shown.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

LRESULT CXStatusBar::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;  // the painting covers the whole bar
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
            return 0;
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp), ClientRect()); return 0;
        case WM_SETFOCUS:
        // The focus frame is part of the painting, so gaining or losing the focus needs a redraw.
        case WM_KILLFOCUS: Invalidate(); return 0;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case WM_DESTROY: access_.Disconnect(); break;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
