/*
 * Holds the dialogs' titles, field checks and path handling as plain functions that keep no state.
 * The path functions work on views of the caller's text and return texts of their own.
 */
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
    // The name is tested first, so when both fields are empty the message and the focus go to the
    // name.
    if (name.empty()) return {kFieldName, "Enter a name"};
    if (kind == EditDialogKind::kFileLink && second.empty()) return {kFieldTarget, "Enter a target"};
    if (kind == EditDialogKind::kWebLink && second.empty()) return {kFieldTarget, "Enter an URL"};
    return {};
}

// For a file, "C:\Docs\report.final.txt" gives "report.final"; for a folder, "C:\Docs\" gives
// "Docs". A drive root "C:\" has no backslash left after the trim and comes back whole.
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
    // The buffer ends with the first string, so there is no second one to read.
    if (end + 1 >= size) return Text(first);
    // The start is passed by value, so end can be both the source of the argument and the output.
    const TextView second = stringAt(end + 1, end);
    if (second.empty()) return Text(first);  // one file: its full path
    Text path(first);
    // A drive root already ends in a backslash: "C:\" and "a.txt" give "C:\a.txt", while "C:\Docs"
    // needs one added.
    if (path.back() != u'\\') path.push_back(u'\\');
    path.append(second);
    return path;
}

Colour OfferedPanelColour(Colour pageColour) {
    return ColorAdjust(pageColour, -40);
}

}  // namespace lc
