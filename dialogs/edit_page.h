// The page dialog (CDlgEditPage) and what it shares with the panel dialog (edit_window.h): a
// required name ("Enter a name") and a colour swatch that opens the colour dialog. The opener
// sets mode, name and colour, runs the dialog and reads both back after "Ok".
//
//   Text name;
//   Colour colour = kDefaultSwatchColour;
//   if (RunPageDialog(mainWindow, kEditModeAdd, name, colour)) ...
#pragma once

#include "dialogs/color_pick.h"
#include "dialogs/edit_dialog.h"
#include "dialogs/edit_model.h"
#include "uikit/edit.h"
#include "util/text.h"

namespace lc {

// A name and a colour, for pages and panels.
class CXEditNameColourDlg : public CXEditDialog {
public:
    CXEditNameColourDlg(int templateId, EditDialogKind kind) : CXEditDialog(templateId), kind_(kind) {}

    Text name;
    Colour colour = kDefaultSwatchColour;

    CXColorPickCtl& swatch() { return swatch_; }

    // Runs the dialog modally with the given values; true after "Ok", with the values the user left.
    bool Run(HWND owner, int mode, Text& nameInOut, Colour& colourInOut);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    EditDialogKind kind_;
    CXEdit nameEdit_;
    CXColorPickCtl swatch_;
};

class CDlgEditPage : public CXEditNameColourDlg {
public:
    CDlgEditPage();
};

// "Add Page" (mode kEditModeAdd, colour kDefaultSwatchColour) and "Page Properties" (the tab's
// text and the page's colour): true after "Ok", with the values as the user left them.
bool RunPageDialog(HWND owner, int mode, Text& name, Colour& colour);

}  // namespace lc
