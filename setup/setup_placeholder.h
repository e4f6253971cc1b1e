// The window of setup mode until the setup wizard exists: it says what this copy is and ends the
// program when it is closed.
#pragma once

#include "uikit/dialog_base.h"
#include "win/gdi.h"

namespace lc {

class CDlgSetupPlaceholder : public CXDialogBase {
public:
    CDlgSetupPlaceholder();

protected:
    bool OnInitDialog() override;

private:
    Icon programIcon_;
};

}  // namespace lc
