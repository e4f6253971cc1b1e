/*
 * Carries dialog values into tree nodes and back. AddLink inserts a plain node first and then
 * binds a shortcut item to it. GetLinkProperties and SetLinkProperties work on nodes that already
 * carry a shortcut and turn the others away.
 */
#include "model/link_edit.h"

#include <memory>

#include "model/item.h"
#include "model/tree_model.h"

namespace lc {

CXTreeNode* AddLink(CXTreeModel& tree, CXTreeNode* parent, EditDialogKind kind, bool folder, TextView name,
                    TextView target, bool first) {
    CXTreeNode* under = parent ? parent : tree.Root();
    // A null position puts the node first among its parent's children.
    CXTreeNode* node = tree.InsertNode(under, CleanName(name), first ? nullptr : CXTreeModel::kLast);
    if (!node) return nullptr;
    std::unique_ptr<CXObject> item;
    if (kind == EditDialogKind::kWebLink)
        item = std::make_unique<CXObjWeb>(Text(target));
    else if (folder)
        item = std::make_unique<CXObjFolder>(Text(target));
    else
        item = std::make_unique<CXObjFile>(Text(target));
    tree.BindItem(node, std::move(item));
    // The root and a null parent are passed over; another parent must be open for the new node to
    // show.
    if (parent && parent != tree.Root() && !parent->IsExpanded()) tree.Expand(parent, true);
    return node;
}

bool TreeHoldsNode(const CXTreeModel& tree, const CXTreeNode* node) {
    if (!node) return false;
    return tree.HoldsNode(node);
}

bool GetLinkProperties(const CXTreeModel& tree, const CXTreeNode* node, CXLinkProperties& properties) {
    if (!node) return false;
    // The tag is checked before anything is written, so a refused node leaves `properties` as it
    // was.
    switch (node->ItemTag()) {
        case TAG_WEB:
            properties.kind = EditDialogKind::kWebLink;
            properties.folder = false;
            properties.name = tree.GetNodeText(node, TK_NAME);
            break;
        case TAG_FIL:
        case TAG_DIR:
            properties.kind = EditDialogKind::kFileLink;
            properties.folder = node->ItemTag() == TAG_DIR;
            properties.name = node->text();
            break;
        default: return false;
    }
    properties.target = node->Payload();
    return true;
}

void SetLinkProperties(CXTreeModel& tree, CXTreeNode* node, const CXLinkProperties& properties) {
    if (!node || !IsShortcutTag(node->ItemTag())) return;
    // The new target decides here, since the node keeps its old one until SetTarget below.
    // CleanName without keepFirstTab turns a TAB in the name into a space, so that it cannot start
    // a parameter.
    if (properties.kind == EditDialogKind::kWebLink &&
        properties.target.find(kParamPlaceholder) == Text::npos) {
        // Without a placeholder there is no parameter column: a parameter kept in the node text
        // would show as part of the name.
        tree.SetText(node, CleanName(properties.name));
    } else {
        tree.SetNodeText(node, TK_NAME, properties.name);
    }
    tree.SetTarget(node, properties.target);
}

}  // namespace lc
