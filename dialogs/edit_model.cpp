#include "dialogs/edit_model.h"

#include <memory>

#include "model/item.h"
#include "model/tree_model.h"
#include "uikit/look_model.h"

namespace lc {

const char* EditDialogTitle(EditDialogKind kind, int mode, bool folder) {
    const bool modify = mode == kEditModeModify;
    switch (kind) {
        case EditDialogKind::kFileLink:
            if (modify) return "Modify shortcut";
            return folder ? "Add folder shortcut" : "Add file shortcut";
        case EditDialogKind::kWebLink: return modify ? "Modify internet shortcut" : "Add internet shortcut";
        case EditDialogKind::kPage: return modify ? "Edit page properties" : "Add page";
        case EditDialogKind::kWindow: return modify ? "Edit Window Properties" : "Add Window";
    }
    return "";
}

EditCheck CheckEditFields(EditDialogKind kind, TextView name, TextView second) {
    if (name.empty()) return {kFieldName, "Enter a name"};
    if (kind == EditDialogKind::kFileLink && second.empty()) return {kFieldTarget, "Enter a target"};
    if (kind == EditDialogKind::kWebLink && second.empty()) return {kFieldTarget, "Enter an URL"};
    return {};
}

Text NameFromPath(TextView path, bool folder) {
    TextView rest = path;
    if (!rest.empty() && rest.back() == u'\\') rest.remove_suffix(1);
    const size_t slash = rest.rfind(u'\\');
    if (slash == TextView::npos) return Text(path);
    TextView name = rest.substr(slash + 1);
    if (!folder) {
        const size_t dot = name.rfind(u'.');
        if (dot != TextView::npos) name = name.substr(0, dot);
    }
    return Text(name);
}

Text FirstSelectedFile(const char16_t* buffer, size_t size) {
    if (!buffer || size == 0) return Text();
    // The strings up to the first empty one, never past the buffer.
    auto stringAt = [&](size_t start, size_t& end) {
        end = start;
        while (end < size && buffer[end] != 0) ++end;
        return TextView(buffer + start, end - start);
    };
    size_t end = 0;
    const TextView first = stringAt(0, end);
    if (first.empty()) return Text();
    if (end + 1 >= size) return Text(first);
    const TextView second = stringAt(end + 1, end);
    if (second.empty()) return Text(first);  // one file: its full path
    Text path(first);
    if (path.back() != u'\\') path.push_back(u'\\');
    path.append(second);
    return path;
}

Colour OfferedPanelColour(Colour pageColour) {
    return ColorAdjust(pageColour, -40);
}

CXTreeNode* AddLink(CXTreeModel& tree, CXTreeNode* parent, EditDialogKind kind, bool folder, TextView name,
                    TextView target) {
    CXTreeNode* under = parent ? parent : tree.Root();
    CXTreeNode* node = tree.InsertNode(under, CleanName(name), CXTreeModel::kLast);
    if (!node) return nullptr;
    std::unique_ptr<CXObject> item;
    if (kind == EditDialogKind::kWebLink)
        item = std::make_unique<CXObjWeb>(Text(target));
    else if (folder)
        item = std::make_unique<CXObjFolder>(Text(target));
    else
        item = std::make_unique<CXObjFile>(Text(target));
    tree.BindItem(node, std::move(item));
    if (parent && parent != tree.Root() && !parent->IsExpanded()) tree.Expand(parent, true);
    return node;
}

bool TreeHoldsNode(const CXTreeModel& tree, const CXTreeNode* node) {
    if (!node) return false;
    for (const CXTreeNode* n = tree.FirstInList(); n; n = n->nextInList) {
        if (n == node) return true;
    }
    return false;
}

bool GetLinkProperties(const CXTreeModel& tree, const CXTreeNode* node, CXLinkProperties& properties) {
    if (!node || !node->item) return false;
    const auto* shortcut = dynamic_cast<const CXObjShortcut*>(node->item.get());
    if (!shortcut) return false;
    switch (node->item->TypeTag()) {
        case TAG_WEB:
            properties.kind = EditDialogKind::kWebLink;
            properties.folder = false;
            properties.name = tree.GetNodeText(node, TK_NAME);
            break;
        case TAG_FIL:
        case TAG_DIR:
            properties.kind = EditDialogKind::kFileLink;
            properties.folder = node->item->TypeTag() == TAG_DIR;
            properties.name = node->text;
            break;
        default: return false;
    }
    properties.target = shortcut->target;
    return true;
}

void SetLinkProperties(CXTreeModel& tree, CXTreeNode* node, const CXLinkProperties& properties) {
    if (!node || !node->item) return;
    auto* shortcut = dynamic_cast<CXObjShortcut*>(node->item.get());
    if (!shortcut) return;
    shortcut->target = properties.target;
    if (properties.kind == EditDialogKind::kWebLink &&
        shortcut->target.find(kParamPlaceholder) == Text::npos) {
        // Without a placeholder there is no parameter column: a parameter kept in the node text
        // would show as part of the name.
        node->text = CleanName(properties.name);
    } else {
        tree.SetNodeText(node, TK_NAME, properties.name);
    }
    tree.BindItem(node, node->item.get());
}

}  // namespace lc
