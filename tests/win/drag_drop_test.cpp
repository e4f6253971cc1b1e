// Drag and drop in the workspace with real input, as a user does it: items between panels and
// onto the page as new panels, a whole panel carried to another page over its tab, refused drops,
// and files, links and text dragged in from another program's window.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "tests/win/workspace_fixture.h"
#include "util/file.h"
#include "win/com.h"
#include "win/shell_link.h"
#include "win/wtext.h"
#include "workspace/ole_drag.h"

namespace lc {
namespace {

using test::StatusText;
using test::Workspace;

// Ctrl going down or up as the X server sees it too: under Wine the state of the modifier keys is
// taken from the server's pointer events, so a Ctrl sent only through SendInput is lost on the
// next mouse move. Outside Wine the key goes through SendInput alone.
void Ctrl(bool down) {
    std::wstring command = L"start.exe /wait /unix /usr/bin/xdotool ";
    command += down ? L"keydown Control_L" : L"keyup Control_L";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process)) {
        WaitForSingleObject(process.hProcess, 5000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    test::SendKey(VK_CONTROL, !down);
}

// One stretch of a drag: the pointer goes to `to` (screen) with Ctrl held or not, and stays there,
// moving by a pixel, until `reached` holds on the program's thread.
struct Leg {
    POINT to;
    bool ctrl;
    std::function<bool()> reached;
};

// The button goes down at `from` (with Ctrl when asked), the pointer goes through the legs and the
// button comes up. `source` runs a drag loop of the test's own after the press (another program
// dragging); without it the program's press handling starts the drag. False when a leg was not
// reached.
bool UserDrag(POINT from, bool ctrlAtPress, const std::vector<Leg>& legs,
              const std::function<void()>& source = {}) {
    std::atomic<int> leg{-1}, arrived{-1};
    std::atomic<bool> released{false};
    // Asked inside whatever loop runs on this thread: the press, the drag loop.
    test::ThreadTimer probe(10, [&] {
        const int i = leg;
        if (i >= 0 && arrived != i && legs[size_t(i)].reached()) arrived = i;
        return false;
    });
    bool ok = true;
    std::thread user([&] {
        bool ctrl = ctrlAtPress;
        if (ctrl) Ctrl(true);
        test::SendMouse(MOUSEEVENTF_MOVE, from);
        test::SendMouse(MOUSEEVENTF_LEFTDOWN);
        POINT at = from;
        for (size_t i = 0; i < legs.size(); ++i) {
            const Leg& l = legs[i];
            if (l.ctrl != ctrl) Ctrl(l.ctrl);
            ctrl = l.ctrl;
            for (int step = 1; step <= 8; ++step) {
                test::SendMouse(MOUSEEVENTF_MOVE,
                                POINT{at.x + (l.to.x - at.x) * step / 8, at.y + (l.to.y - at.y) * step / 8});
                Sleep(15);  // pacing of the user's hand, not a wait for the program
            }
            leg = int(i);
            const DWORD deadline = GetTickCount() + 5000;
            for (int j = 0; arrived != int(i) && GetTickCount() < deadline; ++j) {
                test::SendMouse(MOUSEEVENTF_MOVE, POINT{l.to.x + j % 2, l.to.y});
                Sleep(15);
            }
            ok = ok && arrived == int(i);
            at = l.to;
        }
        test::SendMouse(MOUSEEVENTF_LEFTUP);
        if (ctrl) Ctrl(false);
        released = true;
    });
    if (source) {
        EXPECT_TRUE(test::PumpUntil([] { return GetKeyState(VK_LBUTTON) < 0; }));
        source();
    }
    EXPECT_TRUE(test::PumpUntil([&] { return released && GetKeyState(VK_LBUTTON) >= 0; }, 30000));
    user.join();
    test::Pump();  // what the end of a drag posts
    return ok;
}

POINT ScreenPoint(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

CXTreeNode* AddItem(CXDocPanel& panel, CXTreeNode* parent, const char16_t* name, bool group = false) {
    CXTreeModel& tree = panel.tree();
    CXTreeNode* node = tree.AppendNode(parent ? parent : tree.Root(), name);
    if (group) {
        tree.BindItem(node, std::make_unique<CXObjGroup>());
    } else {
        tree.BindItem(node, std::make_unique<CXObjWeb>(u"http://" + Text(name) + u".example/"));
    }
    return node;
}

// A point on the node's row: on its text `dx` in from where it starts, in the upper or lower half.
POINT OnRow(CXGroupWnd& window, CXTreeNode* node, int dx, bool lower) {
    CXTreeModel& tree = window.tree().model();
    const Rect text = tree.Geometry(node, tree.RowRect(node, true).top).text;
    return ScreenPoint(window.tree().hwnd(), text.left + dx, lower ? text.bottom - 2 : text.top + 2);
}

// A panel dropped at (x, y) of the page: its top 1 pixel below the pointer. Across, the pointer
// ends within a pixel of where it was led (it moves by one until the program has seen it arrive).
void ExpectDroppedAt(const Rect& r, int x, int y, int width, int height) {
    EXPECT_TRUE(r.left == x || r.left == x + 1) << r.left;
    EXPECT_EQ(r.top, y + 1);
    EXPECT_EQ(r.Width(), width);
    EXPECT_EQ(r.Height(), height);
}

Text Children(const CXTreeModel& tree, const CXTreeNode* parent, bool selected = false) {
    Text names;
    for (const CXTreeNode* n = (parent ? parent : tree.Root())->firstChild; n; n = n->nextSibling) {
        names += (names.empty() ? u"" : u",") + n->text();
        if (selected && n->IsSelected()) names += u"*";
    }
    return names;
}

// Two pages; on the first, a source panel with One, Two, Three (One and Two selected) and a group
// Bundle holding A and B; a target panel with a group holding Old.
struct Scene {
    OleSession ole;
    Workspace ws{false};
    CXDocPanel* source = nullptr;
    CXDocPanel* target = nullptr;
    CXTreeNode* bundle = nullptr;
    CXTreeNode* group = nullptr;
    Scene() {
        ws->AppendPage(u"First", CXPageArrayCtrl::kDefaultColour);
        ws->AppendPage(u"Second", CXPageArrayCtrl::kDefaultColour);
        source = ws.doc.AddPanel(0, u"Source", Rect{20, 20, 320, 260}, 0x80C0F0);
        target = ws.doc.AddPanel(0, u"Target", Rect{400, 20, 700, 260}, 0xC0F080);
        CXTreeNode* one = AddItem(*source, nullptr, u"One");
        CXTreeNode* two = AddItem(*source, nullptr, u"Two");
        AddItem(*source, nullptr, u"Three");
        bundle = AddItem(*source, nullptr, u"Bundle", true);
        AddItem(*source, bundle, u"A");
        AddItem(*source, bundle, u"B");
        source->tree().Expand(bundle, true);
        source->tree().SelectOnly(one, false);
        two->SetFlag(NF_SELECTED, true);
        group = AddItem(*target, nullptr, u"Destination group", true);
        AddItem(*target, group, u"Old");
        target->tree().Expand(group, true);
        ws->SelectPage(0);
        test::Pump();
        StatusText().clear();
    }
    CXGroupWnd& Window(CXDocPanel* panel) { return *ws->WindowOf(panel); }
    // A point of the shown page's empty area.
    POINT OnPage(int x, int y) { return ScreenPoint(ws->CurrentPage()->hwnd(), x, y); }
    const CXDocPanel* Last(int page) { return ws.doc.Page(page)->panels.back().get(); }
};

TEST(DragDrop, SelectedItemsDroppedIntoARowBecomeItsLastChildrenAndMoveUnlessCtrlIsHeld) {
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "Ctrl" : "no Ctrl");
        Scene s;
        CXTreeModel& to = s.target->tree();
        const POINT from = OnRow(s.Window(s.source), s.source->tree().Root()->firstChild, 4, false);
        const POINT into = OnRow(s.Window(s.target), s.group, 25, true);
        Text seen;
        ASSERT_TRUE(UserDrag(from, false, {{into, ctrl, [&] {
                                                seen = StatusText();
                                                return to.DropNode() == s.group && to.DropMode() == DM_INTO;
                                            }}}));
        EXPECT_EQ(seen, CXTreeGridCtrl::kDropHereText);
        EXPECT_EQ(Children(to, s.group, true), u"Old,One*,Two*");
        EXPECT_EQ(Children(s.source->tree(), nullptr), ctrl ? u"One,Two,Three,Bundle" : u"Three,Bundle");
        EXPECT_EQ(to.DropNode(), nullptr);
        EXPECT_TRUE(s.Window(s.target).IsActive());
        // Nothing is left marked as dragged.
        EXPECT_FALSE(s.source->tree().Root()->Has(NF_DRAGGED));
        for (const CXTreeNode* n : s.source->tree().AllNodes()) EXPECT_FALSE(n->Has(NF_DRAGGED));
        // The drop and what it took from the source are one step to undo (the page is built anew).
        ASSERT_TRUE(s.ws.doc.undo().Undo());
        const auto& panels = s.ws.doc.Page(0)->panels;
        ASSERT_EQ(panels.size(), 2u);
        EXPECT_EQ(Children(panels[0]->tree(), nullptr), u"One,Two,Three,Bundle");
        EXPECT_EQ(Children(panels[1]->tree(), panels[1]->tree().Root()->firstChild), u"Old");
    }
}

TEST(DragDrop, ItemsDroppedOnThePageMakeAPanelAndASingleGroupGivesItsNameAndChildren) {
    Scene s;
    const POINT two = OnRow(s.Window(s.source), s.source->tree().Root()->firstChild, 4, false);
    const auto onPage = [&] { return StatusText() == CXPageArrayCtrl::kDropAsWindowText; };
    ASSERT_TRUE(UserDrag(two, false, {{s.OnPage(150, 400), false, onPage}}));
    ASSERT_EQ(s.ws.doc.Page(0)->panels.size(), 3u);
    const CXDocPanel* made = s.Last(0);
    EXPECT_EQ(made->name, u"New window");
    ExpectDroppedAt(made->rect, 150, 400, 300, 200);
    EXPECT_EQ(made->colour, s.ws->CurrentPage()->PlainPanelColour());
    EXPECT_EQ(Children(made->tree(), nullptr, true), u"One,Two");
    EXPECT_EQ(Children(s.source->tree(), nullptr), u"Three,Bundle");
    EXPECT_NE(s.ws->WindowOf(made), nullptr);

    StatusText().clear();
    s.source->tree().SelectOnly(s.bundle, false);
    ASSERT_TRUE(UserDrag(OnRow(s.Window(s.source), s.bundle, 4, false), false,
                         {{s.OnPage(500, 400), false, onPage}}));
    const CXDocPanel* bundle = s.Last(0);
    EXPECT_EQ(bundle->name, u"Bundle");
    EXPECT_EQ(Children(bundle->tree(), nullptr, true), u"A,B");
    EXPECT_EQ(Children(s.source->tree(), nullptr), u"Three");
}

TEST(DragDrop, DropsInsideTheDraggedItemsAreRefusedAndNothingMoves) {
    Scene s;
    s.source->tree().SelectOnly(s.bundle, false);
    CXTreeNode* a = s.bundle->firstChild;
    const Text before = s.ws.doc.PageTexts()[0];
    // Onto its own child, then onto the panel's caption, where the page says no too.
    RECT caption = s.Window(s.target).CaptionRect();
    const POINT onCaption = ScreenPoint(s.Window(s.target).hwnd(), caption.left + 40, caption.top + 4);
    ASSERT_TRUE(UserDrag(OnRow(s.Window(s.source), s.bundle, 4, false), false,
                         {{OnRow(s.Window(s.source), a, 4, true), false,
                           [&] { return StatusText() == CXTreeGridCtrl::kNoDropText; }},
                          {onCaption, false, [&] { return StatusText() == CXTreeGridCtrl::kNoDropText; }}}));
    EXPECT_EQ(s.ws.doc.PageTexts()[0], before);
    EXPECT_EQ(s.source->tree().DropNode(), nullptr);
}

TEST(DragDrop, APanelCarriedOverAnotherPagesTabMovesThereOrIsCopiedWithCtrl) {
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "Ctrl" : "no Ctrl");
        Scene s;
        const RECT caption = s.Window(s.source).CaptionRect();
        const POINT from = ScreenPoint(s.Window(s.source).hwnd(), caption.left + 60, caption.top + 4);
        const RECT tab = s.ws->tabs().TabRect(1);
        const POINT overTab =
            ScreenPoint(s.ws->tabs().hwnd(), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
        Text tabStatus;
        ASSERT_TRUE(UserDrag(
            from, true,
            {{overTab, true,
              [&] {
                  tabStatus = StatusText();
                  return s.ws->current() == 1;
              }},
             {s.OnPage(100, 300), ctrl, [&] { return StatusText() == CXPageArrayCtrl::kDropPanelText; }}}));
        EXPECT_EQ(tabStatus, CXTreeGridCtrl::kNoDropText);
        EXPECT_EQ(s.ws->current(), 1);
        ASSERT_EQ(s.ws.doc.Page(1)->panels.size(), 1u);
        const CXDocPanel* moved = s.Last(1);
        EXPECT_EQ(moved->name, u"Source");
        EXPECT_EQ(moved->colour, Colour(0x80C0F0));
        ExpectDroppedAt(moved->rect, 100, 300, 300, 240);
        EXPECT_EQ(Children(moved->tree(), nullptr), u"One,Two,Three,Bundle");
        EXPECT_EQ(Children(moved->tree(), moved->tree().Root()->lastChild), u"A,B");
        EXPECT_NE(s.ws->WindowOf(moved), nullptr);
        EXPECT_EQ(s.ws.doc.PageOf(s.source), ctrl ? 0 : -1);
        if (ctrl) {
            EXPECT_FALSE(s.source->tree().Root()->Has(NF_DRAGGED));
        }
        ASSERT_TRUE(s.ws.doc.undo().Undo());
        EXPECT_EQ(s.ws.doc.Page(0)->panels.size(), 2u);
        EXPECT_TRUE(s.ws.doc.Page(1)->panels.empty());
    }
}

TEST(DragDrop, APanelsCaptionLetGoOverAnotherPagesTabSendsItThereOrACopyWithCtrl) {
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "Ctrl at the release" : "plain");
        Scene s;
        s.ws.doc.undo().Clear();
        const RECT caption = s.Window(s.source).CaptionRect();
        const POINT from = ScreenPoint(s.Window(s.source).hwnd(), caption.left + 60, caption.top + 4);
        const RECT tab = s.ws->tabs().TabRect(1);
        const POINT overTab =
            ScreenPoint(s.ws->tabs().hwnd(), (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
        const auto says = [](Text text) { return [text] { return StatusText() == text; }; };
        // The status bar tells what letting go does where the pointer is, and what Ctrl changes;
        // hovering the tab leaves the page shown.
        ASSERT_TRUE(UserDrag(from, false,
                             {{s.OnPage(200, 100), false, says(CXGroupWnd::kPlaceHint)},
                              {overTab, false, says(CXGroupWnd::SendToPageHint(u"Second", false))},
                              {overTab, ctrl, says(CXGroupWnd::SendToPageHint(u"Second", ctrl))}}));
        EXPECT_EQ(s.ws->current(), 1);
        ASSERT_EQ(s.ws.doc.Page(1)->panels.size(), 1u);
        const CXDocPanel* there = s.Last(1);
        EXPECT_EQ(there->name, u"Source");
        EXPECT_EQ(there->rect, (Rect{20, 20, 320, 260})) << "where it was on its page";
        EXPECT_EQ(Children(there->tree(), nullptr), u"One,Two,Three,Bundle");
        EXPECT_NE(s.ws->WindowOf(there), nullptr);
        EXPECT_EQ(s.ws.doc.PageOf(s.source), ctrl ? 0 : 1);
        EXPECT_EQ(s.source->rect, (Rect{20, 20, 320, 260}));
        // One step to undo.
        ASSERT_TRUE(s.ws.doc.undo().Undo());
        EXPECT_FALSE(s.ws.doc.undo().CanUndo());
        EXPECT_EQ(s.ws->current(), 0);
        EXPECT_EQ(s.ws.doc.Page(0)->panels.size(), 2u);
        EXPECT_TRUE(s.ws.doc.Page(1)->panels.empty());
    }
}

TEST(DragDrop, APanelDroppedOnATreeBecomesAGroupNamedAfterIt) {
    Scene s;
    const RECT caption = s.Window(s.target).CaptionRect();
    const POINT from = ScreenPoint(s.Window(s.target).hwnd(), caption.left + 60, caption.top + 4);
    CXGroupWnd& source = s.Window(s.source);
    const RECT client = source.tree().ClientRect();
    const POINT below = ScreenPoint(source.tree().hwnd(), 30, client.bottom - 10);
    // Its own tree refuses it on the way.
    const POINT own = OnRow(s.Window(s.target), s.group, 4, true);
    ASSERT_TRUE(UserDrag(from, true,
                         {{own, true, [&] { return StatusText() == CXTreeGridCtrl::kNoDropText; }},
                          {below, false, [&] { return StatusText() == CXTreeGridCtrl::kDropHereText; }}}));
    EXPECT_EQ(s.ws.doc.PageOf(s.target), -1);
    EXPECT_EQ(s.ws.doc.Page(0)->panels.size(), 1u);
    CXTreeModel& tree = s.source->tree();
    const CXTreeNode* group = tree.Root()->lastChild;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(), u"Target");
    EXPECT_EQ(group->ItemTag(), TAG_GRP);
    EXPECT_EQ(Children(tree, group), u"Destination group");
    EXPECT_EQ(Children(tree, group->firstChild), u"Old");
}

// ---- from another program

HGLOBAL Wide(const std::wstring& text) {
    return GlobalCopy(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

HGLOBAL FileList(const std::wstring& path) {
    std::string bytes(sizeof(DROPFILES), '\0');
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
    bytes.append(2, '\0');
    return GlobalCopy(bytes.data(), bytes.size());
}

// A plain window of "another program" the drag starts on.
HWND OtherProgram() {
    static const ATOM cls = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"LcOtherProgram";
        return RegisterClassW(&wc);
    }();
    return CreateWindowExW(WS_EX_TOPMOST, MAKEINTATOM(cls), L"", WS_POPUP | WS_VISIBLE, 1050, 100, 150, 100,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST(DragDrop, FilesLinksAndTextFromAnotherProgramBecomeItems) {
    Scene s;
    test::TempFolder temp;
    const Text report = temp.File("Report.final.pdf");
    ASSERT_TRUE(test::WriteBytes(report, "%PDF"));
    const Text docs = temp.path() + u"Docs";
    ASSERT_TRUE(CreateDirectoryW(W(docs), nullptr));
    ShortcutSpec link;
    link.linkPath = temp.File("Docs.lnk");
    link.folder = temp.path();
    link.target = docs;
    ASSERT_TRUE(CreateShortcut(link));

    CXDocPanel* inbox = s.ws.doc.AddPanel(0, u"Inbox", Rect{400, 300, 700, 560}, 0xF0F0F0);
    test::Pump();
    CXGroupWnd& window = s.Window(inbox);
    const RECT client = window.tree().ClientRect();
    const POINT below = ScreenPoint(window.tree().hwnd(), 30, client.bottom - 10);
    const HWND other = OtherProgram();
    test::PumpUntil([] { return false; }, 50);
    RECT at;
    GetWindowRect(other, &at);
    const POINT from{at.left + 20, at.top + 20};

    const std::wstring longPath = L"C:\\" + std::wstring(300, L'd') + L"\\Deep";
    // Our own format from elsewhere: a block larger than its text ends at the first zero; records
    // that cannot go in whole are refused (tag 0) and insert nothing.
    const std::string tail =
        std::string(reinterpret_cast<const char*>(u"web=0,Tail\r\nhttp://tail.example/"), 64) +
        std::string("\0\0g\0a\0r\0b\0", 10);
    const std::u16string damaged = u"grp=0,A\r\ngrp=2,B";
    struct Case {
        CLIPFORMAT format;
        std::function<HGLOBAL()> data;
        TypeTag tag;
        Text name, target;
    } cases[] = {
        {CF_HDROP, [&] { return FileList(W(report)); }, TAG_FIL, u"Report.final", report},
        {CF_HDROP, [] { return FileList(L"C:\\"); }, TAG_DIR, u"C:\\", u"C:\\"},
        {CF_HDROP, [&] { return FileList(W(link.linkPath)); }, TAG_DIR, u"Docs", docs},
        // A path longer than the old limit is taken whole (it does not exist: a folder).
        {CF_HDROP, [&] { return FileList(longPath); }, TAG_DIR, u"Deep", FromW(longPath.c_str())},
        {CF_UNICODETEXT, [] { return Wide(L"http://news.example/today"); }, TAG_WEB, u"news.example/today",
         u"http://news.example/today"},
        {CF_UNICODETEXT, [] { return Wide(L"first line\r\nsecond line"); }, TAG_TXT, u"note", u""},
        {OwnClipboardFormat(), [&] { return GlobalCopy(tail.data(), tail.size()); }, TAG_WEB, u"Tail",
         u"http://tail.example/"},
        {OwnClipboardFormat(), [&] { return GlobalCopy(damaged.data(), damaged.size() * 2); }, 0, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.name));
        StatusText().clear();
        const Text before = s.ws.doc.PageTexts()[0];
        DWORD effect = DROPEFFECT_NONE;
        ASSERT_TRUE(UserDrag(from, false,
                             {{below, false, [&] { return StatusText() == CXTreeGridCtrl::kDropHereText; }}},
                             [&] {
                                 IDataObject* data = NewDataObject({{c.format, c.data()}});
                                 effect = DragDataObject(data, DROPEFFECT_COPY | DROPEFFECT_MOVE);
                                 data->Release();
                             }));
        if (c.tag == 0) {
            EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
            EXPECT_EQ(s.ws.doc.PageTexts()[0], before);
            continue;
        }
        // Data from another program is copied; our own format is moved unless Ctrl is held.
        EXPECT_EQ(effect, DWORD(c.format == OwnClipboardFormat() ? DROPEFFECT_MOVE : DROPEFFECT_COPY));
        const CXTreeNode* added = inbox->tree().Root()->lastChild;
        ASSERT_NE(added, nullptr);
        ASSERT_TRUE(added->HasItem());
        EXPECT_EQ(added->text(), c.name);
        EXPECT_EQ(added->ItemTag(), c.tag);
        if (c.tag == TAG_TXT) {
            EXPECT_EQ(inbox->tree().GetNodeText(added, TK_BODY), u"first line\r\nsecond line");
        } else {
            EXPECT_TRUE(EqualsNoCaseAZ(inbox->tree().GetNodeText(added, TK_TARGET), c.target))
                << Utf16ToUtf8(inbox->tree().GetNodeText(added, TK_TARGET));
        }
    }
    EXPECT_EQ(Children(inbox->tree(), nullptr), u"Report.final,C:\\,Docs,Deep,news.example/today,note,Tail");
    DestroyWindow(other);
    DeleteOneFile(link.linkPath);
    RemoveDirectoryW(W(docs));
}

}  // namespace
}  // namespace lc
