// The workspace document and the commands over it, with the dialogs, the question and the shell
// answered by a script.
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "model/workspace_commands.h"
#include "tests/unit/model_store/workspace_fixture.h"

namespace lc {
namespace {

using test::AddNode;
using test::Outline;
using test::TestWorkspace;

// Answers each dialog and question from its queue (none queued: cancelled / No) and records what
// was asked and opened.
class ScriptedUi : public CXCommandUi {
public:
    struct Values {
        bool ok = true;
        Text name;
        Colour colour = 0;
        Text target;
    };
    bool EditPage(int mode, Text& name, Colour& colour) override { return Answer(pages, mode, name, colour); }
    bool EditPanel(int mode, Text& name, Colour& colour) override {
        return Answer(panels, mode, name, colour);
    }
    bool EditLink(int mode, CXLinkProperties& link) override {
        Colour unused = 0;
        seenTarget = link.target;
        if (duringDialog) duringDialog();
        if (!Answer(links, mode, link.name, unused)) return false;
        link.target = lastTarget;
        return true;
    }
    bool AskYesNo(const Text& question) override {
        questions.push_back(question);
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void Open(const Text& target) override { opened.push_back(target); }
    void OpenAll(const std::vector<Text>& targets) override { openedAll = targets; }

    std::deque<Values> pages, panels, links;
    // What the program's messages do while a link dialog is up.
    std::function<void()> duringDialog;
    std::deque<bool> answers;
    std::vector<Text> questions, opened, openedAll;
    std::vector<int> modes;
    Text seenName, seenTarget, lastTarget;
    Colour seenColour = 0;

private:
    // Notes the mode and the offered values first, so a cancelled dialog is recorded too. A cancel
    // is either an empty queue or a reply with ok false; both leave name and colour untouched, and
    // the second uses up its reply.
    bool Answer(std::deque<Values>& queue, int mode, Text& name, Colour& colour) {
        modes.push_back(mode);
        seenName = name;
        seenColour = colour;
        if (queue.empty()) return false;
        // Copied rather than bound by reference, because pop_front destroys the front element
        // before its fields are read.
        const Values v = queue.front();
        queue.pop_front();
        if (!v.ok) return false;
        name = v.name;
        colour = v.colour;
        lastTarget = v.target;
        return true;
    }
};

// Counts the changes and page events the document reports.
struct Events : CXWorkspaceObserver {
    void OnWorkspaceChanged() override { ++changes; }
    // The pointers are kept for comparing addresses; the nodes are on their way out, so nothing
    // may read through them later.
    void OnNodeDeleting(CXTreeNode* node) override { deleted.push_back(node); }
    void OnPageSelected(int index) override { selected.push_back(index); }
    int changes = 0;
    std::vector<CXTreeNode*> deleted;
    std::vector<int> selected;
};

class Commands : public ::testing::Test {
protected:
    // NewPanel puts its panel on the last page, which is the one just added, so each page gets one
    // panel. The observer joins last, which keeps this set-up out of the counts.
    Commands() {
        for (const char16_t* name : {u"One", u"Two", u"Three"}) {
            ws.AddPage(name, 0x102030);
            ws.NewPanel(u"P", {0, 0, 300, 200});
        }
        ws.AddObserver(&events);
    }
    // Looked up anew at each call. The page must have a panel, and once a page has been deleted
    // the same index can mean a different page.
    CXDocPanel& PanelOf(int page) { return *ws.Page(page)->panels[0]; }

    // ws and ui stand before commands because members are built in the order they are declared and
    // commands is given both.
    TestWorkspace ws;
    ScriptedUi ui;
    Events events;
    CXWorkspaceCommands commands{ws, ui};
};

TEST_F(Commands, DeletingAPageAsksAndTheAnswerDecides) {
    CXTreeNode* node = AddNode(PanelOf(1).tree(), nullptr, u"x", std::make_unique<CXObjGroup>());
    ws.SelectPage(2);
    events.selected.clear();
    events.changes = 0;

    EXPECT_FALSE(commands.DeletePage(1));  // answered No
    EXPECT_EQ(ui.questions, std::vector<Text>{u"Do you want to delete page 'Two'?"});
    EXPECT_EQ(ws.PageCount(), 3);
    EXPECT_EQ(events.changes, 0);

    ui.answers = {true};
    EXPECT_TRUE(commands.DeletePage(1));
    ASSERT_EQ(ws.PageCount(), 2);
    EXPECT_EQ(ws.PageName(1), u"Three");
    // The page before the deleted one is shown, and the find results hear of its nodes.
    EXPECT_EQ(ws.current(), 0);
    EXPECT_EQ(events.selected.back(), 0);
    EXPECT_EQ(events.deleted, std::vector<CXTreeNode*>{node});
    EXPECT_GE(events.changes, 1);

    ui.answers = {true};
    EXPECT_TRUE(commands.DeletePage(0));
    ui.answers = {true};
    EXPECT_FALSE(commands.DeletePage(0));  // the last page stays, without a question
    EXPECT_EQ(ws.PageCount(), 1);
    EXPECT_EQ(ui.questions.size(), 3u);
}

TEST_F(Commands, PageAndPanelDialogsAddAndChangeOnlyOnOk) {
    EXPECT_EQ(commands.AddPage(0xABCDEF), -1);  // cancelled
    EXPECT_EQ(ui.seenColour, 0xABCDEFu);
    // Replies are used up in order: the first goes to AddPage, the second to EditPage.
    ui.pages = {{true, u"New", 0x445566, u""}, {true, u"Renamed", 0x112233, u""}};
    EXPECT_EQ(commands.AddPage(0), 3);
    EXPECT_EQ(ws.current(), 3);
    EXPECT_TRUE(commands.EditPage(0));
    EXPECT_EQ(ui.seenName, u"One");
    EXPECT_EQ(ws.PageName(0), u"Renamed");
    EXPECT_EQ(ws.PageColour(0), 0x112233u);
    // The cancelled AddPage shows up as well, hence two adds before the modify.
    EXPECT_EQ(ui.modes, (std::vector<int>{kEditModeAdd, kEditModeAdd, kEditModeModify}));

    // A new panel lands where the page was clicked, counted from the page's unscrolled origin.
    ws.Page(1)->horizontalOffset = 100;
    ws.Page(1)->verticalOffset = 50;
    ui.panels = {{true, u"W", 0x0000FF, u""}};
    CXDocPanel* panel = commands.AddPanel(1, Point{10, 20});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ui.seenColour, 0x102030u);  // offered from the page's own colour
    // The corner is 100 + 10 = 110 and 50 + 20 = 70; a new panel is 300 by 200, which puts the
    // right and bottom edges at 410 and 270.
    EXPECT_EQ(panel->rect, (Rect{110, 70, 410, 270}));
    EXPECT_EQ(panel->colour, 0x0000FFu);

    ui.panels = {{true, u"W2", 0x00FF00, u""}};
    EXPECT_TRUE(commands.EditPanel(*panel));
    EXPECT_EQ(ui.seenName, u"W");
    EXPECT_EQ(panel->name, u"W2");
    EXPECT_FALSE(commands.RenamePanel(*panel, u"W2"));  // no change, no change noted
    const int changes = events.changes;
    EXPECT_TRUE(commands.RenamePage(2, u"Third"));
    EXPECT_EQ(events.changes, changes + 1);
}

TEST_F(Commands, DeletingAPanelOrItemsAsksFirst) {
    CXDocPanel& panel = PanelOf(0);
    CXTreeModel& tree = panel.tree();
    CXTreeNode* a = AddNode(tree, nullptr, u"a", std::make_unique<CXObjGroup>());
    AddNode(tree, nullptr, u"b", std::make_unique<CXObjGroup>());
    tree.SelectOnly(a, false);

    EXPECT_FALSE(commands.DeleteSelected(panel));
    EXPECT_EQ(Outline(tree), "0 a\n0 b\n");
    ui.answers = {true};
    EXPECT_TRUE(commands.DeleteSelected(panel));
    EXPECT_EQ(Outline(tree), "0 b\n");
    EXPECT_EQ(ui.questions.back(), u"Delete selected items?");
    EXPECT_EQ(events.deleted, std::vector<CXTreeNode*>{a});

    EXPECT_FALSE(commands.DeletePanel(panel, true));
    EXPECT_EQ(ui.questions.back(), u"Delete window 'P'?");
    EXPECT_EQ(ws.PanelCount(0), 1);
    ui.answers = {true};
    EXPECT_TRUE(commands.DeletePanel(panel, true));
    // panel and tree refer to what was just deleted, so from here the checks go through the
    // workspace and the recorded events.
    EXPECT_EQ(ws.PanelCount(0), 0);
    EXPECT_EQ(events.deleted.size(), 2u);  // "b" went with its panel
}

TEST_F(Commands, DeletingOneNodeAsksAndTakesOnlyANodeOfThatPanel) {
    CXTreeNode* group = AddNode(PanelOf(0).tree(), nullptr, u"g", std::make_unique<CXObjGroup>());
    AddNode(PanelOf(0).tree(), group, u"inner", std::make_unique<CXObjGroup>());
    EXPECT_FALSE(commands.DeleteNode(PanelOf(0), group));  // answered No
    // Yes is queued before the call with the wrong panel, so that its refusal cannot come from a
    // missing answer. That call takes no reply, and one is left over at the end.
    ui.answers = {true, true};
    EXPECT_FALSE(commands.DeleteNode(PanelOf(1), group));  // not a node of that panel: no question
    EXPECT_EQ(ui.questions, std::vector<Text>{u"Delete selected items?"});
    EXPECT_TRUE(commands.DeleteNode(PanelOf(0), group));
    EXPECT_EQ(Outline(PanelOf(0).tree()), "");
    // The group and its inner node are reported separately, so a listener hears of the whole
    // subtree and not just its top.
    EXPECT_EQ(events.deleted.size(), 2u);
}

TEST_F(Commands, NewItemsAndLinksGoUnderTheNodeAndExpandIt) {
    CXDocPanel& panel = PanelOf(0);
    CXTreeModel& tree = panel.tree();
    // The new item is the only selected row, the current one that the next key acts on.
    const auto onlySelected = [&tree](CXTreeNode* node) {
        std::vector<CXTreeNode*> tops;
        tree.GetSelectedTops(tops);
        return tree.CurrentNode() == node && tops == std::vector<CXTreeNode*>{node};
    };
    CXTreeNode* group = commands.AddGroup(panel, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(onlySelected(group));
    CXTreeNode* note = commands.AddText(panel, group);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_EQ(note->height, CXWorkspaceCommands::kNewNoteHeight);
    EXPECT_TRUE(onlySelected(note));

    ui.links = {{true, u"Search", 0, u"http://x/?q=$param$"}, {false, u"", 0, u""}};
    CXTreeNode* web = commands.AddLink(panel, group, EditDialogKind::kWebLink, false);
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(onlySelected(web));
    EXPECT_EQ(commands.AddLink(panel, group, EditDialogKind::kFileLink, true), nullptr);  // cancelled
    EXPECT_TRUE(onlySelected(web));
    EXPECT_EQ(Outline(tree), "0 new\n1 new\n1 Search\n");

    // Opening fills the parameter in, encoded; groups and notes open nothing.
    tree.SetNodeText(web, TK_PARAM, u"a b");
    EXPECT_TRUE(commands.Open(web));
    EXPECT_FALSE(commands.Open(group));
    EXPECT_EQ(ui.opened, std::vector<Text>{u"http://x/?q=a%20b"});

    ui.links = {{true, u"Files", 0, u"C:\\Files\\"}};
    CXTreeNode* folder = commands.AddLink(panel, nullptr, EditDialogKind::kFileLink, true);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->ItemTag(), TAG_DIR);
    tree.SelectOnly(web, false);
    tree.SetCurrent(folder, true);
    commands.OpenSelected(panel);
    EXPECT_EQ(ui.openedAll, (std::vector<Text>{u"http://x/?q=a%20b", u"C:\\Files\\"}));
}

TEST_F(Commands, PropertiesShowTheLinkAndStoreOnlyOnOk) {
    CXDocPanel& panel = PanelOf(0);
    CXTreeNode* web = AddNode(panel.tree(), nullptr, u"Old", std::make_unique<CXObjWeb>(u"http://old/"));
    CXTreeNode* group = AddNode(panel.tree(), nullptr, u"g", std::make_unique<CXObjGroup>());

    EXPECT_FALSE(commands.EditProperties(panel, web));  // cancelled
    EXPECT_EQ(ui.seenName, u"Old");
    EXPECT_EQ(ui.seenTarget, u"http://old/");
    ui.links = {{true, u"New", 0, u"http://new/"}};
    EXPECT_TRUE(commands.EditProperties(panel, web));
    EXPECT_EQ(web->text(), u"New");
    EXPECT_EQ(panel.tree().GetNodeText(web, TK_TARGET), u"http://new/");
    EXPECT_FALSE(commands.EditProperties(panel, group));  // no dialog for a group
    EXPECT_EQ(ui.modes.size(), 2u);

    // The node, or its whole page, deleted while the dialog was up: nothing is stored into it.
    ui.links = {{true, u"Late", 0, u"http://late/"}};
    ui.duringDialog = [&] { panel.tree().DeleteNode(web); };
    EXPECT_FALSE(commands.EditProperties(panel, web));
    CXDocPanel& other = PanelOf(1);
    CXTreeNode* link = AddNode(other.tree(), nullptr, u"L", std::make_unique<CXObjWeb>(u"http://l/"));
    ui.links = {{true, u"Late", 0, u"http://late/"}};
    ui.duringDialog = [&] { ws.RemovePage(1); };
    EXPECT_FALSE(commands.EditProperties(other, link));
    EXPECT_EQ(ws.PageCount(), 2);
}

TEST(WorkspaceDoc, PagesMoveAndPanelsChangePagesWithTheirTrees) {
    TestWorkspace ws;
    for (const char16_t* name : {u"A", u"B", u"C"}) ws.AddPage(name, kWhite);
    ws.SelectPage(2);
    // A B C becomes C A B, and the shown page C is followed from index 2 to index 0.
    ws.MovePage(2, 0);
    EXPECT_EQ(ws.PageName(0), u"C");
    EXPECT_EQ(ws.current(), 0);  // the shown page stays shown
    // The second index is where the page ends up once it has been taken out: C A B becomes C B A,
    // with A last.
    ws.MovePage(1, 2);
    EXPECT_EQ(ws.PageName(2), u"A");

    CXDocPanel& panel = ws.NewPanel(u"P", {5, 5, 200, 100});
    AddNode(panel.tree(), nullptr, u"kept", std::make_unique<CXObjGroup>());
    const Text before = ws.PageTexts()[2];
    // The panel itself changes pages, not a copy of it, so the reference taken above still serves
    // for PageOf and for its tree.
    ASSERT_TRUE(ws.MovePanelToPage(&panel, 1));
    EXPECT_EQ(ws.PanelCount(2), 0);
    EXPECT_EQ(ws.PageOf(&panel), 1);
    EXPECT_EQ(Outline(panel.tree()), "0 kept\n");

    // Removing the shown page shows the one before; a page before it keeps it shown.
    ws.SelectPage(2);
    // The pages are C B A. Removing A at 2 while it is shown leads to B at 1; removing C at 0 then
    // shifts B to 0 and keeps it shown.
    ws.RemovePage(2);
    EXPECT_EQ(ws.current(), 1);
    ws.RemovePage(0);
    EXPECT_EQ(ws.current(), 0);
    EXPECT_EQ(ws.PageName(0), u"B");
    EXPECT_NE(before, u"");
}

TEST(WorkspaceDoc, ABatchTellsItsPagesOnceAtTheEndButWhatGoesAtOnce) {
    struct Seen : CXWorkspaceObserver {
        void OnPagesChanged() override { ++pages; }
        void OnPageSelected(int index) override { selected.push_back(index); }
        void OnPanelsChanged(int) override { ++panels; }
        int pages = 0, panels = 0;
        std::vector<int> selected;
    } seen;
    TestWorkspace ws;
    ws.AddObserver(&seen);
    ws.BeginBatch();
    for (const char16_t* name : {u"A", u"B", u"C"}) {
        ws.AddPage(name, kWhite);
        ws.NewPanel(u"P");
    }
    ws.SelectPage(2);
    EXPECT_EQ(seen.pages + seen.panels, 0);
    EXPECT_TRUE(seen.selected.empty());
    ws.RemovePage(0);  // a view may show it: heard at once, with the current page's new index
    EXPECT_EQ(seen.pages, 1);
    EXPECT_EQ(seen.selected, std::vector<int>{1});
    ws.EndBatch();
    // The end adds a single page notice for all that was held back, and tells the current index 1
    // again although the removal had already told it.
    EXPECT_EQ(seen.pages, 2);
    EXPECT_EQ(seen.selected, (std::vector<int>{1, 1}));
    EXPECT_EQ(ws.PageName(ws.current()), u"C");
    ws.RemoveObserver(&seen);
}

TEST(WorkspaceDoc, TheGridSnapsNewPanelsAndSnapPanelsSaysWhetherOneMoved) {
    TestWorkspace ws;
    ws.AddPage(u"A", kWhite);
    CXDocPanel& loose = ws.NewPanel(u"P", {7, 22, 310, 218});
    ws.SetGrid(15);
    // Setting the grid moves nothing by itself: this call still finds a panel to move, and the
    // second one below finds none.
    EXPECT_TRUE(ws.SnapPanels());
    // Each edge lands on the multiple of 15 at or below it: 7 to 0, 22 to 15, 310 to 300 and 218
    // to 210.
    EXPECT_EQ(loose.rect, (Rect{0, 15, 300, 210}));
    EXPECT_FALSE(ws.SnapPanels());
    EXPECT_EQ(ws.NewPanel(u"Q", {31, 31, 331, 231}).rect, (Rect{30, 30, 330, 225}));
}

TEST_F(Commands, DroppedRecordsMakeAPanelNamedAfterWhatCameAndDamagedOnesMakeNone) {
    struct Case {
        const char16_t* records;
        const char16_t* name;  // none: no panel
        Colour colour;
        int width, height;
        std::string outline;
    } cases[] = {
        {u"web=0,One\r\nhttp://one/\r\nweb=0,Two\r\nhttp://two/", u"New window", 0x0A0B0C, 300, 200,
         "0 One\n0 Two\n"},
        // A single group gives its name and its children; two groups stay as they are.
        {u"grp=0,Bundle\r\nweb=1,A\r\nhttp://a/\r\ngrp=1,Inner\r\ngrp=2,Deep", u"Bundle", 0x0A0B0C, 300, 200,
         "0 A\n0 Inner\n1 Deep\n"},
        {u"grp=0,G1\r\ngrp=0,G2", u"New window", 0x0A0B0C, 300, 200, "0 G1\n0 G2\n"},
        // A panel dragged whole keeps its name, colour and size.
        {u"wnd=Moved\r\ncol=332211\r\npos=5,5,320,240\r\ngrp=1,G\r\nweb=2,A\r\nhttp://a/", u"Moved", 0x112233,
         320, 240, "0 G\n1 A\n"},
        // Nothing usable, or records that cannot go in whole: no panel at all.
        {u"", nullptr, 0, 0, 0, ""},
        {u"grp=0,G\r\nweb=2,Two levels down\r\nhttp://a/", nullptr, 0, 0, 0, ""},
        {u"web=No level\r\nhttp://a/", nullptr, 0, 0, 0, ""},
    };
    // With these offsets a drop at (40, 50) gives left 40 + 10 = 50 and top 50 + 20 + 1 = 71, so
    // the 320 by 240 panel gets {50, 71, 370, 311}.
    ws.Page(0)->horizontalOffset = 10;
    ws.Page(0)->verticalOffset = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.records));
        // Page 0 gathers the panels of the earlier cases, so both baselines are taken afresh for
        // each case.
        const size_t before = ws.Page(0)->panels.size();
        const int changes = events.changes;
        CXArchive records;
        records.SetText(c.records);
        records.LoadText();
        CXDocPanel* panel = commands.DropAsNewWindow(0, Point{40, 50}, records, 0x0A0B0C);
        if (!c.name) {
            EXPECT_EQ(panel, nullptr);
            EXPECT_EQ(ws.Page(0)->panels.size(), before);
            EXPECT_EQ(events.changes, changes);
            continue;
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->name, c.name);
        // The colour passed in applies when the records bring none. A record's own colour is
        // written with its bytes reversed: col=332211 is read as 0x112233.
        EXPECT_EQ(panel->colour, c.colour);
        // At the drop point of the page as shown, one pixel down.
        EXPECT_EQ(panel->rect, (Rect{50, 71, 50 + c.width, 71 + c.height}));
        // Levels start from 0 whatever the records started at: without its Bundle group web=1
        // becomes level 0, and so does grp=1 directly under a wnd record.
        EXPECT_EQ(Outline(panel->tree()), c.outline);
        EXPECT_EQ(panel->tree().CountSelected(), 0u);
        EXPECT_GT(events.changes, changes);
    }
}

TEST_F(Commands, ADragOutMovesOrKeepsTheItemsAndADamagedDropLeavesBothSidesAsTheyWere) {
    CXTreeModel& from = PanelOf(0).tree();
    CXTreeNode* one = AddNode(from, nullptr, u"One", std::make_unique<CXObjGroup>());
    AddNode(from, one, u"Child", std::make_unique<CXObjGroup>());
    CXTreeNode* two = AddNode(from, nullptr, u"Two", std::make_unique<CXObjGroup>());
    AddNode(from, nullptr, u"Three", std::make_unique<CXObjGroup>());
    from.SelectOnly(one, false);
    two->SetFlag(NF_SELECTED, true);

    const Text records = commands.BeginSelectionDrag(PanelOf(0));
    // Child was not selected itself; it is written because its parent is, one level deeper.
    EXPECT_EQ(records, u"grp=0,One\r\ngrp=1,Child\r\ngrp=0,Two");
    EXPECT_TRUE(one->Has(NF_DRAGGED) && two->Has(NF_DRAGGED));
    commands.EndSelectionDrag(PanelOf(0), false);
    EXPECT_EQ(Outline(from), "0 One\n1 Child\n0 Two\n0 Three\n");
    EXPECT_FALSE(one->Has(NF_DRAGGED));

    // Damaged data (a record two levels down) dropped on a row inserts nothing: the drop fails, so
    // a moving source keeps its items.
    CXTreeModel& to = PanelOf(1).tree();
    CXTreeNode* target = AddNode(to, nullptr, u"Target", std::make_unique<CXObjGroup>());
    to.SetDrop(target, DM_INTO);
    CXArchive damaged;
    damaged.SetText(u"grp=0,A\r\ngrp=2,B");
    damaged.LoadText();
    EXPECT_FALSE(commands.DropIntoTree(PanelOf(1), damaged));
    CXArchive empty;
    EXPECT_FALSE(commands.DropIntoTree(PanelOf(1), empty));
    EXPECT_EQ(Outline(to), "0 Target\n");

    commands.BeginSelectionDrag(PanelOf(0));
    CXArchive good;
    good.SetText(records);
    good.LoadText();
    // The place set by SetDrop outlasts the two refused drops, so it need not be set again here.
    EXPECT_TRUE(commands.DropIntoTree(PanelOf(1), good));
    commands.EndSelectionDrag(PanelOf(0), true);
    EXPECT_EQ(Outline(from), "0 Three\n");
    // Dropped into Target, the records gain one level: One goes from 0 to 1 and Child from 1 to 2.
    EXPECT_EQ(Outline(to), "0 Target\n1 One\n2 Child\n1 Two\n");

    // A panel dragged whole: its record carries where it is; a move deletes it without a question.
    PanelOf(2).rect = Rect{30, 40, 330, 250};
    // The 36 characters are the three header lines with the two line breaks between them. The last
    // two numbers of pos are a size, not a corner: 330 - 30 = 300 and 250 - 40 = 210.
    EXPECT_EQ(commands.BeginPanelDrag(PanelOf(2)).substr(0, 36), u"wnd=P\r\ncol=ffffff\r\npos=30,40,300,210");
    EXPECT_TRUE(PanelOf(2).tree().Root()->Has(NF_DRAGGED));
    CXDocPanel& whole = PanelOf(2);
    commands.EndPanelDrag(whole, true);
    // PanelOf cannot be used any more, since the page has no first panel to return.
    EXPECT_TRUE(ws.Page(2)->panels.empty());
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(Commands, APanelLetGoOverATabGoesIntoThatPageOnScreenAsOneStep) {
    // The second page is scrolled 100 down; 800 x 500 of it show.
    const Rect visible{0, 0, 800, 500};
    struct Case {
        const char* what;
        Rect rect;
        bool copy;
        Rect landed;
    } cases[] = {
        {"where it was", {30, 150, 330, 345}, false, {30, 150, 330, 345}},
        {"up from below, on the grid", {30, 615, 330, 810}, false, {30, 400, 330, 595}},
        {"a copy, in from the right", {705, 150, 1005, 345}, true, {495, 150, 795, 345}},
        {"above the part shown", {30, 15, 330, 210}, false, {30, 100, 330, 295}},
        {"larger: its left edge shows", {-45, 150, 990, 345}, false, {0, 150, 1035, 345}},
    };
    ws.SetGrid(15);
    ws.SnapPanels();
    ws.Page(1)->verticalOffset = 100;
    CXTreeNode* item = AddNode(PanelOf(0).tree(), nullptr, u"Item", std::make_unique<CXObjGroup>());
    AddNode(PanelOf(0).tree(), item, u"Child", std::make_unique<CXObjGroup>());
    ws.undo().Clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.SelectPage(0);
        CXDocPanel& panel = PanelOf(0);
        panel.rect = c.rect;
        ws.undo().Clear();
        const std::vector<Text> before = ws.PageTexts();
        CXDocPanel* there = commands.SendPanelToPage(panel, 1, visible, c.copy);
        ASSERT_NE(there, nullptr);
        EXPECT_EQ(there->rect, c.landed);
        EXPECT_EQ(ws.current(), 1);
        ASSERT_EQ(ws.Page(1)->panels.size(), 2u);
        EXPECT_EQ(ws.Page(1)->panels[1].get(), there);
        EXPECT_EQ(ws.Page(0)->panels.size(), c.copy ? 1u : 0u);
        EXPECT_EQ(there == &panel, !c.copy);
        EXPECT_EQ(Outline(there->tree()), "0 Item\n1 Child\n");
        // One undo: all as it was, the first page shown again.
        EXPECT_EQ(ws.undo().StepCount(), 1u);
        ASSERT_TRUE(ws.undo().Undo());
        EXPECT_EQ(ws.PageTexts(), before);
        EXPECT_EQ(ws.current(), 0);
    }
    // Its own page, or a page that is not there: nothing.
    EXPECT_EQ(commands.SendPanelToPage(PanelOf(0), 0, visible, false), nullptr);
    EXPECT_EQ(commands.SendPanelToPage(PanelOf(0), 7, visible, true), nullptr);
    EXPECT_EQ(ws.undo().StepCount(), 1u);
}

TEST_F(Commands, LinksFromOutsideGoFirstIntoAnInboxMadeAtAFreePlaceInView) {
    // The first page shows 700 x 500 from 40 down; its panel "P" takes the top left.
    ws.Page(0)->verticalOffset = 40;
    PanelOf(0).rect = {0, 40, 300, 240};
    ws.SelectPage(2);
    ws.undo().Clear();
    const std::vector<Text> before = ws.PageTexts();
    const int changes = events.changes;

    CXTreeNode* first = commands.AddToInbox(EditDialogKind::kWebLink, false, u"One", u"https://one.example/",
                                            Point{700, 500}, 0x445566);
    ASSERT_NE(first, nullptr);
    CXDocPanel* inbox = commands.Inbox();
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(inbox->name, u"Inbox");
    EXPECT_EQ(inbox->colour, 0x445566u);
    EXPECT_EQ(ws.Page(0)->panels.size(), 2u);
    // Right of "P" with a gap, inside the part shown, the first page shown.
    EXPECT_EQ(inbox->rect, (Rect{310, 50, 610, 250}));
    EXPECT_EQ(ws.current(), 0);
    EXPECT_GT(events.changes, changes);
    EXPECT_EQ(ws.undo().StepCount(), 1u);

    // The next one goes into the same panel, above the first; a folder keeps its kind.
    ASSERT_NE(commands.AddToInbox(EditDialogKind::kFileLink, true, u"Docs", u"C:\\Docs\\", Point{700, 500}, 0),
              nullptr);
    EXPECT_EQ(ws.Page(0)->panels.size(), 2u);
    EXPECT_EQ(Outline(inbox->tree()), "0 Docs\n0 One\n");
    EXPECT_EQ(inbox->tree().Root()->firstChild->ItemTag(), TAG_DIR);
    EXPECT_EQ(first->ItemTag(), TAG_WEB);
    EXPECT_EQ(first->Payload(), u"https://one.example/");
    EXPECT_EQ(ws.undo().StepCount(), 2u);

    // Each is one step: two undos give the workspace as it was, the page shown before too.
    ASSERT_TRUE(ws.undo().Undo());
    ASSERT_TRUE(ws.undo().Undo());
    EXPECT_EQ(ws.PageTexts(), before);
    EXPECT_EQ(ws.current(), 2);
}

TEST(FreePlace, TheFirstPlaceThatMeetsNoPanelOrTheTopLeftOfAFullView) {
    const Rect view{0, 0, 800, 500};
    EXPECT_EQ(FreePlaceInView({}, view, 300, 200, 15), (Rect{10, 10, 310, 210}));
    EXPECT_EQ(FreePlaceInView({{0, 0, 800, 220}}, view, 300, 200, 15), (Rect{10, 235, 310, 435}));
    EXPECT_EQ(FreePlaceInView({{0, 0, 800, 500}}, view, 300, 200, 15), (Rect{10, 10, 310, 210}));
    // No free place: the one that covers the least, here the bottom right corner.
    EXPECT_EQ(FreePlaceInView({{0, 0, 500, 500}, {500, 0, 800, 300}}, view, 300, 200, 15),
              (Rect{490, 295, 790, 495}));
    // Rather parts of three panels than most of a small one.
    EXPECT_EQ(FreePlaceInView({{0, 0, 560, 500}, {570, 0, 800, 210}, {570, 220, 800, 500}}, view, 300, 200, 15),
              (Rect{490, 115, 790, 315}));
    // A view scrolled away from the origin: the place is in what shows.
    EXPECT_EQ(FreePlaceInView({{0, 0, 300, 200}}, Rect{0, 1000, 800, 1500}, 300, 200, 15),
              (Rect{10, 1010, 310, 1210}));
}

TEST_F(Commands, MoveToReviewGathersLinksInTheInboxAsOneStep) {
    CXTreeModel& first = PanelOf(0).tree();
    CXTreeModel& second = PanelOf(1).tree();
    CXTreeNode* group = AddNode(first, nullptr, u"Sites", std::make_unique<CXObjGroup>());
    CXTreeNode* a = AddNode(first, group, u"A", std::make_unique<CXObjWeb>(u"https://a.example/"));
    CXTreeNode* b = AddNode(second, nullptr, u"B", std::make_unique<CXObjFile>(u"C:\\b.txt"));
    CXTreeNode* note = AddNode(second, nullptr, u"Note", std::make_unique<CXObjText>());
    CXTreeNode* gone = AddNode(second, nullptr, u"Gone", std::make_unique<CXObjWeb>(u"https://g.example/"));
    second.DeleteNode(gone);
    ws.undo().Clear();
    const std::vector<Text> before = ws.PageTexts();
    // The first page's panel takes the top left of what is shown: the inbox goes beside it.
    const Rect visible{0, 0, 800, 600};
    EXPECT_EQ(commands.Inbox(visible, false), nullptr);
    const size_t moved =
        commands.MoveToReview({{&PanelOf(0), a}, {&PanelOf(1), b}, {&PanelOf(1), note}, {&PanelOf(1), gone}}, visible);
    EXPECT_EQ(moved, 2u) << "the note is no link, the deleted one is gone";
    CXDocPanel* inbox = commands.Inbox(visible, false);
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(ws.PageOf(inbox), 0);
    EXPECT_EQ(inbox->name, u"Inbox");
    EXPECT_FALSE(RectsMeet(inbox->rect, PanelOf(0).rect));
    EXPECT_TRUE(RectContains(visible, {inbox->rect.left, inbox->rect.top}));
    EXPECT_EQ(Outline(inbox->tree()), "0 To review\n1 A\n1 B\n");
    EXPECT_EQ(inbox->tree().GetNodeText(inbox->tree().Root()->firstChild->lastChild, TK_TARGET), u"C:\\b.txt");
    EXPECT_EQ(Outline(first), "0 Sites\n");
    EXPECT_EQ(Outline(second), "0 Note\n");
    EXPECT_EQ(ws.undo().StepCount(), 1u);
    const std::vector<Text> after = ws.PageTexts();
    ASSERT_TRUE(ws.undo().Undo());
    EXPECT_EQ(ws.PageTexts(), before);
    ASSERT_TRUE(ws.undo().Redo());
    EXPECT_EQ(ws.PageTexts(), after);
    // Undo may have made the pages again: their panels and nodes are looked up anew.
    inbox = commands.Inbox(visible, false);
    ASSERT_NE(inbox, nullptr);
    note = PanelOf(1).tree().Root()->firstChild;

    // Again into the same group, made once; what is in it already stays.
    CXTreeNode* c = AddNode(PanelOf(1).tree(), nullptr, u"C", std::make_unique<CXObjWeb>(u"https://c.example/"));
    ws.undo().Clear();
    const std::vector<Text> second_before = ws.PageTexts();
    CXTreeNode* reviewed = inbox->tree().Root()->firstChild->firstChild;
    EXPECT_EQ(commands.MoveToReview({{inbox, reviewed}, {&PanelOf(1), c}}, visible), 1u);
    EXPECT_EQ(Outline(inbox->tree()), "0 To review\n1 A\n1 B\n1 C\n");
    EXPECT_EQ(ws.Page(0)->panels.size(), 2u);
    ASSERT_TRUE(ws.undo().Undo());
    EXPECT_EQ(ws.PageTexts(), second_before);
    // Nothing to move: no step, no inbox made.
    EXPECT_EQ(commands.MoveToReview({{&PanelOf(1), note}}, visible), 0u);
    EXPECT_EQ(ws.undo().CanRedo(), true);
}

}  // namespace
}  // namespace lc

