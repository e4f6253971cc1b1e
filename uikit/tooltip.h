// The tooltip of the program (the current kit's, uikit/kit.h): a popup that shows a multi-line text
// next to the thing under the mouse once the mouse has rested on it for a second. Windows that want
// tips relay their messages with a request whose callback says what to show; everyone else relays
// without one.
#pragma once

#include <functional>

#include "util/text.h"
#include "win/window.h"

namespace lc {

struct CXTipRequest {
    HWND window = nullptr;  // the window the tips are for
    // Asked for the tip at `point` (client coordinates of `window`); fills `text` (empty: no tip)
    // and `rect` (screen coordinates; only its left and top are used).
    std::function<void(CXTipRequest&)> callback;
    POINT point{};
    Text text;  // lines separated by CR LF
    RECT rect{};
};

class CXToolTipWnd : public Window {
public:
    static constexpr int kHidden = 1, kWaiting = 2, kShown = 4;
    static constexpr UINT_PTR kTimer = 1;
    static constexpr UINT kTimerPeriod = 500;  // ms
    static constexpr DWORD kRestTime = 1000;   // ms the mouse rests before the tip shows

    // The hidden popup, owned by `owner`, with its timer running.
    bool Create(HWND owner);

    // Called for every message before it is dispatched: by the main window without a request, by
    // the windows that show tips with theirs.
    void Relay(const CXTipRequest* request, const MSG& msg);
    void Hide();
    // A window that asks for tips is going: what the tip keeps of its request (its callback into
    // the window's object) is dropped, and a tip shown for it goes.
    void Forget(HWND window);
    // Off while a context menu is open: no tips are shown and relays only hide.
    void SetEnabled(bool on);

    int state() const { return state_; }
    const Text& text() const { return text_; }
    const RECT& tipRect() const { return tipRect_; }
    HWND ownerWindow() const { return ownerWindow_; }

    bool PreTranslateMessage(MSG& msg) override;
    // Paints the tip for a client rectangle.
    void Paint(HDC dc, const RECT& client) const;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void SizeTip();
    void OnTimer();

    int state_ = kHidden;
    bool enabled_ = true;
    Text text_;
    RECT tipRect_{};
    HWND ownerWindow_ = nullptr;
    CXTipRequest request_;
    bool askAgain_ = false;  // the text was asked for while the tip was not shown
    HWND lastWindow_ = nullptr;
    POINT lastPoint_{-1, -1};
    DWORD waitStart_ = 0;
};

}  // namespace lc
