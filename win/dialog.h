// A dialog from a template of the program's resources, bound to its object at WM_INITDIALOG.
// Messages arrive at OnMessage like any window's; Default hands them to the dialog manager.
//
// RunModal creates the dialog modeless, disables its owner (that window only) and runs the
// program's own loop, so every message still passes PreTranslateMessage first; the dialog's
// default PreTranslateMessage applies the dialog manager's keys (Tab, Enter, Escape, mnemonics).
// EndModal may be called at any time, even from OnInitDialog: the dialog is then never shown.
//
// Modal runs nest (a message box over a dialog over the main window); each knows the run it
// started inside, so that a window can end every run inside its own at once (the program's Exit).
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

    // Whether a modal run (a dialog, a message box) goes on inside this dialog's own modal run.
    bool HasModalsInside() const;
    // Ends every modal run inside this one's, innermost first, as its Cancel would, and cancels the
    // platform's own dialogs (file and folder pickers) of the thread. Until AllowModalsInside, a
    // modal run that would start inside this one's ends at once with IDCANCEL, never shown.
    void EndModalsInside();
    void AllowModalsInside();

    bool PreTranslateMessage(MSG& msg) override;

protected:
    // Once the controls exist. True: the dialog manager gives the focus to the first control.
    virtual bool OnInitDialog() { return true; }
    // IDOK and IDCANCEL (Enter, Escape and the close box send the latter).
    virtual void OnOK() { EndModal(IDOK); }
    virtual void OnCancel() { EndModal(IDCANCEL); }
    // How EndModalsInside ends this dialog's run: its Cancel, and IDCANCEL where that keeps it open.
    virtual void CancelModal();

    // A run of the dialog's own loop (RunModal's, or a loop of a derived class) joins the nested
    // runs; false when it must not start (see EndModalsInside). Every true is followed by a leave.
    bool EnterModalRun();
    void LeaveModalRun();

    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    // The innermost run of the thread, and the run inside which no new one may start.
    static Dialog* innermostRun_;
    static const Dialog* refusingInside_;

    const int templateId_;
    bool modal_ = false;
    bool inRun_ = false;
    Dialog* outerRun_ = nullptr;  // the run this one's started inside
    bool ending_ = false;
    int result_ = -1;
};

}  // namespace lc
