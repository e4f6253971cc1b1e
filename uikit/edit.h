// The single-line edit of every dialog. It keeps its text in a member, so a dialog can fill it
// before the window exists; paints a light background inside a frame whose inner line follows the
// keyboard focus; and tells its parent of changes made by the user with a posted
// WM_COMMAND(id, EN_CHANGE) whose lParam is 0. Read-only and disabled edits take the dialog's
// colours; the parent must be one of our windows for the edit to see its colour requests.
#pragma once

#include <string>
#include <string_view>

#include "util/text.h"
#include "win/window.h"

namespace lc {

class CXEdit : public Window {
public:
    static constexpr int kFrameNone = 0;    // the window's own border
    static constexpr int kFrameSingle = 1;  // one line of the frame colour
    static constexpr int kFrameFocus = 2;   // and a second one while focused (the default)

    bool Create(HWND parent, const RECT& rect, int id,
                DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
    // Binds a template control; a text set before goes in at once.
    bool Attach(HWND hwnd);
    bool AttachItem(HWND dialog, int id) { return Attach(GetDlgItem(dialog, id)); }

    void SetText(const Text& text);
    void SetText(std::string_view text8);  // each byte becomes the character of that code
    // The window's text while it exists, afterwards the last text it had.
    Text GetText() const;
    std::string GetTextA() const;  // the low byte of each character

    void SetFrameStyle(int style);
    int frameStyle() const { return frameStyle_; }
    // A locked edit swallows every key and shows the dialog background.
    void SetLocked(bool on);
    bool locked() const { return locked_; }
    bool pending() const { return pending_; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    // The one floating editor does not close itself when it takes the focus.
    virtual bool IsFloating() const { return false; }
    void ApplyFrameStyle();

private:
    void PutPendingText();
    void PaintFrame();

    int frameStyle_ = kFrameFocus;
    Text text_;
    bool pending_ = true;
    bool locked_ = false;
    bool settingText_ = false;
};

}  // namespace lc
