// Items and whole panels dragged out of the document, and records dropped into it.
#include "model/page_file.h"
#include "model/workspace_commands.h"
#include "model/workspace_undo.h"

namespace lc {
namespace {

constexpr TextView kNewWindowName = u"New window";

bool HoldsItems(CXArchive& records) {
    records.Reset();
    TypeTag tag = 0;
    int level = 0;
    TextView name;
    const bool any = records.NextItem(tag, level, name);
    records.Reset();
    return any;
}

}  // namespace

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

}  // namespace lc
