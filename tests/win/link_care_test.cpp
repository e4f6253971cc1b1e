// Link care in the find dialog over the real document: duplicates listed in sets, the listed links
// moved to review into the inbox on the first page as one step, and Ctrl+Z in the list taking the
// move back.
#include <gtest/gtest.h>

#include <memory>

#include "app/find_host.h"
#include "dialogs/find_dlg.h"
#include "resources/dialogs_ids.h"
#include "tests/win/dialog_script.h"
#include "tests/win/workspace_fixture.h"

namespace lc {
namespace {

using test::PumpUntil;

// What the main window tells the find dialog of the document.
struct FindFeed : CXWorkspaceObserver {
    explicit FindFeed(CDlgFind& find) : find(find) {}
    void OnWorkspaceChanged() override { find.OnWorkspaceChanged(); }
    void OnNodeDeleting(CXTreeNode* node) override { find.OnNodeDeleting(node); }
    void OnPagesChanged() override { find.OnWorkspaceChanged(); }
    void OnPanelsChanged(int) override { find.OnWorkspaceChanged(); }
    CDlgFind& find;
};

struct LinkCare : ::testing::Test {
    test::Workspace ws;
    CDlgFind find;
    CXWorkspaceFindHost host{*ws};
    FindFeed feed{find};
    CXDocPanel* links = nullptr;
    CXDocPanel* more = nullptr;

    LinkCare() {
        ws->AppendPage(u"Main", CXPageArrayCtrl::kDefaultColour);
        ws->AppendPage(u"Second", CXPageArrayCtrl::kDefaultColour);
        links = ws.doc.AddPanel(0, u"Links", Rect{15, 15, 315, 315}, Rgb(200, 220, 200));
        more = ws.doc.AddPanel(1, u"More", Rect{15, 15, 315, 315}, Rgb(200, 200, 220));
        Add(links, u"News", u"https://news.example/");
        Add(links, u"Docs", u"C:\\Docs\\");
        Add(links, u"Once", u"https://once.example/");
        Add(more, u"News again", u"https://NEWS.example");
        Add(more, u"Docs again", u"c:\\docs");
        ws->SelectPage(0);
        ws.doc.AddObserver(&feed);
        ws.doc.undo().Clear();
        EXPECT_TRUE(find.Create(test::TopWindow().hwnd()));
        find.SetHost(&host);
        find.ShowFind(true);
    }
    ~LinkCare() override { ws.doc.RemoveObserver(&feed); }

    static void Add(CXDocPanel* panel, const char16_t* name, const char16_t* target) {
        CXTreeModel& tree = panel->tree();
        CXTreeNode* n = tree.AppendNode(tree.Root(), name);
        if (Text(target).rfind(u"http", 0) == 0)
            tree.BindItem(n, std::make_unique<CXObjWeb>(Text(target)));
        else
            tree.BindItem(n, std::make_unique<CXObjFolder>(Text(target)));
    }
    void Click(int id) {
        SendMessageW(find.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(find.hwnd(), id)));
    }
    std::vector<Text> Column(int column) {
        std::vector<Text> out;
        for (int i = 0; i < find.list().RowCount(); ++i) out.push_back(find.list().CellText(i, column));
        return out;
    }
    Text ResultLine() { return test::TextOf(GetDlgItem(find.hwnd(), IDC_FD_RESULT)); }
    CXDocPanel* Inbox() { return ws->Commands().Inbox(Rect{}, false); }
    // A key in the list with Ctrl held, through the program's own loop.
    void CtrlKeyInList(WPARAM key) {
        SetFocus(find.list().hwnd());
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        PostMessageW(find.list().hwnd(), WM_KEYDOWN, key, 1);
        PumpUntil([] { return false; }, 100);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
};

TEST_F(LinkCare, EveryListedLinkMovesToReviewAsOneStepThatCtrlZTakesBack) {
    const std::vector<Text> before = ws.doc.PageTexts();
    Click(IDC_FD_DUPLICATES);
    EXPECT_EQ(Column(0), (std::vector<Text>{u"C:\\Docs\\", u"Docs", u"Docs again", u"https://news.example/", u"News",
                                            u"News again"}));
    EXPECT_EQ(Column(2), (std::vector<Text>{u"", u"Main", u"Second", u"", u"Main", u"Second"}));
    EXPECT_EQ(ResultLine(), u"4 link(s) in 2 set(s) of duplicates");

    // Nothing selected: every link listed goes, into one group of a new inbox on the first page.
    Click(IDC_FD_REVIEW);
    CXDocPanel* inbox = Inbox();
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(ws.doc.PageOf(inbox), 0);
    EXPECT_FALSE(RectsMeet(inbox->rect, links->rect)) << "at a free place";
    const Rect visible = ws->VisibleArea();
    EXPECT_TRUE(RectContains(visible, {inbox->rect.left, inbox->rect.top}));
    EXPECT_TRUE(RectContains(visible, {inbox->rect.right - 1, inbox->rect.bottom - 1}));
    EXPECT_NE(ws->WindowOf(inbox), nullptr) << "shown on the page on screen";
    const CXTreeNode* group = inbox->tree().Root()->firstChild;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(inbox->tree().GetNodeText(group, TK_NAME), u"To review");
    EXPECT_EQ(inbox->tree().NodeCount(), 5u);
    EXPECT_EQ(links->tree().NodeCount(), 1u) << "Once stays";
    EXPECT_EQ(more->tree().NodeCount(), 0u);
    EXPECT_EQ(ResultLine(), u"4 link(s) moved to review");
    // Still duplicates, now all in the inbox.
    ASSERT_TRUE(PumpUntil([&] { return Column(1) == std::vector<Text>{u"", u"Inbox", u"Inbox", u"", u"Inbox", u"Inbox"}; }));
    EXPECT_EQ(ws.doc.undo().StepCount(), 1u);

    // Ctrl+Z in the list: the workspace as it was, the inbox gone, the list following.
    CtrlKeyInList('Z');
    EXPECT_EQ(ws.doc.PageTexts(), before);
    EXPECT_EQ(Inbox(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Column(2) == std::vector<Text>{u"", u"Main", u"Second", u"", u"Main", u"Second"}; }));
    // Ctrl+Y does it again.
    CtrlKeyInList('Y');
    ASSERT_NE(Inbox(), nullptr);
    EXPECT_EQ(Inbox()->tree().NodeCount(), 5u);
}

TEST_F(LinkCare, OnlyTheSelectedLinksMoveAndASetsLineStandsForItsCopies) {
    // A search: one selected row moves alone.
    find.SetSearchText(u"again", CDlgFind::kSourceToolbar);
    ASSERT_EQ(Column(0), (std::vector<Text>{u"Docs again", u"News again"}));
    find.list().SelectOnly(1);
    Click(IDC_FD_REVIEW);
    ASSERT_NE(Inbox(), nullptr);
    EXPECT_EQ(Inbox()->tree().NodeCount(), 2u);
    EXPECT_EQ(more->tree().NodeCount(), 1u);
    EXPECT_EQ(ResultLine(), u"1 link(s) moved to review");
    // The line of a set of duplicates: its copies go, into the same group.
    Click(IDC_FD_DUPLICATES);
    ASSERT_EQ(find.list().CellText(0, 0), u"C:\\Docs\\");
    find.list().SelectOnly(0);
    Click(IDC_FD_REVIEW);
    EXPECT_EQ(Inbox()->tree().NodeCount(), 4u);
    EXPECT_EQ(ws.doc.Page(0)->panels.size(), 2u) << "one inbox";
    EXPECT_EQ(links->tree().NodeCount(), 2u);
    EXPECT_EQ(ws.doc.undo().StepCount(), 2u);
}

}  // namespace
}  // namespace lc
