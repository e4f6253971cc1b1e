// A panel's item commands under real messages: the item menu by kind of item, Enter, Alt+Enter and
// Delete from the tree's keys, the shell asked for an address with its parameter filled in, new
// groups and notes renamed at once and selected, and the find dialog fed from the toolbar's box
// locating a node on another page.
#include <gtest/gtest.h>

#include <memory>

#include "app/find_host.h"
#include "dialogs/find_dlg.h"
#include "resources/dialogs_ids.h"
#include "tests/win/dialog_script.h"
#include "tests/win/workspace_fixture.h"
#include "uikit/kit.h"

namespace lc {
namespace {

using test::Workspace;

// One list for the whole file, made on first use. RecordOpen is handed over as a plain function
// address and can hold no state of its own, so what it records has to live somewhere both it and
// the tests can reach.
std::vector<Text>& Opened() {
    static std::vector<Text> opened;
    return opened;
}
void RecordOpen(const Text& target) {
    Opened().push_back(target);
}

// The fixture of these tests: one panel whose requests to open an address end in RecordOpen
// instead of the shell. The list and the change counter outlast or precede the test body, so both
// are reset here and a test counts only what it does itself.
struct Items : test::OnePanel {
    Items() {
        ws.ui.shellOpen = &RecordOpen;
        Opened().clear();
        ws.changes() = 0;
    }
    int changes() { return ws.changes(); }
    // A key pressed in the tree, and what the panel then does with the tree's request.
    void Key(UINT msg, WPARAM key, LPARAM flags = 0) {
        // Posted, not sent, so the key travels through the message queue as typed input does. The
        // condition below never holds, so the pump runs to its limit of 50 and the panel's
        // reaction is normally over when Key returns.
        PostMessageW(panel->tree().hwnd(), msg, key, flags);
        test::PumpUntil([] { return false; }, 50);
    }
    // Turns a menu into a list that can be compared in one go: a separator, id -1, becomes "-". It
    // also checks that each real entry is enabled, so a greyed entry fails the test even where its
    // text is right.
    static std::vector<std::string> Entries(const CXMenu& menu) {
        std::vector<std::string> out;
        for (const CXMenuEntry& e : menu.entries()) {
            out.push_back(e.id == -1 ? "-" : e.text);
            if (e.id != -1) {
                EXPECT_TRUE(e.enabled) << e.text;
            }
        }
        return out;
    }
};

TEST(ItemCommands, TheItemMenuOffersWhatTheKindOfItemAllows) {
    Items f;
    CXTreeNode* web = f.Add(u"Search", std::make_unique<CXObjWeb>(Text(u"https://s.example/?q=$param$")));
    CXTreeNode* file = f.Add(u"Notes.txt", std::make_unique<CXObjFile>(Text(u"C:\\Notes.txt")));
    CXTreeNode* note = f.Add(u"Memo", std::make_unique<CXObjText>(20, Text(u"body")));
    CXTreeNode* group = f.Add(u"Music", std::make_unique<CXObjGroup>());
    const std::vector<std::string> adds = {"Add Group", "Add Text", "Add Internet Shortcut",
                                           "Add File Shortcut", "Add Folder Shortcut"};
    // Starts with its own separator and is left out for empty space, where there is nothing to
    // rename or delete.
    const std::vector<std::string> tail = {"-", "Rename\tF2", "Delete Selected Item(s)\tDel"};
    auto join = [](std::vector<std::string> head, const std::vector<std::string>& a,
                   const std::vector<std::string>& b) {
        head.insert(head.end(), a.begin(), a.end());
        head.insert(head.end(), b.begin(), b.end());
        return head;
    };
    struct Case {
        CXTreeNode* node;
        // Adds the file to the selection while the menu is still built for the web item. "Open
        // All" then appears, but the title and the other entries stay those of the clicked node.
        bool alsoSelectFile;
        std::vector<std::string> want;
        const char16_t* title;
    };
    const Case cases[] = {
        {web, false,
         join({"Open\tDouble Click, Enter", "Edit Properties\tAlt+Enter", "Edit Param\tF3", "-"}, adds, tail),
         u"Search"},
        {web, true,
         join({"Open\tDouble Click, Enter", "Open All", "Edit Properties\tAlt+Enter", "Edit Param\tF3", "-"},
              adds, tail),
         u"Search"},
        {file, false, join({"Open\tDouble Click, Enter", "Edit Properties\tAlt+Enter", "-"}, adds, tail),
         u"Notes.txt"},
        {note, false, join({"Edit Text\tF3", "-"}, adds, tail), u"Memo"},
        {group, false, join({}, adds, tail), u"Music"},
        {nullptr, false, adds, u"Links"},  // empty space: the panel's name
    };
    for (const Case& c : cases) {
        // For the empty space case the node is null, which leaves no row selected before the menu
        // is built.
        f.m().SelectOnly(c.node, false);
        if (c.alsoSelectFile) f.m().SetCurrent(file, true);
        CXMenu menu;
        const Text title = f.panel->BuildItemMenu(c.node, menu);
        EXPECT_EQ(Items::Entries(menu), c.want) << Narrow(c.title);
        EXPECT_EQ(title, c.title);
    }
    // Images of the shared strip, as the menu shows them beside the entries.
    CXMenu menu;
    f.m().SelectOnly(web, false);
    f.panel->BuildItemMenu(web, menu);
    std::vector<int> images;
    for (const CXMenuEntry& e : menu.entries())
        if (e.id != -1) images.push_back(e.image);
    // One image for each entry without the separators: 23, 15 and 16 for Open, Edit Properties and
    // Edit Param, then 2, 5, 6, 3, 4 for the five adds, then 16 and 14 for Rename and Delete. A
    // new entry in the menu needs its number here too.
    EXPECT_EQ(images, (std::vector<int>{23, 15, 16, 2, 5, 6, 3, 4, 16, 14}));

    // A title longer than 50 characters is cut to 46 and gets " ..." added, which makes 50 again:
    // 60 letters give 46 letters and the four characters. The panel name below has exactly 50 and
    // tests the other side of the limit.
    const Text sixty(60, u'n');
    CXTreeNode* longName = f.Add(sixty.c_str(), std::make_unique<CXObjGroup>());
    CXMenu cut;
    EXPECT_EQ(f.panel->BuildItemMenu(longName, cut), Text(46, u'n') + u" ...");
    f.panel->panel().document().SetPanelName(f.panel->panel(), Text(50, u'p'));
    CXMenu whole;
    EXPECT_EQ(f.panel->BuildItemMenu(nullptr, whole), Text(50, u'p')) << "50 characters are not cut";
}

TEST(ItemCommands, EnterOpensWithTheParameterFilledInAndAltEnterEditsTheProperties) {
    Items f;
    CXTreeNode* web = f.Add(u"Search", std::make_unique<CXObjWeb>(Text(u"https://s.example/?q=$param$")));
    // The parameter takes the place of $param$ in the address when it is opened, with the space
    // escaped: "red fox" arrives as red%20fox.
    f.m().SetNodeText(web, TK_PARAM, u"red fox");
    CXTreeNode* file = f.Add(u"Notes.txt", std::make_unique<CXObjFile>(Text(u"C:\\Notes.txt")));
    f.Add(u"Music", std::make_unique<CXObjGroup>());

    f.m().SelectOnly(web, false);
    f.Key(WM_KEYDOWN, VK_RETURN);
    f.m().SelectOnly(file, false);
    f.Key(WM_KEYDOWN, VK_RETURN);
    // The last child of the root is the Music group, added last. The comparison below expects two
    // addresses from three presses of Enter.
    f.m().SelectOnly(f.m().Root()->lastChild, false);
    f.Key(WM_KEYDOWN, VK_RETURN);  // a group opens nothing
    EXPECT_EQ(Opened(), (std::vector<Text>{u"https://s.example/?q=red%20fox", u"C:\\Notes.txt"}));

    // Alt+Enter: the file shortcut's dialog with its values; what is typed there is stored.
    f.m().SelectOnly(file, false);
    Text title, shownTarget;
    HWND dialog = nullptr;
    // Set up before the key goes out, so that the steps are waiting when the dialog opens. The
    // first step holds back until a visible window other than the test's top window is active.
    test::Script script({[&] {
                             dialog = GetActiveWindow();
                             if (!dialog || dialog == test::TopWindow().hwnd() || !IsWindowVisible(dialog))
                                 return false;
                             title = test::TextOf(dialog);
                             shownTarget = test::TextOf(GetDlgItem(dialog, IDC_ED_TARGET));
                             test::TypeInto(GetDlgItem(dialog, IDC_ED_TARGET), u"D:\\Other.txt");
                             return true;
                         },
                         [&] {
                             // OK is pressed only once the box reads back the whole new path;
                             // pressed earlier, it could store the old target or a part of the new
                             // one.
                             if (test::TextOf(GetDlgItem(dialog, IDC_ED_TARGET)) != u"D:\\Other.txt")
                                 return false;
                             PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                             return true;
                         }});
    // Bit 29 of the flags says that Alt is held down, which is how Windows marks Alt+Enter in
    // WM_SYSCHAR.
    f.Key(WM_SYSCHAR, VK_RETURN, 1 << 29);
    test::PumpUntil([&] { return script.done(); });
    EXPECT_EQ(title, u"Modify shortcut");
    EXPECT_EQ(shownTarget, u"C:\\Notes.txt");
    EXPECT_EQ(file->Payload(), u"D:\\Other.txt");
    EXPECT_GE(f.changes(), 1);
}

TEST(ItemCommands, DeleteAsksFirstEvenRightAfterAnInPlaceEdit) {
    Items f;
    CXTreeNode* a = f.Add(u"A", std::make_unique<CXObjGroup>());
    f.Add(u"child", std::make_unique<CXObjGroup>(), a);
    CXTreeNode* b = f.Add(u"B", std::make_unique<CXObjGroup>());
    f.m().SelectOnly(a, false);
    // Adds B to the selection of A, so one question covers two top rows. The child of A is not
    // selected and has to go with its parent.
    f.m().SetCurrent(b, true);
    {
        // In place before the key is posted, since the box comes up while that key is being
        // handled.
        test::BoxAnswer no(L"Warning", test::kNoButton);
        f.Key(WM_KEYDOWN, VK_DELETE);
        test::PumpUntil([&] { return no.shown(); });
        EXPECT_EQ(no.text(), u"Delete selected items?");
    }
    EXPECT_EQ(f.m().NodeCount(), 3u) << "No keeps them";

    // The editor posts itself a close as it goes; the question after it is still asked.
    const int before = f.changes();
    f.panel->tree().BeginEdit(b, true, EK_NAME);
    ASSERT_TRUE(Kit().editor().IsOpen());
    SetWindowTextW(Kit().editor().hwnd(), L"Renamed");
    // Closing with 1 stores the typed text, as the name read next shows.
    Kit().editor().Close(1);
    EXPECT_EQ(b->text(), u"Renamed");
    EXPECT_EQ(f.changes(), before + 1) << "an in-place edit is a change";
    {
        test::BoxAnswer yes(L"Warning", test::kYesButton);
        // Called directly and not through Key, so no message is pumped in between and the close
        // the editor posted is still waiting when the question comes up.
        f.panel->DeleteSelected();
        EXPECT_TRUE(yes.shown());
    }
    EXPECT_EQ(f.m().NodeCount(), 0u) << "both tops and the child below one of them";
}

TEST(ItemCommands, NewGroupsAndNotesAreNamedNewAndRenamedAtOnce) {
    Items f;
    CXTreeNode* group = f.Add(u"Music", std::make_unique<CXObjGroup>());
    // Gives the group a child while it stays collapsed, so the new item must both go behind "Old"
    // and open the group to be seen.
    f.Add(u"Old", std::make_unique<CXObjGroup>(), group);
    ASSERT_FALSE(group->IsExpanded());

    CXTreeNode* added = f.panel->AddGroup(group);
    ASSERT_TRUE(added);
    EXPECT_EQ(group->lastChild, added);
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_EQ(added->ItemTag(), TAG_GRP);
    ASSERT_TRUE(Kit().editor().IsOpen());
    EXPECT_EQ(Kit().editor().request().text, u"new");
    EXPECT_TRUE(Kit().editor().request().selectAll);
    Kit().editor().Close(0);

    CXTreeNode* note = f.panel->AddText(nullptr);
    ASSERT_TRUE(note);
    EXPECT_EQ(f.m().Root()->lastChild, note);
    EXPECT_EQ(note->height, CXGroupWnd::kNewNoteHeight);
    // The size of a note is its height less one standard row, the title line. It is waited for,
    // because it need not be up to date when AddText returns.
    ASSERT_TRUE(test::PumpUntil([&] {
        return note->NoteSize() == CXGroupWnd::kNewNoteHeight - f.m().StandardRowHeight();
    })) << "the note's size follows its height";
    Kit().editor().Close(0);

    // A double click on the note's body edits the body; on its title line, the name.
    int top = 0;
    // Geometry works from the top of the row it is given, so the heights of the rows above the
    // note are added up first.
    for (CXTreeNode* r = f.m().FirstRow(); r && r != note; r = f.m().NextRow(r)) top += r->height;
    const CXRowGeometry g = f.m().Geometry(note, top);
    f.panel->OnItemDoubleClick(note, POINT{g.body.left + 5, g.body.top + 5});
    ASSERT_TRUE(Kit().editor().IsOpen());
    EXPECT_TRUE(Kit().editor().request().multiLine);
    Kit().editor().Close(0);
    f.panel->OnItemDoubleClick(note, POINT{g.text.left + 2, g.text.top + 2});
    ASSERT_TRUE(Kit().editor().IsOpen());
    EXPECT_FALSE(Kit().editor().request().multiLine);
    EXPECT_EQ(Kit().editor().request().text, u"new");
    Kit().editor().Close(0);
    EXPECT_TRUE(Opened().empty()) << "a note opens nothing";
}

// A group or note named with Enter is the selected row, in view below rows that fill the tree:
// F2 renames it and Delete deletes it, not the row selected before it was made.
TEST(ItemCommands, ANewItemNamedWithEnterIsTheRowTheNextKeyActsOn) {
    Items f;
    CXTreeNode* old = nullptr;
    for (int i = 0; i < 30; ++i) {
        CXTreeNode* row = f.Add((u"row" + FromInt(i)).c_str(), std::make_unique<CXObjGroup>());
        if (!old) old = row;
    }
    for (bool note : {false, true}) {
        SCOPED_TRACE(note ? "note" : "group");
        // Selects the old row anew in each round. If the new item were not selected, F2 and Delete
        // would hit this row and the checks below would notice.
        f.m().SelectOnly(old, true);
        CXTreeNode* added = note ? f.panel->AddText(nullptr) : f.panel->AddGroup(nullptr);
        ASSERT_TRUE(added);
        ASSERT_TRUE(Kit().editor().IsOpen());
        SetWindowTextW(Kit().editor().hwnd(), L"Named");
        PostMessageW(Kit().editor().hwnd(), WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(test::PumpUntil([] { return !Kit().editor().IsOpen(); }));
        EXPECT_EQ(f.m().GetNodeText(added, TK_NAME), u"Named");
        EXPECT_EQ(f.m().CurrentNode(), added);
        EXPECT_TRUE(added->IsSelected());
        EXPECT_FALSE(old->IsSelected());
        const Rect row = f.m().RowRect(added, true), area = f.m().DrawRect();
        EXPECT_TRUE(row.top >= area.top && row.bottom <= area.bottom) << row.top << " " << row.bottom;

        f.Key(WM_KEYDOWN, VK_F2);
        ASSERT_TRUE(Kit().editor().IsOpen());
        EXPECT_EQ(Kit().editor().request().text, u"Named");
        Kit().editor().Close(0);
        {
            test::BoxAnswer yes(L"Warning", test::kYesButton);
            f.Key(WM_KEYDOWN, VK_DELETE);
            test::PumpUntil([&] { return yes.shown(); });
        }
        // 30 rows and the new one make 31, and Delete takes one away. The second round relies on
        // this to start from the same rows.
        EXPECT_EQ(f.m().NodeCount(), 30u);
        EXPECT_EQ(f.m().FirstRow(), old) << "the old row kept";
    }
}

TEST(ItemCommands, TypedTextOutlivesAPressElsewhereInThePanel) {
    Items f;
    CXTreeNode* note = f.Add(u"Memo", std::make_unique<CXObjText>(40, u"milk"));
    CXTreeNode* group = f.Add(u"Stuff", std::make_unique<CXObjGroup>());
    CXTreeGridCtrl& tree = f.panel->tree();
    const HWND filterEdit = f.panel->filterBar().edit().hwnd();
    enum Editor { kName, kCaption, kBody };
    enum Target { kFilterEdit, kTreeSpace, kEditorItself };
    // The field kept says whether the typed text is stored after the press. Only a name edited in
    // the tree is dropped, when the press lands in the tree's own space; a note's body survives
    // the same press.
    const struct {
        Editor editor;
        Target target;
        bool kept;
    } cases[] = {
        {kName, kFilterEdit, true}, {kCaption, kFilterEdit, true}, {kBody, kTreeSpace, true},
        {kName, kTreeSpace, false}, {kBody, kEditorItself, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "editor " << c.editor << ", press on " << c.target);
        SetFocus(tree.hwnd());
        switch (c.editor) {
            case kName: tree.BeginEdit(group, true, EK_NAME); break;
            case kCaption: f.panel->BeginRename(); break;
            case kBody: tree.BeginEdit(note, false, EK_BODY); break;
        }
        ASSERT_TRUE(Kit().editor().IsOpen());
        SetWindowTextW(Kit().editor().hwnd(), L"typed");
        const HWND target = c.target == kFilterEdit  ? filterEdit
                            : c.target == kTreeSpace ? tree.hwnd()
                                                     : Kit().editor().hwnd();
        const LPARAM at = c.target == kTreeSpace ? MAKELPARAM(150, 250) : MAKELPARAM(5, 5);
        // The release first: the tree's press waits for it in a loop of its own.
        PostMessageW(target, WM_LBUTTONUP, 0, at);
        // Dispatched here and not posted, so the press has been handled when the call returns,
        // with its release already in the queue.
        MSG press{target, WM_LBUTTONDOWN, MK_LBUTTON, at, GetTickCount(), {}};
        DispatchThreadMessage(press);
        test::Pump();
        // A press inside the editor must leave it open, so the test closes it itself, with 1 to
        // store the text.
        if (c.target == kEditorItself) {
            EXPECT_TRUE(Kit().editor().IsOpen()) << "the second press of a double click";
            Kit().editor().Close(1);
        }
        const Text now = c.editor == kName      ? f.m().GetNodeText(group, TK_NAME)
                         : c.editor == kCaption ? f.panel->GetName()
                                                : f.m().GetNodeText(note, TK_BODY);
        EXPECT_EQ(now == u"typed", c.kept) << Utf16ToUtf8(now);
        EXPECT_FALSE(Kit().editor().IsOpen());
        // The cases share these items. Without the reset, the "typed" left in the group's name by
        // the first case would still be there in the fourth, which expects it not to be.
        f.m().SetNodeText(group, TK_NAME, u"Stuff");
        f.m().SetNodeText(note, TK_BODY, u"milk");
        f.panel->panel().document().SetPanelName(f.panel->panel(), u"Links");
    }
}

// The toolbar's buttons and box, as the main window routes them to the find dialog.
class FindActions : public CXToolbarActions {
public:
    // Keeps a reference only, so the dialog must outlive this object.
    explicit FindActions(CDlgFind& find) : find_(find) {}
    bool IsEditMode() override { return true; }
    bool IsGridSnapping() override { return false; }
    void SetEditMode(bool) override {}
    void SetGridSnapping(bool) override {}
    bool IsFindVisible() override { return find_.IsShown(); }
    void ShowFind(bool on) override { find_.ShowFind(on); }
    // Names the toolbar as the source of the text, so the dialog can tell it from text typed in
    // its own box.
    void SetFindText(const Text& text) override { find_.SetSearchText(text, CDlgFind::kSourceToolbar); }

private:
    CDlgFind& find_;
};

TEST(ItemCommands, TheToolbarsBoxFindsAnItemOnAnotherPageAndLocateRevealsIt) {
    Items f;
    f.Add(u"Elsewhere", std::make_unique<CXObjWeb>(Text(u"https://e.example/")));
    f.ws->AppendPage(u"Second", CXPageArrayCtrl::kDefaultColour);
    // A page that is not on screen has no windows: its panel is the document's alone.
    CXDocPanel* deep = f.ws.doc.AddPanel(1, u"Deep", Rect{20, 20, 320, 320}, Rgb(200, 200, 200));
    ASSERT_EQ(f.ws->WindowOf(deep), nullptr);
    CXTreeModel& tree = deep->tree();
    CXTreeNode* group = tree.AppendNode(tree.Root(), u"Animals");
    tree.BindItem(group, std::make_unique<CXObjGroup>());
    CXTreeNode* fox = tree.AppendNode(group, u"Fox den");
    tree.BindItem(fox, std::make_unique<CXObjWeb>(Text(u"https://fox.example/")));
    ASSERT_FALSE(group->IsExpanded());
    // Makes the first page the current one, so that the second can only come up through
    // LocateSelected.
    f.ws->SelectPage(0);

    CDlgFind find;
    ASSERT_TRUE(find.Create(test::TopWindow().hwnd()));
    CXWorkspaceFindHost host(*f.ws);
    find.SetHost(&host);
    FindActions actions(find);
    f.ws->SetToolbarActions(&actions);

    // Goes from the box through FindActions to the dialog, which searches the document through its
    // host. "FOX" finds "Fox den" whatever the case, and gives one row though the name and the
    // address both contain the word.
    test::TypeInto(f.ws->toolbar().findBox().hwnd(), u"FOX");
    ASSERT_TRUE(test::PumpUntil([&] { return find.IsShown() && find.list().RowCount() == 1; }));
    EXPECT_EQ(find.EditText(), u"FOX") << "mirrored into the dialog";
    EXPECT_EQ(find.list().CellText(0, 1), u"Deep");
    EXPECT_EQ(find.list().CellText(0, 2), u"Second");

    // Selects the first row as a click would; LocateSelected and OpenSelected both act on the
    // selected row.
    LVITEMW item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    find.list().Send(LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
    ASSERT_TRUE(find.LocateSelected());
    EXPECT_EQ(f.ws->current(), 1);
    EXPECT_TRUE(group->IsExpanded());
    EXPECT_TRUE(fox->IsSelected());
    EXPECT_EQ(tree.CurrentNode(), fox);
    // The panel had no window before. Locating brought its page on screen, so there is now a tree
    // to take the focus.
    CXGroupWnd* other = f.ws->WindowOf(deep);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetFocus(), other->tree().hwnd());
    EXPECT_FALSE(find.IsShown()) << "hidden after locating";

    // Opening the row goes through the panel's opener.
    ASSERT_TRUE(find.OpenSelected());
    EXPECT_EQ(Opened(), (std::vector<Text>{u"https://fox.example/"}));
    // The actions are destroyed before the fixture's workspace, which would otherwise be left with
    // a pointer to a dead object.
    f.ws->SetToolbarActions(nullptr);
}

}  // namespace
}  // namespace lc
