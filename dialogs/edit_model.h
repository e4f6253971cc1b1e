// The property dialogs' rules that need no window: their titles by mode, the checks "Ok" runs and
// their order, the name a browsed path gives, the first file of a file-open selection and the
// colour a new panel is offered.
#pragma once

#include "model/archive.h"
#include "util/text.h"

namespace lc {

class CXTreeModel;
class CXTreeNode;

enum class EditDialogKind { kFileLink, kWebLink, kPage, kWindow };

// Modes of the dialogs (as the dialog base keeps them).
constexpr int kEditModeAdd = 1;
constexpr int kEditModeModify = 2;

// The title for the mode; `folder` chooses the folder wording of the file shortcut dialog.
const char* EditDialogTitle(EditDialogKind kind, int mode, bool folder = false);

// The fields the checks look at, in the order they run.
enum EditField : int { kFieldNone = 0, kFieldName = 1, kFieldTarget = 2 };

struct EditCheck {
    EditField failed = kFieldNone;  // the first field that failed, kFieldNone when all passed
    const char* message = nullptr;  // what the error box says
    bool ok() const { return failed == kFieldNone; }
};

// A field is missing only when its text has no characters at all: blanks pass, nothing is trimmed.
// `second` is the target of a file shortcut or the address of an internet shortcut; pages and
// panels have only a name.
EditCheck CheckEditFields(EditDialogKind kind, TextView name, TextView second = TextView());

// The name a browsed path gives: without one trailing backslash, the text after the last
// backslash, for a file without its last extension; the whole path when it holds no backslash.
Text NameFromPath(TextView path, bool folder);

// The first file of a file-open dialog's result buffer: either one full path, or a folder followed
// by file names, each ended by a null character, the list ended by an empty one. Empty when the
// buffer names no file.
Text FirstSelectedFile(const char16_t* buffer, size_t size);

// A panel added on a page is offered the page's colour with red, green and blue lowered by 40.
Colour OfferedPanelColour(Colour pageColour);

// ---- What the openers do with the values, on a panel's tree

// A new file, folder or internet shortcut (by kind and folder flag) named `name` as the last child
// of `parent` (the root when none); a collapsed parent is expanded. The new node, or none when the
// parent takes no more children.
CXTreeNode* AddLink(CXTreeModel& tree, CXTreeNode* parent, EditDialogKind kind, bool folder, TextView name,
                    TextView target);

// True when the node is one of the tree's nodes (walks them; never looks into the node itself).
bool TreeHoldsNode(const CXTreeModel& tree, const CXTreeNode* node);

// What "Edit Properties" shows for a node: an internet shortcut its name without the parameter
// and its address, a file or folder shortcut its node text and its target. False for groups,
// notes, other items and nodes without an item: nothing is edited then.
struct CXLinkProperties {
    EditDialogKind kind = EditDialogKind::kWebLink;
    bool folder = false;
    Text name;
    Text target;
};
bool GetLinkProperties(const CXTreeModel& tree, const CXTreeNode* node, CXLinkProperties& properties);
// Stores the dialog's values in the node and its item; the item is bound again so that its icon
// and parameter column follow the new target.
void SetLinkProperties(CXTreeModel& tree, CXTreeNode* node, const CXLinkProperties& properties);

}  // namespace lc
