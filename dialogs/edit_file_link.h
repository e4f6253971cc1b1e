// The file and folder shortcut dialog: a target with a "..." browse button and a name, both
// required ("Enter a name" first, then "Enter a target"). Browsing fills the target and, while the
// name is still empty, a name made from the path. The opener sets the folder flag, which chooses
// the folder browser or the file-open dialog and the wording of the title.
//
//   Text name, target;
//   if (RunFileLinkDialog(panel, kEditModeAdd, true, name, target)) ...
#pragma once

#include <functional>

#include "dialogs/edit_dialog.h"
#include "dialogs/edit_model.h"
#include "uikit/button.h"
#include "uikit/edit.h"
#include "util/text.h"

namespace lc {

class CXTreeModel;
class CXTreeNode;

class CDlgEditFileLink : public CXEditDialog {
public:
    CDlgEditFileLink();

    // Set by the opener before the dialog runs; the texts are read back after "Ok".
    bool folder = false;
    Text name;
    Text target;

    // What the "..." button does; the browse tests call it directly.
    void Browse();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    CXEdit targetEdit_;
    CXEdit nameEdit_;
    CXButton browseButton_;
};

bool RunFileLinkDialog(HWND owner, int mode, bool folder, Text& name, Text& target);

// "Add File Shortcut" / "Add Folder Shortcut": the dialog in add mode; on "Ok" a new shortcut as
// the last child of `parent` (the root when none), the parent expanded. The new node, or none.
CXTreeNode* AddFileLinkWithDialog(HWND owner, CXTreeModel& tree, CXTreeNode* parent, bool folder);

// "Edit Properties" of a node: the internet shortcut dialog or the file shortcut dialog in modify
// mode with the node's values, stored back after "Ok". Groups, notes and other nodes get no
// dialog. True when something was changed.
bool EditItemPropertiesWithDialog(HWND owner, CXTreeModel& tree, CXTreeNode* node);

// The platform's folder browser, owned by `owner` (none: the active top-level window), limited to
// file-system folders; the chosen path ends with a separator. False when cancelled.
bool BrowseForFolder(HWND owner, const Text& title, Text& path);
// The platform's file-open dialog for one file; false when cancelled.
bool BrowseForFile(HWND owner, Text& path);

// The platform's pickers behind the "..." button, replaceable for tests: the folder browser gives
// one folder as the platform names it; the file-open dialog fills the result buffer (a full path,
// or a folder and file names, each ended by a null character).
struct CXFilePickers {
    std::function<bool(HWND owner, const Text& title, Text& folder)> pickFolder;
    std::function<bool(HWND owner, std::u16string& buffer)> pickFiles;
};
// The pickers in use; an empty function stands for the platform's own.
CXFilePickers& FilePickers();

}  // namespace lc
