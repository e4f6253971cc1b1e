// Items and whole panels dragged out of the document, and records dropped into it.
#include "model/page_file.h"
#include "model/snap_model.h"
#include "model/workspace_commands.h"
#include "model/workspace_undo.h"

namespace lc {
namespace {

constexpr TextView kNewWindowName = u"New window";

// Looks only for a first record; rewinding before and after lets the caller read from the start,
// whatever was read earlier.
bool HoldsItems(CXArchive& records) {
    records.Reset();
    TypeTag tag = 0;
    int level = 0;
    TextView name;
    const bool any = records.NextItem(tag, level, name);
    records.Reset();
    return any;
}

// The rectangle moved into the area as little as it takes (left and top win when it is larger),
// then on the grid of the area's origin where it had to move.
Rect FitInside(const Rect& r, const Rect& area, int grid) {
    int dx = 0, dy = 0;
    if (r.right > area.right) dx = area.right - r.right;
    if (r.left + dx < area.left) dx = area.left - r.left;
    if (r.bottom > area.bottom) dy = area.bottom - r.bottom;
    if (r.top + dy < area.top) dy = area.top - r.top;
    if (dx == 0 && dy == 0) return r;
    Rect moved{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    // Snapping toward the origin keeps the right and bottom inside; only a larger one crosses them.
    const int sx = dx == 0 ? 0 : area.left + SnapToGrid(moved.left - area.left, grid) - moved.left;
    const int sy = dy == 0 ? 0 : area.top + SnapToGrid(moved.top - area.top, grid) - moved.top;
    return Rect{moved.left + sx, moved.top + sy, moved.right + sx, moved.bottom + sy};
}

}  // namespace

// The nodes stay in the tree while the drag runs. The marks set here are how EndSelectionDrag
// finds them again, so each call needs its partner.
Text CXWorkspaceCommands::BeginSelectionDrag(CXDocPanel& panel) {
    CXTreeModel& tree = panel.tree();
    CXArchive writer;
    tree.WriteSelection(writer);
    tree.MarkDragged(false);
    return writer.text();
}

void CXWorkspaceCommands::EndSelectionDrag(CXDocPanel& panel, bool moved) {
    CXTreeModel& tree = panel.tree();
    CXUndoStep step(doc_.undo());
    if (moved) {
        // The marked nodes are the dragged tops; a drop into this same tree added only new nodes.
        std::vector<CXTreeNode*> dragged;
        for (CXTreeNode* n : tree.AllNodes())
            if (n->Has(NF_DRAGGED)) dragged.push_back(n);
        for (CXTreeNode* n : dragged) tree.DeleteVisible(n);
    }
    tree.ClearDraggedMarks();
    if (moved && tree.FilterActive()) tree.ApplyFilter(Text(tree.FilterText()));
}

Text CXWorkspaceCommands::BeginPanelDrag(CXDocPanel& panel) {
    CXTreeModel& tree = panel.tree();
    panel.savedRect = panel.rect;
    CXArchive writer;
    tree.WriteWholePanel(writer, panel);
    tree.MarkDragged(true);
    return writer.text();
}

void CXWorkspaceCommands::EndPanelDrag(CXDocPanel& panel, bool moved) {
    if (moved && DeletePanel(panel, false)) return;
    // PageOf only compares addresses, so the marks are cleared only on a panel the document still
    // holds.
    if (doc_.PageOf(&panel) >= 0) panel.tree().ClearDraggedMarks();
}

bool CXWorkspaceCommands::DropIntoTree(CXDocPanel& panel, CXArchive& records) {
    // A drop that inserts nothing must not let a moving source delete what it sent.
    if (!HoldsItems(records)) return false;
    CXUndoStep step(doc_.undo());
    return panel.tree().DropRecords(records);
}

CXDocPanel* CXWorkspaceCommands::DropAsNewWindow(int page, Point at, CXArchive& records, Colour plain) {
    const CXDocPage* shown = doc_.Page(page);
    if (!shown || !HoldsItems(records)) return nullptr;
    Text name(kNewWindowName);
    Colour colour = plain;
    int width = kNewPanelWidth, height = kNewPanelHeight;
    int unwrap = 0;
    records.Reset();
    TypeTag tag = 0;
    int level = 0;
    TextView text;
    records.NextItem(tag, level, text);
    if (tag == TAG_WND) {
        name = Text(text);
        colour = records.ItemColour();
        Rect saved;
        if (ParseRect(records.Value(KEY_POS, TextView()), saved) >= 0) {
            width = saved.Width();
            height = saved.Height();
        }
        unwrap = 1;
    } else if (tag == TAG_GRP) {
        const Text first(text);
        int tops = 0;
        records.Reset();
        while (tops < 2 && records.NextItem(tag, level, text))
            if (level == 0) ++tops;
        if (tops == 1) {
            name = first;
            unwrap = 1;
        }
    }
    // Checked before the panel exists, so a damaged drop leaves no empty panel behind.
    CXTreeModel probe;
    if (!probe.CanInsertWhole(records, probe.Root(), unwrap)) return nullptr;
    CXUndoStep step(doc_.undo());
    const int x = at.x + shown->horizontalOffset, y = at.y + 1 + shown->verticalOffset;
    CXDocPanel* panel = doc_.AddPanel(page, name, Rect{x, y, x + width, y + height}, colour);
    if (!panel) return nullptr;
    panel->tree().InsertFromData(records, panel->tree().Root(), CXTreeModel::kLast, unwrap);
    panel->tree().ClearSelection();
    return panel;
}

CXDocPanel* CXWorkspaceCommands::SendPanelToPage(CXDocPanel& panel, int page, const Rect& visible,
                                                 bool copy) {
    const int from = doc_.PageOf(&panel);
    const CXDocPage* to = doc_.Page(page);
    if (from < 0 || from == page || !to) return nullptr;
    const Rect at = FitInside(panel.rect, UnscrolledOnPage(visible, *to), doc_.grid());
    CXUndoStep step(doc_.undo());
    CXDocPanel* there = &panel;
    if (copy) {
        CXArchive written;
        panel.tree().WriteWholePanel(written, panel);
        CXArchive records;
        records.SetText(written.text());
        records.LoadText();
        there = doc_.AddPanel(page, panel.name, at, panel.colour);
        if (!there) return nullptr;
        doc_.SetPanelRect(*there, at);  // as the moved one: where it lay, not snapped again on this page
        there->filterText = panel.filterText;
        there->tree().InsertFromData(records, there->tree().Root(), CXTreeModel::kLast, 1);
        there->tree().ClearSelection();
    } else {
        // Placed before it moves, so that a view of that page makes its window there.
        const Rect was = panel.rect;
        doc_.SetPanelRect(panel, at);
        if (!doc_.MovePanelToPage(&panel, page)) {
            doc_.SetPanelRect(panel, was);
            return nullptr;
        }
    }
    doc_.SelectPage(page);
    return there;
}

}  // namespace lc
