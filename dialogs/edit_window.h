// The panel dialog: a required name and a colour, as the page dialog (edit_page.h). A new panel
// is offered its page's colour lowered by 40 on each channel (OfferedPanelColour).
//
//   Text name;
//   Colour colour = OfferedPanelColour(page.colour());
//   if (RunWindowDialog(mainWindow, kEditModeAdd, name, colour)) ...
#pragma once

#include "dialogs/edit_page.h"

namespace lc {

class CDlgEditWindow : public CXEditNameColourDlg {
public:
    CDlgEditWindow();
};

// "Add Window" (mode kEditModeAdd) and the panel's "Edit Properties" (its name and colour): true
// after "Ok", with the values as the user left them.
bool RunWindowDialog(HWND owner, int mode, Text& name, Colour& colour);

}  // namespace lc
