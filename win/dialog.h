// A dialog from a template of the program's resources, bound to its object at WM_INITDIALOG.
// Messages arrive at OnMessage like any window's; Default hands them to the dialog manager.
//
// RunModal creates the dialog modeless, disables its owner (that window only) and runs the
// program's own loop, so every message still passes PreTranslateMessage first; the dialog's
// default PreTranslateMessage applies the dialog manager's keys (Tab, Enter, Escape, mnemonics).
// EndModal may be called at any time, even from OnInitDialog: the dialog is then never shown.
#pragma once

#include "win/window.h"

namespace lc {

class Dialog : public Window {
public:
    explicit Dialog(int templateId) : templateId_(templateId) {}

    int templateId() const { return templateId_; }

    // A modeless dialog, hidden unless its template says WS_VISIBLE.
    bool Create(HWND owner);
    // Runs the dialog modally and returns the result given to EndModal (-1 when it could not be
    // created or the loop ended by WM_QUIT, which is posted again).
    int RunModal(HWND owner);
    // Ends a modal run with the result; outside a modal run it only hides the window.
    void EndModal(int result);
    bool IsRunningModal() const { return modal_; }

    bool PreTranslateMessage(MSG& msg) override;

protected:
    // Once the controls exist. True: the dialog manager gives the focus to the first control.
    virtual bool OnInitDialog() { return true; }
    // IDOK and IDCANCEL (Enter, Escape and the close box send the latter).
    virtual void OnOK() { EndModal(IDOK); }
    virtual void OnCancel() { EndModal(IDCANCEL); }

    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

    const int templateId_;
    bool modal_ = false;
    bool ending_ = false;
    int result_ = -1;
};

}  // namespace lc
