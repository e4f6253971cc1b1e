// What the property dialogs and the colour dialog share: they open centred on their owner, show
// the kit's Ok and Cancel buttons with their tick and cross, and report a failed check with the
// kit's error box before putting the focus into the field that failed.
#pragma once

#include <string_view>

#include "uikit/button.h"
#include "uikit/dialog_base.h"

namespace lc {

class CXEditDialog : public CXDialogBase {
public:
    explicit CXEditDialog(int templateId) : CXDialogBase(templateId) {}

protected:
    // Binds and dresses the Ok and Cancel buttons and centres the dialog on its owner.
    bool OnInitDialog() override;
    // The error box with the message, then the keyboard focus into the control, caret at its end.
    void ReportFailedCheck(std::string_view message8, HWND control);

    CXButton okButton_;
    CXButton cancelButton_;
};

// Places a popup centred on its owner's window (on the work area when it has none).
void CentreOnOwner(HWND popup);

}  // namespace lc
