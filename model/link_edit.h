// What the property dialogs' values do to a panel's tree: new shortcuts, and the properties of an
// existing one read out and stored back. The dialogs and the commands over the document share them.
#pragma once

#include "util/text.h"

namespace lc {

class CXTreeModel;
class CXTreeNode;

enum class EditDialogKind { kFileLink, kWebLink, kPage, kWindow };

// Modes of the dialogs (as the dialog base keeps them).
constexpr int kEditModeAdd = 1;
constexpr int kEditModeModify = 2;

// A new file, folder or internet shortcut (by kind and folder flag) named `name` as the last child
// of `parent` (the root when none), or its first with `first`; a collapsed parent is expanded. The
// new node, or none when the parent takes no more children.
CXTreeNode* AddLink(CXTreeModel& tree, CXTreeNode* parent, EditDialogKind kind, bool folder, TextView name,
                    TextView target, bool first = false);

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
