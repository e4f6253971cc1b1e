// What the help window and the About box share: the page colour as the dialog's background, the
// kit's Ok button with its tick, and the web view over the client area above it.
#pragma once

#include "uikit/button.h"
#include "uikit/dialog_base.h"
#include "webview/web_browser.h"

namespace lc {

class CXWebDialog : public CXDialogBase {
public:
    explicit CXWebDialog(int templateId) : CXDialogBase(templateId) {}

    CXWebBrowser& view() { return view_; }
    // The client area less 10 pixels on every side, ending 5 pixels above the top of "Ok".
    static RECT ViewRect(HWND dialog);

protected:
    // Colours and button, then the view, and centres the dialog on its owner. False when the view
    // cannot be made.
    bool OnInitDialog() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    CXButton okButton_;
    CXWebBrowser view_;
};

}  // namespace lc
