// The internet shortcut dialog: a name and an address, both required ("Enter a name" first, then
// "Enter an URL"). It only collects the texts; the opener creates or changes the item after "Ok".
//
//   Text name, url;
//   if (RunWebLinkDialog(panel, kEditModeAdd, name, url)) ...
#pragma once

#include "dialogs/edit_dialog.h"
#include "dialogs/edit_model.h"
#include "uikit/edit.h"
#include "util/text.h"

namespace lc {

class CXTreeModel;
class CXTreeNode;

class CDlgEditWebLink : public CXEditDialog {
public:
    CDlgEditWebLink();

    // Filled by the opener before the dialog runs, read back after "Ok".
    Text name;
    Text url;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CXEdit nameEdit_;
    CXEdit urlEdit_;
};

// Runs the dialog in the mode (kEditModeAdd or kEditModeModify) with the texts; true after "Ok",
// with the texts as the user left them.
bool RunWebLinkDialog(HWND owner, int mode, Text& name, Text& url);

// "Add Internet Shortcut": the dialog in add mode with empty fields; on "Ok" a new internet
// shortcut as the last child of `parent` (the root when none), the parent expanded. The new node,
// or none after "Cancel".
CXTreeNode* AddWebLinkWithDialog(HWND owner, CXTreeModel& tree, CXTreeNode* parent);

}  // namespace lc
