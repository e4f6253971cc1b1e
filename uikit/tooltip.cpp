/*
 * Shows a small popup text near the mouse, driven by the mouse messages passed to Relay and by a
 * repeating timer. Relay asks the request's callback for text and position, keeps them in text_,
 * tipRect_ and request_, sizes the popup and starts the wait. OnTimer turns waiting into shown,
 * and later hides the tip once the cursor has left for another window. Hide leads back to the
 * hidden state, in which the timer keeps running but has nothing to do.
 */
#include "uikit/tooltip.h"

#include <vector>

#include "uikit/kit.h"
#include "uikit/tooltip_model.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr const wchar_t* kClassName = L"LcToolTip";
constexpr COLORREF kTipFrame = RGB(128, 128, 128);
constexpr COLORREF kTipFill = RGB(255, 255, 230);

bool SamePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

// Measures for itself when the kit reports a height of zero. That result depends on the font
// selected into dc, so the caller selects the tip font first, as SizeTip does.
int LineHeight(HDC dc) {
    if (const int h = Kit().fonts().Height(kFontNormal)) return h;
    SIZE size{};
    GetTextExtentPoint32W(dc, L"Mg", 2, &size);
    return int(size.cy);
}

}  // namespace

bool CXToolTipWnd::Create(HWND owner) {
    if (hwnd()) return true;
    const HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    if (!RegisterWindowClass(kClassName, CS_SAVEBITS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW, arrow))
        return false;
    // Never the active window nor the one with the focus, whatever the window manager does when it
    // shows up: keys go on to the window they were meant for. Above every window, its owner included,
    // however the owner is raised while it shows.
    constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST;
    if (!Window::Create(kClassName, kExStyle, WS_POPUP, RECT{100, 200, 400, 500}, owner)) return false;
    return StartTimer(kTimer, kTimerPeriod);
}

void CXToolTipWnd::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) Hide();
}

void CXToolTipWnd::Hide() {
    if (state_ == kHidden) return;
    state_ = kHidden;
    if (hwnd()) ShowWindow(hwnd(), SW_HIDE);
    ownerWindow_ = nullptr;
    request_ = CXTipRequest{};
    askAgain_ = false;
}

void CXToolTipWnd::Forget(HWND window) {
    if (!window) return;
    if (request_.window == window || ownerWindow_ == window) Hide();
    // Hide returns early when the tip is hidden already, yet Relay stores a request even when its
    // text turns out empty. Such a leftover callback is dropped here.
    if (request_.window == window) request_ = CXTipRequest{};
    if (lastWindow_ == window) lastWindow_ = nullptr;
}

void CXToolTipWnd::Relay(const CXTipRequest* request, const MSG& msg) {
    if (!enabled_ || Kit().editor().IsOpen()) {
        Hide();
        return;
    }
    if (msg.message == WM_LBUTTONDOWN || msg.message == WM_MOUSEWHEEL) {
        Hide();
        return;
    }
    if (msg.message != WM_MOUSEMOVE) return;
    const POINT point = PointFromLParam(msg.lParam);
    // Windows also sends mouse moves when the mouse has not moved. Without a request such a repeat
    // is ignored; with one it goes on to the callback.
    if (msg.hwnd == lastWindow_ && SamePoint(point, lastPoint_) && !request) return;
    lastWindow_ = msg.hwnd;
    lastPoint_ = point;

    bool produced = false;
    if (request && request->callback) {
        POINT screen = point;
        ClientToScreen(msg.hwnd, &screen);
        // Once the text has been asked for with the tip showing, further moves inside its
        // rectangle for the same window leave it as it is. The rectangle is in screen coordinates,
        // hence the converted point.
        if (!askAgain_ && request_.window && request->window == request_.window &&
            PtInRect(&tipRect_, screen)) {
            return;
        }
        CXTipRequest asked = *request;
        asked.point = point;
        if (asked.window && asked.window != msg.hwnd)
            MapWindowPoints(msg.hwnd, asked.window, &asked.point, 1);
        // Cleared so that a callback which fills in nothing means no tip, whatever the request
        // carried before.
        asked.text.clear();
        asked.rect = RECT{};
        asked.callback(asked);
        text_ = asked.text;
        // A move over the tip itself leaves the tip with the window it shows for.
        if (msg.hwnd != hwnd()) ownerWindow_ = msg.hwnd;
        request_ = std::move(asked);
        tipRect_ = request_.rect;
        SizeTip();
        if (text_.empty()) {
            Hide();
            return;
        }
        if (state_ == kShown) {
            SetWindowPos(hwnd(), nullptr, tipRect_.left, tipRect_.top, Width(tipRect_), Height(tipRect_),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Invalidate();
        }
        // Until it shows, every relay asks again.
        askAgain_ = state_ != kShown;
        produced = true;
    } else if (msg.hwnd != hwnd()) {
        Hide();
    }
    if (produced && state_ != kShown) {
        // Each move that yields a text restarts the wait. With moves at 0 and 400 ms and ticks at
        // 500, 1000 and 1500, the tick at 1000 finds only 600 ms elapsed and the one at 1500 finds
        // 1100, so the tip shows then.
        waitStart_ = GetTickCount();
        state_ = kWaiting;
    }
}

void CXToolTipWnd::SizeTip() {
    ClientDC screen(nullptr);
    Select font(screen.dc(), NormalFont());
    std::vector<int> widths;
    size_t start = 0;
    // Collects one width per line: two lines give two, a line break at the very end adds an empty
    // line of width 0, and an empty text still gives one. The CR before a line feed is not
    // measured.
    while (start <= text_.size()) {
        size_t end = text_.find(u'\n', start);
        if (end == Text::npos) end = text_.size();
        size_t stop = end;
        if (stop > start && text_[stop - 1] == u'\r') --stop;
        SIZE size{};
        if (stop > start) {
            GetTextExtentPoint32W(screen.dc(), W(text_) + start, int(stop - start), &size);
        }
        widths.push_back(int(size.cx));
        if (end == text_.size()) break;
        start = end + 1;
    }
    TipScreen monitor;
    monitor.right = GetSystemMetrics(SM_CXSCREEN);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const HMONITOR nearest = MonitorFromPoint(POINT{tipRect_.left, tipRect_.top}, MONITOR_DEFAULTTONEAREST);
    if (nearest && GetMonitorInfoW(nearest, &info)) {
        monitor.left = info.rcMonitor.left;
        monitor.right = info.rcMonitor.right;
    }
    // The lc:: is needed because the member function of the same name hides the free one.
    const Rect r =
        lc::SizeTip(Rect{tipRect_.left, tipRect_.top, 0, 0}, widths, LineHeight(screen.dc()), monitor);
    tipRect_ = RECT{r.left, r.top, r.right, r.bottom};
}

void CXToolTipWnd::OnTimer() {
    if (state_ == kWaiting) {
        // The unsigned difference stays right when GetTickCount wraps round to zero.
        if (GetTickCount() - waitStart_ < kRestTime || !request_.callback || !enabled_) return;
        state_ = kShown;
        SetWindowPos(hwnd(), HWND_TOPMOST, tipRect_.left, tipRect_.top, Width(tipRect_), Height(tipRect_),
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        Invalidate();
    } else if (state_ == kShown) {
        POINT cursor{};
        // Polled, because no mouse move arrives here once the cursor is over another program's
        // window.
        GetCursorPos(&cursor);
        const HWND under = WindowFromPoint(cursor);
        if (under != hwnd() && under != ownerWindow_) Hide();
    }
}

bool CXToolTipWnd::PreTranslateMessage(MSG& msg) {
    if (msg.hwnd != hwnd()) return false;
    switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: {
            // A click on the tip is meant for what lies under it.
            if (ownerWindow_ && IsWindow(ownerWindow_)) {
                POINT p = PointFromLParam(msg.lParam);
                MapWindowPoints(hwnd(), ownerWindow_, &p, 1);
                PostMessageW(ownerWindow_, msg.message, msg.wParam, MAKELPARAM(p.x, p.y));
            }
            // Only after the click is posted, since Hide clears ownerWindow_.
            Hide();
            return true;
        }
        case WM_MOUSEMOVE:
            if (request_.callback) {
                // A copy, because Relay may clear or replace request_ while it still reads the
                // request it was given.
                const CXTipRequest kept = request_;
                Relay(&kept, msg);
            }
            return true;
        case WM_MOUSEWHEEL: Hide(); return true;
    }
    return false;
}

void CXToolTipWnd::Paint(HDC dc, const RECT& client) const {
    DrawFrameRect(dc, client, kTipFrame);
    RECT inside = client;
    InflateRect(&inside, -1, -1);
    FillSolid(dc, inside, kTipFill);
    InflateRect(&inside, -1, -1);
    DcState state(dc);
    SelectObject(dc, NormalFont().get());
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, W(text_), int(text_.size()), &inside, DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT CXToolTipWnd::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
            return 0;
        case WM_TIMER:
            if (wp == kTimer) {
                OnTimer();
                return 0;
            }
            break;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_SETFOCUS: {
            // Handed back at once: a key never goes to the tip.
            const HWND before = reinterpret_cast<HWND>(wp);
            // When the focus came from another thread's window, or from none, it goes to the tip's
            // owner instead.
            const bool ours = before && GetWindowThreadProcessId(before, nullptr) == GetCurrentThreadId();
            const HWND back = ours ? before : GetWindow(hwnd(), GW_OWNER);
            if (back) SetFocus(back);
            return 0;
        }
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
