#include "uikit/edit_float.h"

#include "uikit/kit.h"
#include "uikit/menu.h"
#include "win/gdi.h"
#include "win/wtext.h"

namespace lc {
namespace {

int LineHeightOf(HWND hwnd, FontRef font) {
    ClientDC dc(hwnd);
    Select selected(dc.dc(), font ? font : StockFont(SYSTEM_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc.dc(), &tm);
    return int(tm.tmHeight);
}

}  // namespace

void ShowStatusText(const Text& text) {
    Kit().ShowStatus(text);
}

bool CXEditFloat::Open(const CXEditRequest& request) {
    if (active_) Close(0);
    if (IsMenuOpen()) return false;
    request_ = request;
    request_.committed = 0;
    Destroy();  // the window of the previous editor, when its close is still on the way
    SetFrameStyle(kFrameNone);
    DWORD style = WS_CHILD | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (request.multiLine) style |= WS_VSCROLL;
    if (!request.parent ||
        !CreateControl(L"EDIT", WS_EX_STATICEDGE, style, request.rect, request.parent, kControlId)) {
        return false;
    }
    active_ = true;
    if (request.font) SetWindowFont(hwnd(), request.font);
    // A single line sits in the middle of a taller editor.
    const RECT client = ClientRect();
    const int lineHeight = LineHeightOf(hwnd(), request.font);
    if (!request.multiLine && Height(client) > lineHeight) {
        RECT format = client;
        format.top += (Height(client) - lineHeight) / 2;
        Send(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
    }
    ShowWindow(hwnd(), SW_SHOW);
    SetText(request.text);
    SetFocus(hwnd());
    if (request.selectAll) {
        Send(EM_SETSEL, 0, -1);
        Send(EM_SCROLLCARET);
    }
    ShowStatusText(request.multiLine ? u"Ctrl+Enter or click elsewhere to change, Esc to cancel edit"
                                     : u"Enter to change, Esc to cancel edit");
    return true;
}

void CXEditFloat::Close(int committed) {
    if (!active_ && !hwnd()) return;
    if (active_) {
        CXEditRequest done = request_;
        done.committed = committed;
        done.text = GetText();
        request_ = done;
        active_ = false;  // before the completion, which may open the next editor
        if (done.completion) done.completion(done);
    }
    ShowStatusText(Text());
    // The window goes once the message being handled is done with; until then it is out of sight.
    if (hwnd()) {
        ShowWindow(hwnd(), SW_HIDE);
        Post(WM_CLOSE);
    }
}

int CXEditFloat::CommitWhenLeavingFor(HWND next) const {
    // A note body can hold much typing and has no Enter to accept it: leaving it keeps it.
    if (request_.multiLine) return 1;
    Window* window = FromHandle(next);
    return window && window != this && dynamic_cast<const CXEdit*>(window) != nullptr ? 1 : 0;
}

void CXEditFloat::CloseForPressOn(HWND target) {
    if (active_ && target != hwnd()) Close(CommitWhenLeavingFor(target));
}

LRESULT CXEditFloat::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_GETDLGCODE: return Default(msg, wp, lp) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (wp == VK_RETURN && (!request_.multiLine || GetKeyState(VK_CONTROL) < 0)) {
                Close(1);
                return 0;
            }
            if (wp == VK_ESCAPE) {
                Close(0);
                return 0;
            }
            break;
        case WM_CHAR:
            // Ctrl+Enter arrives as a line feed once the editor has closed on its key.
            if ((wp == '\r' && !request_.multiLine) || wp == '\n' || wp == 27) return 0;
            break;
        case WM_KILLFOCUS:
            if (active_) Close(CommitWhenLeavingFor(reinterpret_cast<HWND>(wp)));
            break;
    }
    return CXEdit::OnMessage(msg, wp, lp);
}

}  // namespace lc
