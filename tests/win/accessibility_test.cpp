// Our controls as a screen reader finds them, through the system's accessibility library: the
// accessible object of a window (AccessibleObjectFromWindow), its children, their names, roles,
// states and values, default actions, and the events that follow the keyboard (SetWinEventHook).
#include <gtest/gtest.h>

#include <oleacc.h>

#include <memory>
#include <vector>

#include "kit_host.h"
#include "tests/win/support/win_test.h"
#include "tests/win/workspace_fixture.h"
#include "uikit/button.h"
#include "uikit/kit.h"
#include "uikit/list_ctrl.h"
#include "uikit/look.h"
#include "uikit/tab_header.h"
#include "uikit/tab_left.h"
#include "webview/web_browser.h"
#include "win/com.h"
#include "win/message_loop.h"
#include "win/wtext.h"
#include "workspace/tree_grid.h"

namespace lc {
namespace {

using test::PumpUntil;

// A reader's reference to an object.
template <class T>
struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
    T** out() { return &p; }
};

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// A text property of an element, empty when it has none.
Text TextOf(IAccessible* a, long id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR b = nullptr;
    const HRESULT hr = (a->*get)(Child(id), &b);
    Text t;
    if (SUCCEEDED(hr) && b) t = Text(reinterpret_cast<const char16_t*>(b), SysStringLen(b));
    SysFreeString(b);
    return t;
}
Text Name(IAccessible* a, long id) {
    return TextOf(a, id, &IAccessible::get_accName);
}
Text Value(IAccessible* a, long id) {
    return TextOf(a, id, &IAccessible::get_accValue);
}
Text Description(IAccessible* a, long id) {
    return TextOf(a, id, &IAccessible::get_accDescription);
}
Text Action(IAccessible* a, long id) {
    return TextOf(a, id, &IAccessible::get_accDefaultAction);
}
long Role(IAccessible* a, long id) {
    VARIANT v;
    VariantInit(&v);
    return SUCCEEDED(a->get_accRole(Child(id), &v)) && v.vt == VT_I4 ? v.lVal : -1;
}
long State(IAccessible* a, long id) {
    VARIANT v;
    VariantInit(&v);
    return SUCCEEDED(a->get_accState(Child(id), &v)) && v.vt == VT_I4 ? v.lVal : -1;
}

// The object of a window's client area, as a reader asks for it.
bool ObjectOf(HWND hwnd, Com<IAccessible>& out) {
    return SUCCEEDED(AccessibleObjectFromWindow(hwnd, DWORD(OBJID_CLIENT), IID_IAccessible,
                                                reinterpret_cast<void**>(out.out()))) &&
           out.p;
}

// The children as AccessibleChildren gives them: simple ones as their ids.
std::vector<long> ChildIds(IAccessible* a) {
    long count = 0;
    a->get_accChildCount(&count);
    std::vector<VARIANT> kids(size_t(count > 0 ? count : 0));
    long got = 0;
    std::vector<long> ids;
    if (count > 0 && SUCCEEDED(AccessibleChildren(a, 0, count, kids.data(), &got))) {
        for (long i = 0; i < got; ++i) {
            ids.push_back(kids[size_t(i)].vt == VT_I4 ? kids[size_t(i)].lVal : -1);
            VariantClear(&kids[size_t(i)]);
        }
    }
    return ids;
}

// The events of this process as a reader hears them.
struct Heard {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
std::vector<Heard>& HeardEvents() {
    static std::vector<Heard> heard;
    return heard;
}
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    HeardEvents().push_back(Heard{event, hwnd, object, child});
}
class EventHook {
public:
    EventHook()
        : hook_(SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnEvent, GetCurrentProcessId(), 0,
                                WINEVENT_OUTOFCONTEXT)) {
        HeardEvents().clear();
    }
    ~EventHook() {
        if (hook_) UnhookWinEvent(hook_);
    }
    bool ok() const { return hook_ != nullptr; }
    // Waits until the event for this window and child was heard.
    bool Saw(DWORD event, HWND hwnd, LONG child) {
        return PumpUntil([&] {
            for (const lc::Heard& h : HeardEvents()) {
                if (h.event == event && h.hwnd == hwnd && h.object == LONG(OBJID_CLIENT) && h.child == child)
                    return true;
            }
            return false;
        }, 3000);
    }

private:
    HWINEVENTHOOK hook_;
};

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.hwnd() || host.Open()); }
    OleSession ole;
    test::KitHost& host = test::Host();
};

// ---- the tree

struct TreeOwner : CXTreeGridOwner {
    Text TreeAccessName() override { return u"Links"; }
};

TEST_F(Accessibility, ATreeReadsAsAnOutlineOfItsRows) {
    EventHook hook;
    TreeOwner owner;
    CXTreeGridCtrl tree;
    ASSERT_TRUE(tree.Create(RECT{0, 0, 300, 200}, host.hwnd()));
    tree.SetGridOwner(&owner);
    CXTreeModel& m = tree.model();
    CXTreeNode* news = m.AppendNode(m.Root(), u"News");
    m.BindItem(news, std::make_unique<CXObjGroup>());
    CXTreeNode* paper = m.AppendNode(news, u"Paper");
    m.BindItem(paper, std::make_unique<CXObjWeb>(Text(u"http://paper.test/")));
    CXTreeNode* docs = m.AppendNode(m.Root(), u"Docs");
    m.BindItem(docs, std::make_unique<CXObjGroup>());
    CXTreeNode* plan = m.AppendNode(docs, u"Plan");
    m.BindItem(plan, std::make_unique<CXObjFile>(Text(u"C:\\plan.txt")));
    m.Expand(news, true);
    SetFocus(tree.hwnd());
    m.SelectOnly(paper, true);
    PumpWaitingMessages();

    Com<IAccessible> a;
    ASSERT_TRUE(ObjectOf(tree.hwnd(), a));
    EXPECT_EQ(Role(a.p, CHILDID_SELF), ROLE_SYSTEM_OUTLINE);
    EXPECT_EQ(Name(a.p, CHILDID_SELF), u"Links");
    ASSERT_EQ(ChildIds(a.p), (std::vector<long>{1, 2, 3}));  // Plan is inside collapsed Docs

    struct Want {
        const char16_t* name;
        const char16_t* value;
        const char16_t* level;
        long state;  // of the marks tested
    };
    const long marks = STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    const Want want[] = {
        {u"News", u"", u"Level 1", STATE_SYSTEM_EXPANDED},
        {u"Paper", u"http://paper.test/", u"Level 2", STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED},
        {u"Docs", u"", u"Level 1", STATE_SYSTEM_COLLAPSED},
    };
    for (long id = 1; id <= 3; ++id) {
        const Want& w = want[id - 1];
        EXPECT_EQ(Role(a.p, id), ROLE_SYSTEM_OUTLINEITEM) << id;
        EXPECT_EQ(Name(a.p, id), w.name) << id;
        EXPECT_EQ(Value(a.p, id), w.value) << id;
        EXPECT_EQ(Description(a.p, id), w.level) << id;
        EXPECT_EQ(State(a.p, id) & marks, w.state) << id;
    }
    // Where the reader's cursor goes: the row's place on the screen.
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(a->accLocation(&x, &y, &w, &h, Child(2)), S_OK);
    POINT inside{x + w - 5, y + h / 2};
    ScreenToClient(tree.hwnd(), &inside);
    EXPECT_EQ(m.HitTest(Point{inside.x, inside.y}).node, paper);
    VARIANT hit;
    ASSERT_EQ(a->accHitTest(x + w - 5, y + h / 2, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 2);

    // The group's default action expands it; its child becomes a row.
    EXPECT_EQ(Action(a.p, 3), u"Expand");
    ASSERT_EQ(a->accDoDefaultAction(Child(3)), S_OK);
    EXPECT_TRUE(docs->IsExpanded());
    EXPECT_TRUE(hook.Saw(EVENT_OBJECT_STATECHANGE, tree.hwnd(), 3)) << "a row other than the current one";
    EXPECT_EQ(State(a.p, 3) & STATE_SYSTEM_EXPANDED, STATE_SYSTEM_EXPANDED);
    ASSERT_EQ(ChildIds(a.p).size(), 4u);
    EXPECT_EQ(Name(a.p, 4), u"Plan");
    EXPECT_EQ(Value(a.p, 4), u"C:\\plan.txt");

    // Its own bar, scrolled to the top.
    Com<IAccessible> bar;
    ASSERT_TRUE(ObjectOf(tree.verticalBar().hwnd(), bar));
    EXPECT_EQ(Role(bar.p, CHILDID_SELF), ROLE_SYSTEM_SCROLLBAR);
    EXPECT_EQ(Value(bar.p, CHILDID_SELF), u"0");

    // Once the tree is gone, the object the reader holds answers nothing.
    tree.Destroy();
    BSTR b = nullptr;
    EXPECT_EQ(a->get_accName(Child(1), &b), RPC_E_DISCONNECTED);
}

TEST_F(Accessibility, TheFocusEventFollowsTheSelectionInATree) {
    EventHook hook;
    ASSERT_TRUE(hook.ok());
    CXTreeGridCtrl tree;
    ASSERT_TRUE(tree.Create(RECT{0, 0, 300, 200}, host.hwnd()));
    CXTreeModel& m = tree.model();
    for (const char16_t* name : {u"A", u"B", u"C"}) m.BindItem(m.AppendNode(m.Root(), name), std::make_unique<CXObjGroup>());
    SetForegroundWindow(host.hwnd());
    SetFocus(tree.hwnd());
    m.SelectOnly(m.FirstRow(), true);
    ASSERT_TRUE(hook.Saw(EVENT_OBJECT_FOCUS, tree.hwnd(), 1));
    // Down, as the user presses it: the focus and the selection go to the second row.
    MSG down{tree.hwnd(), WM_KEYDOWN, VK_DOWN, 1, 0, {}};
    DispatchThreadMessage(down);
    EXPECT_TRUE(hook.Saw(EVENT_OBJECT_FOCUS, tree.hwnd(), 2));
    EXPECT_TRUE(hook.Saw(EVENT_OBJECT_SELECTION, tree.hwnd(), 2));
    // Right on a group with no children changes nothing; Left collapses nothing: no state event.
    // Expanding the current row is a state change of that row.
    CXTreeNode* b = m.NextRow(m.FirstRow());
    m.BindItem(m.AppendNode(b, u"B1"), std::make_unique<CXObjGroup>());
    MSG right{tree.hwnd(), WM_KEYDOWN, VK_RIGHT, 1, 0, {}};
    DispatchThreadMessage(right);
    EXPECT_TRUE(b->IsExpanded());
    EXPECT_TRUE(hook.Saw(EVENT_OBJECT_STATECHANGE, tree.hwnd(), 2));
}

// ---- a page and its panels

// The child of an element that is a window of its own, as a reader takes it.
bool ChildObject(IAccessible* a, long id, Com<IAccessible>& out) {
    Com<IDispatch> d;
    if (a->get_accChild(Child(id), d.out()) != S_OK || !d.p) return false;
    return SUCCEEDED(d->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(out.out())));
}

TEST_F(Accessibility, APageHoldsItsPanelsAsNamedGroupsAroundTheirTrees) {
    test::Workspace ws;
    ws->AppendPage(u"Main", CXPageArrayCtrl::kDefaultColour);
    CXPageCtrl* page = ws->CurrentPage();
    CXGroupWnd* links = page->AddPanel(0x808080, u"Links", RECT{10, 10, 260, 260});
    CXTreeModel& m = links->tree().model();
    m.BindItem(m.AppendNode(m.Root(), u"News"), std::make_unique<CXObjGroup>());

    Com<IAccessible> pane;
    ASSERT_TRUE(ObjectOf(page->hwnd(), pane));
    EXPECT_EQ(Role(pane.p, CHILDID_SELF), ROLE_SYSTEM_PANE);
    EXPECT_EQ(Name(pane.p, CHILDID_SELF), u"Page Main");
    Com<IAccessible> group;
    ASSERT_TRUE(ChildObject(pane.p, 1, group));
    EXPECT_EQ(Role(group.p, CHILDID_SELF), ROLE_SYSTEM_GROUPING);
    EXPECT_EQ(Name(group.p, CHILDID_SELF), u"Links");
    // Its children: the tree, and the filter bar while edit mode shows it.
    long count = 0;
    ASSERT_EQ(group->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    Com<IAccessible> tree;
    ASSERT_TRUE(ChildObject(group.p, 1, tree));
    EXPECT_EQ(Role(tree.p, CHILDID_SELF), ROLE_SYSTEM_OUTLINE);
    EXPECT_EQ(Name(tree.p, CHILDID_SELF), u"Links");
    EXPECT_EQ(Name(tree.p, 1), u"News");
}

// ---- the tabs

TEST_F(Accessibility, TheTabStripReadsAsAPageTabList) {
    EventHook hook;
    CXTabHeader strip;
    ASSERT_TRUE(strip.Create(host.hwnd(), RECT{0, 0, 400, 26}));
    std::vector<std::pair<int, int>> events;
    strip.SetEventCallback([&](int event, int index) { events.emplace_back(event, index); });
    strip.AddAddTab();
    for (const char16_t* n : {u"Main", u"Work", u"Home"}) strip.AddTab(n, RGB(0xb0, 0xcb, 0xe0));
    strip.Select(1);

    Com<IAccessible> a;
    ASSERT_TRUE(ObjectOf(strip.hwnd(), a));
    EXPECT_EQ(Role(a.p, CHILDID_SELF), ROLE_SYSTEM_PAGETABLIST);
    ASSERT_EQ(ChildIds(a.p), (std::vector<long>{1, 2, 3, 4}));
    const char16_t* names[] = {u"Main", u"Work", u"Home", u"Add Page"};
    for (long id = 1; id <= 4; ++id) EXPECT_EQ(Name(a.p, id), names[id - 1]) << id;
    EXPECT_EQ(Role(a.p, 2), ROLE_SYSTEM_PAGETAB);
    EXPECT_EQ(Role(a.p, 4), ROLE_SYSTEM_PUSHBUTTON);  // the "+" tab adds a page
    EXPECT_EQ(State(a.p, 2) & STATE_SYSTEM_SELECTED, STATE_SYSTEM_SELECTED);
    EXPECT_EQ(State(a.p, 1) & STATE_SYSTEM_SELECTED, 0);
    VARIANT selection;
    ASSERT_EQ(a->get_accSelection(&selection), S_OK);
    EXPECT_EQ(selection.vt, VT_I4);
    EXPECT_EQ(selection.lVal, 2);

    // The default action switches to the tab, as a click does.
    ASSERT_EQ(a->accDoDefaultAction(Child(3)), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return strip.selected() == 2; }));
    EXPECT_EQ(events.back(), (std::pair<int, int>{CXTabHeader::kSelected, 2}));
    EXPECT_TRUE(hook.Saw(EVENT_OBJECT_SELECTION, strip.hwnd(), 3));

    // With the keyboard focus, Left selects the tab before and the reader hears the focus move.
    SetFocus(strip.hwnd());
    MSG left{strip.hwnd(), WM_KEYDOWN, VK_LEFT, 1, 0, {}};
    DispatchThreadMessage(left);
    EXPECT_EQ(strip.selected(), 1);
    EXPECT_EQ(events.back(), (std::pair<int, int>{CXTabHeader::kSelected, 1}));
    EXPECT_TRUE(hook.Saw(EVENT_OBJECT_FOCUS, strip.hwnd(), 2));
    EXPECT_EQ(State(a.p, 2) & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
}

// ---- a button

TEST_F(Accessibility, AButtonHasItsTipAsNameAndItsPressedState) {
    CXButton button;
    ASSERT_TRUE(button.Create(host.hwnd(), RECT{10, 40, 40, 64}, 2006));
    button.SetAccessibleName(u"Snap to grid");
    Com<IAccessible> a;
    ASSERT_TRUE(ObjectOf(button.hwnd(), a));
    EXPECT_EQ(Role(a.p, CHILDID_SELF), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(Name(a.p, CHILDID_SELF), u"Snap to grid");
    EXPECT_EQ(State(a.p, CHILDID_SELF) & STATE_SYSTEM_PRESSED, 0);
    button.SetToggled(true);
    EXPECT_EQ(State(a.p, CHILDID_SELF) & STATE_SYSTEM_PRESSED, STATE_SYSTEM_PRESSED);
    button.Enable(false);
    EXPECT_EQ(State(a.p, CHILDID_SELF) & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    EXPECT_NE(a->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    button.Enable(true);
    // Pressed through its default action, as by a click: the command reaches the parent.
    host.commands.clear();
    ASSERT_EQ(a->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return host.CountCommands(2006, 0) == 1; }));
    // Without a name of its own, its text, and the key its mnemonic names.
    CXButton labelled;
    ASSERT_TRUE(labelled.Create(host.hwnd(), RECT{50, 40, 150, 64}, 2007, u"&Duplicates"));
    Com<IAccessible> b;
    ASSERT_TRUE(ObjectOf(labelled.hwnd(), b));
    EXPECT_EQ(Name(b.p, CHILDID_SELF), u"Duplicates");
    EXPECT_EQ(TextOf(b.p, CHILDID_SELF, &IAccessible::get_accKeyboardShortcut), u"Alt+D");
}

// The settings dialog's column of pages reads as page tabs, the shown one selected, not as buttons.
TEST_F(Accessibility, TheSettingsPagesReadAsPageTabs) {
    CXTabLeft tabs;
    ASSERT_TRUE(tabs.Create(host.hwnd(), RECT{0, 0, 120, 200}));
    tabs.AddTab("General", nullptr);
    tabs.AddTab("Sync", nullptr);
    tabs.Select(1);
    Com<IAccessible> general, sync;
    ASSERT_TRUE(ObjectOf(tabs.button(0).hwnd(), general));
    ASSERT_TRUE(ObjectOf(tabs.button(1).hwnd(), sync));
    EXPECT_EQ(Role(sync.p, CHILDID_SELF), ROLE_SYSTEM_PAGETAB);
    EXPECT_EQ(Name(sync.p, CHILDID_SELF), u"Sync");
    EXPECT_EQ(State(sync.p, CHILDID_SELF) & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_PRESSED), STATE_SYSTEM_SELECTED);
    EXPECT_EQ(State(general.p, CHILDID_SELF) & STATE_SYSTEM_SELECTED, 0);
    EXPECT_EQ(Action(general.p, CHILDID_SELF), u"Switch");
    // Its default action shows that page, as a click does.
    ASSERT_EQ(general->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return tabs.current() == 0; }));
    EXPECT_EQ(State(general.p, CHILDID_SELF) & STATE_SYSTEM_SELECTED, STATE_SYSTEM_SELECTED);
    EXPECT_EQ(State(sync.p, CHILDID_SELF) & STATE_SYSTEM_SELECTED, 0);
}

// ---- the find dialog's list

// The list's parent, as the find dialog: hears the double clicks on rows.
class ListParent : public Window {
public:
    int doubleClicks = 0;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == NM_DBLCLK) ++doubleClicks;
        return Window::OnMessage(msg, wp, lp);
    }
};

TEST_F(Accessibility, TheFindListReadsAsAListOfItsRows) {
    EventHook hook;
    ListParent parent;
    ASSERT_TRUE(parent.Create(Window::kDefaultClass, 0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 600, 300}, host.hwnd()));
    // The find dialog's result line stands before its list.
    const HWND label = CreateWindowW(L"Static", L"2 item(s) found", WS_CHILD | WS_VISIBLE, 10, 0, 200, 10,
                                     parent.hwnd(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(label);
    CXListCtrlU list;
    ASSERT_TRUE(list.Create(parent.hwnd(), RECT{10, 10, 590, 290}, 2006));
    list.SetStyles();
    list.AddColumns({"Name", "Window", "Page", "Link"});
    const Text rows[][4] = {{u"Paper", u"News", u"Main", u"http://paper.test/"}, {u"Notes", u"Work", u"Main", u""}};
    for (const auto& r : rows) {
        const int row = list.AddRow(r[0]);
        for (int c = 1; c < 4; ++c) list.SetCellText(row, c, r[c]);
    }
    list.UpdateCount();

    Com<IAccessible> a;
    ASSERT_TRUE(ObjectOf(list.hwnd(), a));
    EXPECT_EQ(Role(a.p, CHILDID_SELF), ROLE_SYSTEM_LIST);
    EXPECT_EQ(Name(a.p, CHILDID_SELF), u"2 item(s) found");
    ASSERT_EQ(ChildIds(a.p), (std::vector<long>{1, 2}));
    EXPECT_EQ(Role(a.p, 1), ROLE_SYSTEM_LISTITEM);
    EXPECT_EQ(Name(a.p, 1), u"Paper");
    EXPECT_EQ(Description(a.p, 1), u"Window: News, Page: Main, Link: http://paper.test/");
    EXPECT_EQ(Description(a.p, 2), u"Window: Work, Page: Main");  // no link: left out

    // The selection moves with the keyboard: the reader hears the focus on the row.
    SetFocus(list.hwnd());
    LVITEMW item{};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    list.Send(LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_TRUE(hook.Saw(EVENT_OBJECT_FOCUS, list.hwnd(), 2));
    EXPECT_EQ(State(a.p, 2) & (STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED),
              STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(State(a.p, 1) & STATE_SYSTEM_SELECTED, 0);

    // The default action is the double click that opens the row.
    ASSERT_EQ(a->accDoDefaultAction(Child(1)), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return parent.doubleClicks == 1; }));
    EXPECT_EQ(list.SelectedRow(), 0);
}

// ---- the web view

std::vector<Text>& OpenedAddresses() {
    static std::vector<Text> opened;
    return opened;
}
void RecordOpen(const Text& address) {
    OpenedAddresses().push_back(address);
}

TEST_F(Accessibility, TheWebViewReadsAsADocumentWhoseLinksAreFollowed) {
    CXWebBrowser view;
    ASSERT_TRUE(view.CreateView(1003, host.hwnd(), RECT{0, 0, 320, 200}));
    view.SetLinkOpener(&RecordOpen);
    OpenedAddresses().clear();
    view.WriteHtml("<html><head><title>Manual</title></head><body><h1>Keys</h1>"
                   "<p>See <a href=\"https://site.test/keys\">the key table</a> online.</p></body></html>");
    ASSERT_TRUE(PumpUntil([&] { return view.HasDocument(); }));

    Com<IAccessible> a;
    ASSERT_TRUE(ObjectOf(view.hwnd(), a));
    EXPECT_EQ(Role(a.p, CHILDID_SELF), ROLE_SYSTEM_DOCUMENT);
    EXPECT_EQ(Name(a.p, CHILDID_SELF), u"Manual");
    std::vector<Text> names;
    long link = 0;
    for (long id : ChildIds(a.p)) {
        names.push_back(Name(a.p, id));
        if (Role(a.p, id) == ROLE_SYSTEM_LINK) link = id;
    }
    EXPECT_EQ(names, (std::vector<Text>{u"Keys", u"See", u"the key table", u"online."}));
    ASSERT_EQ(link, 3);
    EXPECT_EQ(Value(a.p, link), u"https://site.test/keys");
    EXPECT_EQ(State(a.p, link) & STATE_SYSTEM_LINKED, STATE_SYSTEM_LINKED);
    EXPECT_EQ(Action(a.p, link), u"Jump");
    // Tab takes the keyboard to the link, and the reader hears the focus go there.
    {
        EventHook hook;
        SetFocus(view.hwnd());
        MSG tab{view.hwnd(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
        DispatchThreadMessage(tab);
        EXPECT_TRUE(hook.Saw(EVENT_OBJECT_FOCUS, view.hwnd(), link));
        EXPECT_EQ(State(a.p, link) & STATE_SYSTEM_FOCUSED, STATE_SYSTEM_FOCUSED);
        VARIANT focus;
        ASSERT_EQ(a->get_accFocus(&focus), S_OK);
        EXPECT_EQ(focus.vt, VT_I4);
        EXPECT_EQ(focus.lVal, link);
    }
    EXPECT_NE(a->accDoDefaultAction(Child(1)), S_OK) << "text is no link";
    ASSERT_EQ(a->accDoDefaultAction(Child(link)), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return OpenedAddresses().size() == 1; }));
    EXPECT_EQ(OpenedAddresses(), (std::vector<Text>{u"https://site.test/keys"}));
}

}  // namespace
}  // namespace lc
