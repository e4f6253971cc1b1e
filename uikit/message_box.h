// The program's message box, in place of the system's: a text of one or more lines ("\n"), an
// icon that also gives the title, and "Ok", "Yes"/"No" or "Yes"/"No"/"Cancel" as the kit's image
// buttons, or a question's two buttons with texts of its own; it sizes itself to the text and its
// buttons to theirs. Results as the system's: 1 Ok, 6 Yes, 7 No, 2 Cancel (also
// Escape and the close box). While it is up, the window that was active is disabled and the
// thread's other messages go on being handled.
#pragma once

#include <string_view>

#include "uikit/button.h"
#include "uikit/dialog_base.h"
#include "uikit/message_box_model.h"
#include "util/text.h"

namespace lc {

class CXEdit;

class CXMessageBox : public CXDialogBase {
public:
    CXMessageBox(const Text& text, unsigned type, int icon);

    // `type`: kBoxOk, kBoxYesNo or kBoxYesNoCancel (| kBoxDefaultThird); `icon`: kIconError,
    // kIconWarning or kIconInfo.
    static int Show(const Text& text, unsigned type = kBoxOk, int icon = kIconWarning);
    static int Show(std::string_view text8, unsigned type = kBoxOk, int icon = kIconWarning);
    static int Error(std::string_view text8);
    // A question with two answers of its own: kResultYes for the first (the default), kResultNo
    // for the second, kResultCancel when the box is closed otherwise (Escape, the close box).
    static int Ask(const Text& text, const Text& first, const Text& second, int icon = kIconWarning);

    int result() const { return result_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void CancelModal() override { Finish(kResultCancel); }
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int RunOwned(HWND owner);
    void Finish(int result);
    void LayOut();
    int RunBox();

    Text text_;
    Text ownTexts_[2];  // a question's own button texts, or none
    unsigned type_;
    int icon_;
    int result_ = -1;
    CXButton buttons_[3];
};

// A mandatory field: when the control's text is empty, shows the message as an error, puts the
// focus into the control and returns false.
bool CheckRequiredField(HWND control, std::string_view message8);
bool CheckRequiredField(const CXEdit& edit, std::string_view message8);

}  // namespace lc
