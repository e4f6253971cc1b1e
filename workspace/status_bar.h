// The strip along the bottom of the main window that shows one line of text: a passing hint (what
// the mouse is over, what a drag would do) or, while there is none, the standing text (how the
// last sync went), which a hint only covers for as long as it shows. F6 takes the keyboard focus
// to it too, so that a screen reader reads the line (its accessible name).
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

    // The hint; empty gives the line back to the standing text. The bar is redrawn only when what
    // it shows changes.
    void SetStatusText(const Text& text);
    void SetStandingText(const Text& text);
    // What the bar shows.
    const Text& text() const { return hint_.empty() ? standing_ : hint_; }

    // Paints the bar for a client rectangle (also used for printing it).
    void Paint(HDC dc, const RECT& client) const;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HWND AccWindow() const override { return hwnd(); }
    bool AccDescribe(int child, CXAccElement& out) override;
    int AccFocus() override { return hwnd() && GetFocus() == hwnd() ? kAccSelf : kAccNone; }

    void Show(const Text& before);

    Text hint_, standing_;
    CXAccessibility access_{*this};
};

}  // namespace lc
