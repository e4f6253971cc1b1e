// The records the document reports: every operation that changes what is saved tells which page,
// panel and nodes changed and how, and no listener misses a change.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/backup.h"
#include "tests/unit/model_store/workspace_scene.h"

namespace lc {
namespace {

using test::AddNode;
using test::Scene;
using test::TestWorkspace;

// Each record as "kind page panel node", the panel and node by name.
struct RecordLog : CXWorkspaceObserver {
    // The panel and node parts are left out when the change carries none, so a page event reads
    // just "page added 2". Names are read at the moment of the report: renaming "Q" to "Q2" logs
    // "panel name 0 Q2", with the new name.
    void OnChange(const CXChange& c) override {
        std::string line = ChangeKindName(c.kind);
        line += " " + std::to_string(c.page);
        if (c.panel) line += " " + Utf16ToUtf8(c.panel->name);
        if (c.node) line += " " + Utf16ToUtf8(c.node->text());
        records.push_back(line);
    }
    // Counted apart from the records, because one operation can send several records but must give
    // a single summary.
    void OnWorkspaceChanged() override { ++summaries; }
    std::vector<std::string> records;
    int summaries = 0;
};

// One row of the table: the label for a failure trace, the operation to run on a fresh scene, and
// the exact records expected, in order.
struct ChangeCase {
    const char* what;
    std::function<void(Scene&)> change;
    std::vector<std::string> records;
};

TEST(Changes, EveryOperationReportsWhatItChanged) {
    const ChangeCase cases[] = {
        {"group added", [](Scene& t) { t.commands.AddGroup(t.Q(), nullptr); },
         {"nodes added 0 Q new", "node changed 0 Q new"}},
        {"link added", [](Scene& t) { t.commands.AddLink(t.Q(), nullptr, EditDialogKind::kWebLink, false); },
         {"nodes added 0 Q Named", "node changed 0 Q Named"}},
        {"item renamed", [](Scene& t) { t.commands.RenameItem(t.P(), t.note, TK_NAME, u"memo"); },
         {"node changed 0 P memo"}},
        {"link edited", [](Scene& t) { t.commands.EditProperties(t.P(), t.web); },
         {"node changed 0 P Named\t", "node changed 0 P Named\t"}},
        {"note resized", [](Scene& t) { t.commands.ResizeNote(t.P(), t.note, 40); }, {"node changed 0 P note"}},
        {"item deleted", [](Scene& t) { t.commands.DeleteNode(t.P(), t.web); }, {"nodes removed 0 P Web"}},
        {"items dropped", [](Scene& t) {
             // Joins the insertion into Q and the deletion from P into one undo step. It is
             // destroyed when the lambda returns, so the step has ended before the loop counts
             // steps and summaries.
             CXUndoStep drag(t.undo());  // as the page holds one over a drag
             t.P().tree().SelectOnly(t.web, false);
             CXArchive records;
             // The selected items travel as text and are parsed again by LoadText, so the drop
             // works from records and not from the source nodes.
             records.SetText(t.commands.BeginSelectionDrag(t.P()));
             records.LoadText();
             // DropIntoTree is given no position, so the target row must be set on the tree
             // beforehand.
             t.Q().tree().SetDrop(t.Q().tree().Root()->firstChild, DM_INTO);
             t.commands.DropIntoTree(t.Q(), records);
             // True means a move: the source items go only now, after the copies are in, which is
             // why "nodes added" comes before "nodes removed".
             t.commands.EndSelectionDrag(t.P(), true);
         },
         {"nodes added 0 Q Web", "nodes removed 0 P Web"}},
        {"panel added", [](Scene& t) { t.commands.AddPanel(1, Point{5, 5}); }, {"panel added 1 Named"}},
        {"panel deleted", [](Scene& t) { t.commands.DeletePanel(t.Q(), false); }, {"panel removed 0 Q"}},
        {"panel renamed", [](Scene& t) { t.commands.RenamePanel(t.Q(), u"Q2"); }, {"panel name 0 Q2"}},
        {"panel edited", [](Scene& t) { t.commands.EditPanel(t.Q()); }, {"panel name 0 Named", "panel colour 0 Named"}},
        {"panel placed", [](Scene& t) { t.commands.PlacePanel(t.Q(), Rect{1, 2, 301, 202}); }, {"panel rect 0 Q"}},
        {"panels shifted", [](Scene& t) { t.ws.ShiftPanels(0, 0, 10); }, {"panel rect 0 P", "panel rect 0 Q"}},
        {"panel to another page", [](Scene& t) { t.ws.MovePanelToPage(&t.Q(), 1); }, {"panel moved 1 Q"}},
        {"page added", [](Scene& t) { t.commands.AddPage(0); }, {"page added 2"}},
        {"page deleted", [](Scene& t) { t.commands.DeletePage(1); }, {"page removed 1"}},
        {"page renamed", [](Scene& t) { t.commands.RenamePage(1, u"2"); }, {"page name 1"}},
        {"page edited", [](Scene& t) { t.commands.EditPage(1); }, {"page name 1", "page colour 1"}},
        {"pages swapped", [](Scene& t) { t.commands.SwapPages(0, 1); }, {"page moved 1"}},
        {"page moved", [](Scene& t) { t.ws.MovePage(1, 0); }, {"page moved 0"}},
        // The restored page is built before the current ones go, so that a failure leaves them.
        {"restore", [](Scene& t) { t.RestoreOnePage(); },
         {"page added 2", "panel added 2 B", "nodes added 2 B b", "page removed 1", "page removed 0"}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scene t;
        // Steps left from building the scene would spoil the count of exactly one below.
        t.undo().Clear();
        RecordLog log;
        t.ws.AddObserver(&log);
        c.change(t);
        // Whole lists are compared, so a missing, extra or reordered record fails the case.
        EXPECT_EQ(log.records, c.records);
        EXPECT_EQ(log.summaries, 1) << "heard once, when the change ended";
        EXPECT_EQ(t.undo().StepCount(), 1u);
        // The log is declared after the scene and so is destroyed before it; the document must not
        // keep a pointer to it.
        t.ws.RemoveObserver(&log);
    }
}

// Edits through every public operation, one at a time: the modified flag (the summary) and the
// undo history hear of each.
TEST(Changes, NoChangeGoesUnheard) {
    // One scene serves all the edits, and their order matters. RemovePanel takes the panel that
    // AddPanel has just put on page 1, and MovePage(2, 0) needs the third page that AppendPage
    // made.
    Scene t;
    t.undo().Clear();
    RecordLog log;
    t.ws.AddObserver(&log);
    CXTreeModel& tree = t.P().tree();
    const std::function<void()> edits[] = {
        [&] { tree.SetText(t.note, u"a"); },
        [&] { tree.SetNodeText(t.note, TK_NAME, u"b"); },
        [&] { tree.SetTarget(t.web, u"http://b/"); },
        [&] { tree.SetNoteSize(t.note, 30); },
        [&] { tree.BindItem(t.note, std::make_unique<CXObjGroup>()); },
        [&] { tree.AppendNode(tree.Root(), u"c"); },
        [&] { tree.DeleteNode(tree.Root()->lastChild); },
        [&] { tree.DeleteVisible(t.note); },
        [&] { t.ws.SetPanelRect(t.Q(), Rect{0, 0, 10, 10}); },
        [&] { t.ws.SetPanelName(t.Q(), u"q"); },
        [&] { t.ws.SetPanelColour(t.Q(), 0x123456); },
        [&] { t.ws.MovePanelToPage(&t.Q(), 1); },
        [&] { t.ws.AddPanel(1, u"new", Rect{}, kWhite); },
        [&] { t.ws.RemovePanel(t.ws.Page(1)->panels.back().get()); },
        [&] { t.ws.ShiftPanels(1, 5, 5); },
        [&] { t.ws.SetPageName(1, u"x"); },
        [&] { t.ws.SetPageColour(1, 0x654321); },
        [&] { t.ws.AppendPage(u"y", kWhite); },
        [&] { t.ws.MovePage(2, 0); },
        [&] { t.ws.SwapPages(0, 1); },
        [&] { t.ws.RemovePage(0); },
    };
    int i = 0;
    for (const auto& edit : edits) {
        // A failure is traced by its index in the list, counted from 0: 5 is AppendNode, 20 is
        // RemovePage.
        SCOPED_TRACE(i++);
        // Taken anew on each pass, since the undo and redo at the end of the previous pass may
        // have been heard too.
        const int heard = log.summaries;
        const std::vector<Text> before = t.ws.PageTexts();
        const size_t steps = t.undo().StepCount();
        edit();
        // An edit that changed nothing would make the comparison after Undo pass without proving
        // anything, so the test stops here.
        ASSERT_NE(t.ws.PageTexts(), before) << "the edit changed something";
        EXPECT_EQ(log.summaries, heard + 1);
        EXPECT_EQ(t.undo().StepCount(), steps + 1);
        ASSERT_TRUE(t.undo().Undo());
        EXPECT_EQ(t.ws.PageTexts(), before);
        // Puts the edit back, because later edits build on its result.
        ASSERT_TRUE(t.undo().Redo());
    }
}

TEST(Changes, ANodeBroughtBackIsSelectedAndItsGroupsStayExpanded) {
    Scene t;
    t.undo().Clear();
    CXTreeModel& tree = t.P().tree();
    // Another node is selected before the deletion, so the checks below can tell that undo moves
    // the selection to the returned node.
    tree.SelectOnly(t.note, false);
    ASSERT_TRUE(t.commands.DeleteNode(t.P(), t.web));
    ASSERT_TRUE(t.undo().Undo());
    // The pointer dates from before the deletion, so this and the next checks require undo to
    // bring back the same node object, at its old place as the group's first child.
    EXPECT_TRUE(tree.HoldsNode(t.web));
    EXPECT_EQ(t.web->parent, t.group);
    EXPECT_EQ(t.group->firstChild, t.web);
    EXPECT_TRUE(t.group->IsExpanded());
    EXPECT_TRUE(t.web->IsSelected());
    EXPECT_FALSE(t.note->IsSelected());
    EXPECT_EQ(tree.CurrentNode(), t.web);
}

}  // namespace
}  // namespace lc
