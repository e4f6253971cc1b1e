// The strip along the bottom of the main window that shows one line of hint text. F6 takes the
// keyboard focus to it too, so that a screen reader reads the line (its accessible name).
#pragma once

#include "util/text.h"
#include "win/accessible.h"
#include "win/window.h"

namespace lc {

class CXStatusBar : public Window, private CXAccessibleSource {
public:
    static constexpr int kHeight = 17;
    static constexpr COLORREF kTopLine = RGB(124, 159, 193);
    static constexpr COLORREF kFill = RGB(240, 240, 250);
    static constexpr COLORREF kTextColor = RGB(20, 20, 20);
    static constexpr int kTextLeft = 4;

    // A visible child window at `rect` in the parent's client coordinates.
    bool Create(HWND parent, const RECT& rect, int id);

    // Shows the text; the bar is redrawn only when the text differs from the one shown.
    void SetStatusText(const Text& text);
    const Text& text() const { return text_; }

    // Paints the bar for a client rectangle (also used for printing it).
    void Paint(HDC dc, const RECT& client) const;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HWND AccWindow() const override { return hwnd(); }
    bool AccDescribe(int child, CXAccElement& out) override;
    int AccFocus() override { return hwnd() && GetFocus() == hwnd() ? kAccSelf : kAccNone; }

    Text text_;
    CXAccessibility access_{*this};
};

}  // namespace lc
