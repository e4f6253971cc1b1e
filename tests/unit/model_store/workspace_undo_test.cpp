// Undo and redo over the workspace document: every kind of change taken back and done again, the
// document compared whole with what it was before and after.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "model/backup.h"
#include "model/workspace_commands.h"
#include "tests/unit/model_store/workspace_fixture.h"
#include "tests/unit/model_store/workspace_scene.h"

namespace lc {
namespace {

using test::AddNode;
using test::Outline;
using test::Scene;
using test::TestWorkspace;

class Undo : public ::testing::Test, public Scene {};

TEST_F(Undo, EveryKindOfStepIsTakenBackAndDoneAgain) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"item added", [](Scene& t) { t.commands.AddGroup(t.P(), t.group); }},
        {"link added", [](Scene& t) { t.commands.AddLink(t.Q(), nullptr, EditDialogKind::kWebLink, false); }},
        {"items deleted",
         [](Scene& t) {
             t.P().tree().SelectOnly(t.group, false);
             t.commands.DeleteSelected(t.P());
         }},
        {"one item deleted with its subtree", [](Scene& t) { t.commands.DeleteNode(t.P(), t.group); }},
        {"item renamed",
         [](Scene& t) {
             CXUndoStep step(t.undo());
             t.P().tree().SetNodeText(t.web, TK_NAME, u"Renamed");
         }},
        {"parameter typed",
         [](Scene& t) {
             CXUndoStep step(t.undo());
             t.P().tree().SetNodeText(t.web, TK_PARAM, u"two words");
         }},
        {"link edited in its dialog", [](Scene& t) { t.commands.EditProperties(t.P(), t.web); }},
        {"items dragged to another panel",
         [](Scene& t) {
             CXUndoStep step(t.undo());
             t.P().tree().SelectOnly(t.web, false);
             CXArchive records;
             t.P().tree().WriteSelection(records);
             records.LoadText();
             t.Q().tree().InsertFromData(records, t.Q().tree().Root(), CXTreeModel::kLast, 0);
             t.P().tree().DeleteNode(t.web);
         }},
        {"panel added",
         [](Scene& t) {
             t.commands.AddPanel(1, Point{40, 40});
         }},
        {"panel deleted", [](Scene& t) { t.commands.DeletePanel(t.P(), true); }},
        {"panel edited", [](Scene& t) { t.commands.EditPanel(t.Q()); }},
        {"panel renamed", [](Scene& t) { t.commands.RenamePanel(t.Q(), u"Q2"); }},
        {"panel moved and resized",
         [](Scene& t) { t.commands.PlacePanel(t.Q(), Rect{20, 300, 420, 650}); }},
        {"panel moved to another page",
         [](Scene& t) {
             CXUndoStep step(t.undo());
             t.ws.MovePanelToPage(&t.P(), 1);
         }},
        {"page added", [](Scene& t) { t.commands.AddPage(0); }},
        {"page deleted", [](Scene& t) { t.commands.DeletePage(0); }},
        {"page edited", [](Scene& t) { t.commands.EditPage(1); }},
        {"page renamed", [](Scene& t) { t.commands.RenamePage(0, u"First"); }},
        {"pages reordered", [](Scene& t) { t.commands.SwapPages(1, 0); }},
        {"import as one step",
         [](Scene& t) {
             CXUndoStep step(t.undo());
             for (int i = 0; i < 2; ++i) {
                 CXUndoStep inner(t.undo());
                 t.ws.AppendPage(u"Imported", kWhite);
                 CXDocPanel& panel = t.ws.NewPanel(u"I");
                 AddNode(panel.tree(), nullptr, u"x", std::make_unique<CXObjWeb>(u"http://x/"));
             }
         }},
        {"restore as one step",
         [](Scene& t) { t.RestoreOnePage(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene t;
        const std::vector<Text> before = t.ws.PageTexts();
        const auto objectsBefore = t.Objects();
        c.change(t);
        const std::vector<Text> after = t.ws.PageTexts();
        const auto objectsAfter = t.Objects();
        ASSERT_NE(after, before);
        ASSERT_EQ(t.undo().StepCount(), 1u);

        // Pages, panels and nodes come back as the same objects, groups expanded as they were.
        const int changes = t.count.changes;
        ASSERT_TRUE(t.undo().Undo());
        EXPECT_EQ(t.ws.PageTexts(), before);
        EXPECT_TRUE(t.Objects() == objectsBefore);
        EXPECT_GT(t.count.changes, changes);  // the restored workspace is saved
        EXPECT_FALSE(t.undo().CanUndo());
        ASSERT_TRUE(t.undo().Redo());
        EXPECT_EQ(t.ws.PageTexts(), after);
        EXPECT_TRUE(t.Objects() == objectsAfter);
        EXPECT_FALSE(t.undo().CanRedo());
        ASSERT_TRUE(t.undo().Undo());
        EXPECT_EQ(t.ws.PageTexts(), before);
        EXPECT_TRUE(t.Objects() == objectsBefore);
    }
}

TEST_F(Undo, AStepWhoseNodeALaterStepDeletedComesBackWithIt) {
    const std::vector<Text> start = ws.PageTexts();
    {
        // The inner scope ends this step before the next command, which keeps the parameter and
        // the deletion as separate steps.
        CXUndoStep step(undo());
        P().tree().SetNodeText(web, TK_PARAM, u"kept");
    }
    const std::vector<Text> renamed = ws.PageTexts();
    P().tree().SelectOnly(group, false);
    ASSERT_TRUE(commands.DeleteSelected(P()));
    ASSERT_TRUE(commands.DeletePage(1));
    const std::vector<Text> end = ws.PageTexts();

    // The first undo brings back page Two and the second the group, which leaves the typed
    // parameter as the one step still in force.
    ASSERT_TRUE(undo().Undo());
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(ws.PageTexts(), renamed);
    EXPECT_EQ(Outline(ws.Tree(0, 0)), "0 g\n1 Web\tkept\n1 note\n");  // the parameter kept
    // The node this step changed has been deleted and made again since, so taking it back cannot
    // depend on the old node's address.
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(ws.PageTexts(), start);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(undo().Redo());
    EXPECT_EQ(ws.PageTexts(), end);
}

TEST_F(Undo, OnlyChangesMakeStepsAndANewStepDropsWhatWasTakenBack) {
    ui.ok = false;
    EXPECT_EQ(commands.AddPage(0), -1);
    // The page already has this name, so nothing changes and no step is made.
    EXPECT_FALSE(commands.RenamePage(0, u"One"));
    { CXUndoStep nothing(undo()); }
    EXPECT_EQ(undo().StepCount(), 0u);
    EXPECT_FALSE(undo().Undo());

    commands.RenamePage(0, u"A");
    commands.RenamePage(0, u"B");
    ASSERT_TRUE(undo().Undo());
    // B was taken back, so this step follows A and puts an end to redoing B. Undoing it therefore
    // leads to A.
    commands.RenamePage(0, u"C");
    EXPECT_FALSE(undo().CanRedo());
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(ws.PageName(0), u"A");

    // No step is taken back while another one is under way.
    CXUndoStep open(undo());
    // The rename to A could still be undone at this point, so the refusal comes from the open step
    // and not from an empty history.
    EXPECT_FALSE(undo().Undo());
}

TEST_F(Undo, TheLastHundredStepsAreKept) {
    for (int i = 1; i <= int(CXWorkspaceUndo::kMaxSteps) + 5; ++i)
        commands.RenamePage(1, u"Name " + Widen(std::to_string(i)));
    // Five steps more than the limit were made, so the five oldest are gone. Undoing the rest
    // stops before the sixth rename, where the name is "Name 5".
    EXPECT_EQ(undo().StepCount(), CXWorkspaceUndo::kMaxSteps);
    int undone = 0;
    while (undo().Undo()) ++undone;
    EXPECT_EQ(undone, int(CXWorkspaceUndo::kMaxSteps));
    EXPECT_EQ(ws.PageName(1), u"Name 5");
}

// A new page like the last one (same name and colour, no panels): the pages before and after the
// change end alike, and only the one added must go again.
TEST_F(Undo, APageAddedLikeTheLastOneIsTakenBack) {
    ws.AddPage(ui.name, ui.colour);
    undo().Clear();
    const std::vector<Text> before = ws.PageTexts();
    ASSERT_EQ(commands.AddPage(0), 3);
    ASSERT_EQ(ws.PageTexts()[3], before[2]);
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(ws.PageTexts(), before);
    ASSERT_TRUE(undo().Redo());
    EXPECT_EQ(ws.PageCount(), 4);
}

// Each step keeps what its change took out or overwrote: the history is bounded by those bytes,
// the oldest steps going first, the newest steps still taken back.
TEST_F(Undo, TheHistoryIsBoundedByTheBytesItsStepsKeep) {
    const size_t chars = size_t(2) << 20;
    undo().Clear();
    for (int i = 1; i <= 30; ++i) {
        CXUndoStep step(undo());
        P().tree().SetNodeText(web, TK_NAME, Text(chars, char16_t(u'a' + i % 26)) + FromInt(i));
    }
    const size_t stepBytes = chars * sizeof(char16_t);
    EXPECT_LE(undo().HistoryBytes(), CXWorkspaceUndo::kMaxBytes + stepBytes);
    EXPECT_LT(undo().StepCount(), size_t(30));
    EXPECT_GE(undo().StepCount(), CXWorkspaceUndo::kMaxBytes / (stepBytes + 4096) - 1);
    ASSERT_TRUE(undo().Undo());
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(P().tree().GetNodeText(web, TK_NAME), Text(chars, char16_t(u'a' + 28 % 26)) + FromInt(28));

    // One edit in a large tree keeps the edit, not the tree.
    CXDocPanel& big = ws.NewPanel(u"Big", {0, 300, 300, 600});
    for (int i = 0; i < 20000; ++i)
        AddNode(big.tree(), nullptr, u"item " + FromInt(i), std::make_unique<CXObjWeb>(u"http://example.org/" + FromInt(i)));
    undo().Clear();
    for (int i = 0; i < 100; ++i) commands.RenameItem(big, big.tree().Root()->firstChild, TK_NAME, u"Renamed " + FromInt(i));
    EXPECT_EQ(undo().StepCount(), 100u);
    EXPECT_LT(undo().HistoryBytes(), size_t(100) * 1024);
}

TEST_F(Undo, ARebuiltPageKeepsItsScrollAndFiltersAndIsShown) {
    ws.Page(0)->verticalOffset = 120;
    Q().filterText = u"h";
    ws.SelectPage(0);
    // The rename touches P, yet undoing it rebuilds the whole page. That is why the scroll
    // position and the filter of its neighbour Q are checked as well.
    commands.RenamePanel(P(), u"Renamed");
    // Page Two is shown before the undo, so the return to page 0 is the work of the undo.
    ws.SelectPage(1);
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(ws.current(), 0);
    EXPECT_EQ(ws.Page(0)->verticalOffset, 120);
    EXPECT_EQ(Q().filterText, u"h");
    EXPECT_EQ(P().name, u"P");
}

TEST_F(Undo, AChangeMadeOutsideAStepIsAStepOfItsOwn) {
    // Before anything marks where undo starts (the pages loading), a change makes no step.
    ws.SetPanelName(Q(), u"Early");
    EXPECT_EQ(undo().StepCount(), 0u);

    undo().Clear();
    const std::vector<Text> before = ws.PageTexts();
    ws.SetPanelRect(P(), Rect{50, 60, 350, 260});
    ASSERT_EQ(undo().StepCount(), 1u);
    ws.SetPanelRect(P(), Rect{50, 60, 350, 260});  // nothing new
    EXPECT_EQ(undo().StepCount(), 1u);
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(ws.PageTexts(), before);
    EXPECT_TRUE(undo().CanRedo());  // what undoing changed made no step

    // Nodes moved to another panel without a step: the copy and the delete are a step each. The
    // link kept its identity through the undo.
    ASSERT_EQ(P().tree().Root()->firstChild->firstChild, web);
    CXArchive records;
    P().tree().Expand(group, true);
    P().tree().SelectOnly(web, false);
    P().tree().WriteSelection(records);
    records.LoadText();
    ASSERT_TRUE(Q().tree().InsertFromData(records, Q().tree().Root(), CXTreeModel::kLast, 0));
    EXPECT_EQ(undo().StepCount(), 1u);
    P().tree().DeleteNode(web);
    ASSERT_EQ(undo().StepCount(), 2u);  // the move replaced the step taken back
    ASSERT_TRUE(undo().Undo());
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(ws.PageTexts(), before);
    EXPECT_EQ(P().tree().Root()->firstChild->firstChild, web);
}

// Running out of memory while a step is recorded, at each allocation the history makes for it in
// turn: the change stays in the document and is saved, the history goes (undo does nothing), and
// the next change is recorded again.
TEST(UndoOutOfMemory, AStepThatCannotBeRecordedDropsTheHistoryNeverTheChange) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"item renamed", [](Scene& t) { t.commands.RenameItem(t.P(), t.web, TK_NAME, u"Renamed"); }},
        {"item renamed outside a step", [](Scene& t) { t.P().tree().SetNodeText(t.web, TK_NAME, u"Renamed"); }},
        {"group deleted with its items", [](Scene& t) { t.commands.DeleteNode(t.P(), t.group); }},
        {"item deleted outside a step", [](Scene& t) { t.P().tree().DeleteNode(t.note); }},
        {"group added", [](Scene& t) { t.commands.AddGroup(t.P(), t.group); }},
        {"panel deleted", [](Scene& t) { t.commands.DeletePanel(t.Q(), false); }},
        {"page deleted", [](Scene& t) { t.commands.DeletePage(1); }},
        {"restore", [](Scene& t) { t.RestoreOnePage(); }},
    };
    for (const Case& c : cases) {
        Scene expected;
        expected.undo().Clear();
        expected.commands.RenamePage(0, u"Earlier");
        c.change(expected);
        int allocations = 0;
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::string(c.what) + ", allocation " + std::to_string(failAt));
            Scene t;
            t.undo().Clear();
            t.commands.RenamePage(0, u"Earlier");  // a step of the history that goes
            int calls = 0;
            t.undo().SetAllocationProbe([&] {
                if (++calls == failAt) throw std::bad_alloc();
            });
            const int changes = t.count.changes;
            c.change(t);
            t.undo().SetAllocationProbe(nullptr);
            if (calls < failAt) break;  // each allocation of the step has failed once
            allocations = failAt;

            EXPECT_EQ(t.ws.PageTexts(), expected.ws.PageTexts());
            EXPECT_GT(t.count.changes, changes);  // saved
            EXPECT_EQ(t.undo().StepCount(), 0u);
            EXPECT_FALSE(t.undo().Undo());
            EXPECT_EQ(t.ws.PageTexts(), expected.ws.PageTexts());

            const std::vector<Text> before = t.ws.PageTexts();
            t.commands.RenamePage(0, u"Later");
            ASSERT_EQ(t.undo().StepCount(), 1u);
            ASSERT_TRUE(t.undo().Undo());
            EXPECT_EQ(t.ws.PageTexts(), before);
        }
        EXPECT_GT(allocations, 0) << c.what;
    }
}

// A page whose view stopped scrolling: its panels keep the places they show at and are saved
// there, without a step of their own; the steps kept follow, so that a panel moved or deleted
// before comes back where it was among the others.
TEST_F(Undo, AScrollOffsetThatGoesIsSavedButIsNoStep) {
    undo().Clear();
    CXDocPage& page = *ws.Page(0);
    page.horizontalOffset = 30;
    page.verticalOffset = 100;
    CXDocPanel* p = &P();
    CXDocPanel* q = &Q();
    commands.PlacePanel(*q, Rect{310, 250, 610, 450});
    commands.DeletePanel(*p, false);
    page.unsaved = false;
    const int changes = count.changes;

    // Only the way that no longer scrolls.
    EXPECT_TRUE(ws.ResetScroll(page, false, true));
    EXPECT_EQ(page.verticalOffset, 0);
    EXPECT_EQ(page.horizontalOffset, 30);
    EXPECT_EQ(q->rect, (Rect{310, 150, 610, 350}));
    EXPECT_EQ(count.changes, changes + 1);
    EXPECT_TRUE(page.unsaved);
    EXPECT_EQ(undo().StepCount(), 2u);

    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(p->rect, (Rect{0, -100, 300, 100}));
    ASSERT_TRUE(undo().Undo());
    EXPECT_EQ(q->rect, (Rect{310, -100, 610, 100}));
    ASSERT_TRUE(undo().Redo());
    EXPECT_EQ(q->rect, (Rect{310, 150, 610, 350}));

    EXPECT_TRUE(ws.ResetScroll(page, true, true));
    EXPECT_EQ(q->rect, (Rect{280, 150, 580, 350}));

    // Nothing to take in (no offset left, or no panel): nothing changes, nothing is told.
    CXDocPage& empty = *ws.Page(ws.AppendPage(u"Empty", kWhite));
    empty.verticalOffset = 50;
    const size_t steps = undo().StepCount();
    const int quiet = count.changes;
    page.unsaved = empty.unsaved = false;
    EXPECT_FALSE(ws.ResetScroll(page, true, true));
    EXPECT_FALSE(ws.ResetScroll(empty, true, true));
    EXPECT_EQ(empty.verticalOffset, 0);
    EXPECT_EQ(count.changes, quiet);
    EXPECT_FALSE(page.unsaved || empty.unsaved);
    EXPECT_EQ(undo().StepCount(), steps);
}

}  // namespace
}  // namespace lc
