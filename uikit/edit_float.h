// The floating in-place editor of the program (the current kit's, uikit/kit.h), opened over a tree
// item, a panel caption or a page tab to rename it, or over a note's body. Enter (Ctrl+Enter for
// multi-line requests) accepts and Escape discards. Losing the focus discards a single-line
// request, except to another of the kit's edits, and accepts a multi-line one. The completion
// function of the request runs exactly once, when the editor closes.
#pragma once

#include <functional>

#include "uikit/edit.h"
#include "win/gdi.h"

namespace lc {

struct CXEditRequest {
    RECT rect{};             // in the parent's client pixels
    HWND parent = nullptr;   // the window the editor is placed in
    Text text;               // the initial text; on closing, the edited text
    FontRef font;            // none: the system font
    int committed = 0;       // set on closing: 1 accepted, 0 discarded
    bool selectAll = false;  // select the whole text on opening
    bool multiLine = false;  // accepts line breaks; Enter does not close it
    std::function<void(const CXEditRequest&)> completion;
};

class CXEditFloat : public CXEdit {
public:
    static constexpr int kControlId = 10002;

    // Closes an open editor (discarding), then opens one for the request, unless a context menu is
    // open. False when nothing was opened.
    bool Open(const CXEditRequest& request);
    // Ends the open request with the editor's text and the flag, and lets the window go.
    void Close(int committed);
    // A mouse press on another window: closes an open editor with what leaving it for that window
    // means (see the class comment).
    void CloseForPressOn(HWND target);
    bool IsOpen() const { return active_; }
    const CXEditRequest& request() const { return request_; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool IsFloating() const override { return true; }

private:
    int CommitWhenLeavingFor(HWND next) const;

    CXEditRequest request_;
    bool active_ = false;
};

// Hands a hint text to the current kit's sink (uikit/kit.h), the main window's status bar.
void ShowStatusText(const Text& text);

}  // namespace lc
