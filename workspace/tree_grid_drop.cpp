// The tree as a drop target: the drop mark follows the pointer, the status bar says whether a
// release would drop, and the drop goes to the panel (which inserts into the document).
#include "uikit/edit_float.h"
#include "workspace/shell_files.h"
#include "workspace/tree_grid.h"

namespace lc {

void CXTreeGridCtrl::OnDragEnter(int kind) {
    if (kind == DK_NONE) return;
    SetDrop(nullptr, 0);
    if (gridOwner_) gridOwner_->OnTreeDragEnter();
    SetFocus(hwnd());
}

bool CXTreeGridCtrl::OnDragOver(int, POINT p) {
    const bool ok = model_->DragOver(Point{p.x, p.y});
    ShowStatusText(ok ? kDropHereText : kNoDropText);
    return ok;
}

void CXTreeGridCtrl::OnDragLeave() {
    SetDrop(nullptr, 0);
}

bool CXTreeGridCtrl::OnDrop(const DropData& data, POINT) {
    bool inserted = false;
    if (model_->DropNode()) {
        CXArchive records;
        CXShellFileSystem files;
        ReadDropData(data, records, files);
        records.LoadText();
        // The owner may run messages (a document change repaints other windows): hold the alive flag.
        const std::shared_ptr<bool> alive = alive_;
        inserted = gridOwner_ ? gridOwner_->OnTreeDrop(records) : model_->DropRecords(records);
        if (!*alive) return inserted;
    }
    SetFocus(hwnd());
    SetDrop(nullptr, 0);
    return inserted;
}

}  // namespace lc
