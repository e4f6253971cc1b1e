/*
 * Puts one page of the workspace document on screen under a tab strip and toolbar, and turns
 * clicks, keys and scrolling into commands on that document. The document leads: page choices are
 * sent to it, and its observer calls bring the strip, the page window and the bars back into line.
 * ShowCurrentPage swaps the window on screen: view_ owns that one, while the windows of pages
 * shown before wait hidden in kept_. UpdateScrollBars works out from the panels' bounds which bars
 * are up and sizes the page window to the room left; the observer calls and Layout run it again.
 */
#include "workspace/page_array.h"

#include <algorithm>

#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/message_box.h"
#include "win/paint_buffer.h"
#include "workspace/command_table.h"

namespace lc {
namespace {

// ShowTabMenu turns the strip's -1 into this value, so the menu code has one index for the "+"
// tab.
constexpr int kAddTabIndex = -2;

// IsChild is false for the window itself, so equality is tested apart; a null on either side gives
// false.
bool IsWithin(HWND window, HWND ancestor) {
    return window && ancestor && (window == ancestor || IsChild(ancestor, window));
}

}  // namespace

CXPageArrayCtrl::CXPageArrayCtrl(CXWorkspaceDoc& doc, CXCommandUi& ui) : doc_(doc), commands_(doc, ui) {}

CXPageArrayCtrl::~CXPageArrayCtrl() {
    // The drop target and the observer link go first, so that no drag or document change calls
    // into a collection half taken down.
    dropTarget_.Revoke();
    doc_.RemoveObserver(this);
    // The page windows with their panels first, then the parts.
    view_.reset();
    kept_.clear();
    Destroy();
}

bool CXPageArrayCtrl::Create(const RECT& rect, HWND parent) {
    if (!Window::Create(kDefaultClass, 0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kId))
        return false;
    const int width = Width(rect);
    // The toolbar comes before the tabs because its button width and height set toolbarWidth_ and
    // headerHeight_, from which the strip's rectangle is worked out.
    if (!toolbar_.Create(hwnd())) return false;
    toolbar_.SetActions(this);
    toolbarWidth_ = toolbar_.ButtonsEnd();
    headerHeight_ = toolbar_.FindButtonHeight() + kBandHeight;
    MoveWindow(toolbar_.hwnd(), width - toolbarWidth_, 0, toolbarWidth_, headerHeight_, TRUE);
    ShowWindow(toolbar_.hwnd(), SW_SHOWNA);

    const int tabTop = headerHeight_ < 30 ? headerHeight_ - 25 : kBandHeight;
    if (!tabs_.Create(hwnd(), RECT{0, tabTop, width - toolbarWidth_, headerHeight_})) return false;
    tabs_.SetFont(Kit().fonts().Get(kFontNormal));
    tabs_.SetEventCallback([this](int event, int index) { OnTabEvent(event, index); });
    tabs_.AddAddTab(RGB(255, 255, 255));
    tabs_.SetDragEnabled(editMode_);

    const RECT none{0, 0, 0, 0};
    if (!verticalBar_.Create(kVerticalBarId, none, hwnd(), true)) return false;
    if (!horizontalBar_.Create(kHorizontalBarId, none, hwnd(), false)) return false;
    doc_.SetGrid(grid());
    // Observing starts only once the strip and both bars exist, since the observer calls use them.
    // Changes made before this are caught up by the SyncTabs and ShowCurrentPage calls below.
    doc_.AddObserver(this);
    SyncTabs();
    const RECT client = ClientRect();
    Layout(client.right, client.bottom);
    ShowCurrentPage();
    dropTarget_.Register(hwnd(), this);
    return true;
}

// ---- following the document

void CXPageArrayCtrl::SyncTabs() {
    if (!tabs_.hwnd()) return;
    // The strip holds one tab more than there are pages, the "+" at its end, hence Count() - 1.
    // With five tabs and three pages, the first loop removes index 3, the last page tab, and
    // leaves the "+" alone.
    const int pages = doc_.PageCount();
    while (tabs_.Count() - 1 > pages) tabs_.RemoveTab(tabs_.Count() - 2);
    while (tabs_.Count() - 1 < pages) tabs_.AddTab(Text(), 0xFFFFFF);
    // Only texts and colours that differ are set. The top byte of a page's colour is masked off on
    // both the comparison and the write; otherwise a page with that byte set would look changed on
    // each call.
    const auto& tabs = tabs_.model().tabs;
    for (int i = 0; i < pages; ++i) {
        const CXDocPage& page = *doc_.Page(i);
        if (tabs[size_t(i)].text != page.name) tabs_.SetTabText(i, page.name);
        if (tabs[size_t(i)].colour != (page.colour & 0xFFFFFF)) tabs_.SetTabColor(i, page.colour & 0xFFFFFF);
    }
    if (doc_.current() >= 0 && tabs_.selected() != doc_.current()) tabs_.Select(doc_.current());
}

// Matches by the page's address, not its index, so a view is still found after pages are swapped
// or removed. A null page gives nullptr.
CXPageCtrl* CXPageArrayCtrl::ViewOf(const CXDocPage* page) const {
    if (view_ && &view_->doc() == page) return view_.get();
    for (const auto& v : kept_) {
        if (&v->doc() == page) return v.get();
    }
    return nullptr;
}

void CXPageArrayCtrl::DropGoneViews() {
    // Looks at the hidden windows only; a shown window whose page is gone is let go by
    // ShowCurrentPage.
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                               [this](const auto& v) { return doc_.IndexOf(&v->doc()) < 0; }),
                kept_.end());
}

void CXPageArrayCtrl::OnPagesChanged() {
    SyncTabs();
    // A page that goes takes its window with it before it is freed.
    DropGoneViews();
    // The current index may now mean another page, or none. ShowCurrentPage keeps the old window
    // only if the document still has its page.
    if (view_ && doc_.Page(doc_.current()) != &view_->doc()) ShowCurrentPage();
    ForEachView([](CXPageCtrl& v) { v.Refresh(); });
    tabs_.Invalidate();
}

void CXPageArrayCtrl::OnPageSelected(int) {
    SyncTabs();
    ShowCurrentPage();
}

void CXPageArrayCtrl::OnPanelsChanged(int page) {
    // Both pointers wait for a posted message, and the panel can be deleted before it arrives.
    // Clearing them here keeps OnDragOutEnded and OnSendPanel from using a freed panel.
    if (movedPanel_ && doc_.PageOf(movedPanel_) < 0) movedPanel_ = nullptr;
    if (panelToSend_.panel && doc_.PageOf(panelToSend_.panel) < 0) panelToSend_ = PanelToSend{};
    if (CXPageCtrl* v = ViewOf(doc_.Page(page))) v->SyncPanels();
    // The bars belong to the page on screen, so a change on a hidden page leaves them as they are.
    if (view_ && doc_.Page(page) == &view_->doc()) UpdateScrollBars();
}

// For the three kinds handled here change.panel must be set, as it is dereferenced. Pages without
// a window need nothing: their view reads the document when it is made.
void CXPageArrayCtrl::OnChange(const CXChange& change) {
    switch (change.kind) {
    case CXChangeKind::kPanelRect:
    case CXChangeKind::kPanelName:
    case CXChangeKind::kPanelColour:
        if (CXPageCtrl* v = ViewOf(doc_.Page(change.page))) v->ShowPanelChange(*change.panel);
        break;
    default:
        break;
    }
}

void CXPageArrayCtrl::OnPanelsMoved(int page) {
    if (CXPageCtrl* v = ViewOf(doc_.Page(page))) v->PlacePanels();
    if (view_ && doc_.Page(page) == &view_->doc()) UpdateScrollBars();
}

SIZE CXPageArrayCtrl::PageViewSize() const {
    // Without the scroll bars' room, so that a panel placed inside brings up neither.
    const Rect area = VisibleArea();
    return SIZE{area.right, area.bottom};
}

RECT CXPageArrayCtrl::PageArea() const {
    RECT area = ClientRect();
    area.top += headerHeight_;
    // A window lower than its header gives an empty area instead of a negative height: with a
    // height of 20 and a header of 35, bottom is raised from 20 to 35.
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

// Swaps the page window in three steps: put the old one away, find or make the new one, then size
// and scroll it before it is shown. Calling it again for the page already on screen does nothing.
void CXPageArrayCtrl::ShowCurrentPage() {
    if (!hwnd()) return;
    CXDocPage* page = doc_.Page(doc_.current());
    if (view_ && &view_->doc() == page) return;
    if (view_) {
        // An editor open on the page that goes keeps what was typed.
        if (Kit().editor().IsOpen() && IsWithin(Kit().editor().request().parent, view_->hwnd()))
            Kit().editor().Close(1);
        // Focus moves to the collection before the page is hidden, so that keys do not go on to a
        // window no longer seen.
        if (IsWithin(GetFocus(), view_->hwnd())) SetFocus(hwnd());
        ShowWindow(view_->hwnd(), SW_HIDE);
        // The front of kept_ is the most recent. If the document has dropped the page, view_ still
        // owns the window and the reset below destroys it; after a move the reset finds nothing to
        // do.
        if (doc_.IndexOf(&view_->doc()) >= 0) kept_.insert(kept_.begin(), std::move(view_));
        view_.reset();
    }
    if (!page) {
        DropGoneViews();
        return;
    }
    auto it = std::find_if(kept_.begin(), kept_.end(), [&](const auto& v) { return &v->doc() == page; });
    if (it != kept_.end()) {
        view_ = std::move(*it);
        // The slot is empty after the move and must go, since ForEachView and ViewOf dereference
        // each entry.
        kept_.erase(it);
    } else {
        auto view = std::make_unique<CXPageCtrl>();
        // A window that cannot be made shows nothing of the page; the document keeps it whole.
        if (view->Create(hwnd(), PageArea(), kFirstPageId + doc_.current(), this, *page))
            view_ = std::move(view);
    }
    // Trimmed after the wanted window has been taken out, so that it cannot be the one cut.
    TrimKeptViews();
    if (!view_) return;
    const RECT area = PageArea();
    MoveWindow(view_->hwnd(), area.left, area.top, Width(area), Height(area), FALSE);
    ApplyEditModeFilters();
    UpdateScrollBars();
    // The two bars are shared by the pages, so they still hold the last page's position. The
    // offsets are read after UpdateScrollBars, which drops the offset in a direction that needs no
    // bar.
    horizontalBar_.SetPos(page->horizontalOffset);
    verticalBar_.SetPos(page->verticalOffset);
    ShowWindow(view_->hwnd(), SW_SHOW);
}

// Call it just before the document takes the page. Until then IndexOf does not know the page, and
// DropGoneViews would throw the new window away. The list is not trimmed here, so it may hold one
// more than kKeptPages until the next trim.
void CXPageArrayCtrl::PrepareView(CXDocPage& page, int index) {
    if (!hwnd() || ViewOf(&page)) return;
    auto view = std::make_unique<CXPageCtrl>();
    if (view->Create(hwnd(), PageArea(), kFirstPageId + index, this, page))
        kept_.insert(kept_.begin(), std::move(view));
}

void CXPageArrayCtrl::TrimKeptViews() {
    // Shrinking cuts from the back, so the windows hidden longest go: of three kept, the third is
    // destroyed. Nothing goes while a drag out runs; OnDragOutEnded trims afterwards.
    if (dragsOut_ == 0 && kept_.size() > kKeptPages) kept_.resize(kKeptPages);
}

// Answers for the page on screen only; a panel on a kept, hidden page gives nullptr although its
// window may exist.
CXGroupWnd* CXPageArrayCtrl::WindowOf(const CXDocPanel* panel) const {
    return view_ ? view_->WindowOf(panel) : nullptr;
}

// ---- pages

CXPageCtrl* CXPageArrayCtrl::AppendPage(TextView name, Colour colour) {
    if (colour == kDefaultColour) colour = kDefaultPageColour;
    const int index = doc_.AppendPage(name, colour);
    // No window is made here. There is one to return only if the document's notifications during
    // the append put the new page on screen.
    return view_ && &view_->doc() == doc_.Page(index) ? view_.get() : nullptr;
}

void CXPageArrayCtrl::SelectPage(int index) {
    if (!doc_.Page(index)) return;
    // For the page that is already current, the strip's selection and the window are set right
    // directly. Otherwise only the document is told, and OnPageSelected does the rest.
    if (index == doc_.current()) {
        tabs_.Select(index);
        ShowCurrentPage();
        return;
    }
    doc_.SelectPage(index);
}

void CXPageArrayCtrl::StepPage(bool forward) {
    const int n = doc_.PageCount();
    if (n == 0) return;
    const int s = tabs_.selected();
    // Wraps at both ends: with three pages, forward from 2 gives 0 and back from 0 gives 2. With
    // no tab selected (-1), forward gives the first page and back the last.
    const int next = forward ? (s + 1 >= n ? 0 : s + 1) : (s <= 0 ? n - 1 : s - 1);
    SelectPage(next);
}

void CXPageArrayCtrl::AddPageWithDialog() {
    commands_.AddPage(kDefaultPageColour);
}

void CXPageArrayCtrl::EditPage(int index) {
    commands_.EditPage(index);
}

void CXPageArrayCtrl::EditPageProperties(const CXDocPage& page) {
    const int index = doc_.IndexOf(&page);
    if (index >= 0) commands_.EditPage(index);
}

void CXPageArrayCtrl::AskDeletePage(int index) {
    commands_.DeletePage(index);
}

void CXPageArrayCtrl::RenamePageInPlace(int index) {
    if (!doc_.Page(index)) return;
    CXEditRequest request;
    request.rect = tabs_.TabEditRect(index);
    request.parent = tabs_.hwnd();
    request.text = doc_.PageName(index);
    request.font = Kit().fonts().Get(kFontNormal);
    request.selectAll = true;
    request.completion = [this](const CXEditRequest& done) { OnRenameDone(done); };
    Kit().editor().Open(request);
}

void CXPageArrayCtrl::OnRenameDone(const CXEditRequest& request) {
    if (request.committed) commands_.RenamePage(tabs_.selected(), request.text);
    tabs_.Invalidate();
}

Text CXPageArrayCtrl::BuildTabMenu(int index, CXMenu& menu) {
    AddCommands(TabCommands(), CXTabTarget{*this, index}, menu);
    return index >= 0 && doc_.Page(index) ? u"Page " + doc_.PageName(index) : Text(u"Options");
}

void CXPageArrayCtrl::ShowTabMenu(int index) {
    if (index == -1) index = kAddTabIndex;
    CXMenu menu;
    menu.LoadImages();
    const Text title = BuildTabMenu(index, menu);
    // The menu was filled from the same TabCommands() table and with the same target, so the id
    // chosen leads back to its own entry.
    RunTabCommand(ShowContextMenu(title, menu, hwnd()), index);
}

void CXPageArrayCtrl::RunTabCommand(int id, int index) {
    RunCommand(TabCommands(), id, CXTabTarget{*this, index});
}

// The callbacks are optional, and calling an empty std::function throws, so each of these four
// methods tests its own first. Without one, the answers are false and the actions do nothing.
bool CXPageArrayCtrl::SyncAvailable() const {
    return syncAvailable_ && syncAvailable_();
}

void CXPageArrayCtrl::SyncNow() {
    if (syncNow_) syncNow_();
}

bool CXPageArrayCtrl::SyncRunning() const {
    return syncRunning_ && syncRunning_();
}

void CXPageArrayCtrl::StopSync() {
    if (stopSync_) stopSync_();
}

void CXPageArrayCtrl::OnTabEvent(int event, int index) {
    switch (event) {
        case CXTabHeader::kSelected:
            if (index >= 0) SelectPage(index);
            break;
        case CXTabHeader::kDoubleClick: RenamePageInPlace(index); break;
        case CXTabHeader::kRightClick: ShowTabMenu(index); break;
        case CXTabHeader::kAddClick: AddPageWithDialog(); break;
        case CXTabHeader::kMoved:
            // The strip swapped the dragged tab with the one at `index`.
            commands_.SwapPages(tabs_.selected(), index);
            break;
    }
}

void CXPageArrayCtrl::AddPanelAtCursor() {
    CXPageCtrl* page = CurrentPage();
    if (!page) return;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(page->hwnd(), &p);
    page->AddPanelWithDialog(p);
}

bool CXPageArrayCtrl::HandleKey(int key, bool ctrl, bool shift) {
    // Tab counts as used even when there is no page to move within, so the caller does not handle
    // it a second time.
    if (key != VK_TAB) return false;
    if (ctrl) {
        StepPage(!shift);
        Kit().toolTip().Hide();
    } else if (CXPageCtrl* page = CurrentPage()) {
        page->FocusNextPanel(!shift);
    }
    return true;
}

void CXPageArrayCtrl::FocusCollection() {
    if (hwnd()) SetFocus(hwnd());
}

// ---- modes

void CXPageArrayCtrl::ApplyEditModeFilters() {
    // Trees without a window take the filter as their panels' windows would; nothing to do for a
    // tree that already shows what the mode asks.
    for (int i = 0; i < doc_.PageCount(); ++i) {
        CXDocPage& page = *doc_.Page(i);
        const CXPageCtrl* view = ViewOf(&page);
        for (const auto& panel : page.panels) {
            // Panels with a window get their filter through CXGroupWnd, so touching their tree
            // here would bypass it.
            if (view && view->WindowOf(panel.get())) continue;
            CXTreeModel& tree = panel->tree();
            // Outside edit mode the wanted text is empty, which lifts the filter. A panel with
            // filter "abc" is skipped in edit mode if its tree already shows "abc"; once the mode
            // goes off, its active filter no longer matches and is cleared.
            const Text& wanted = editMode_ ? panel->filterText : Text();
            if (wanted.empty() ? !tree.FilterActive() : (tree.FilterActive() && tree.FilterText() == wanted))
                continue;
            tree.ApplyFilter(wanted);
        }
    }
}

void CXPageArrayCtrl::SetEditMode(bool on) {
    // Set before the calls below, because ApplyEditModeFilters and the toolbar's IsEditMode read
    // it.
    editMode_ = on;
    tabs_.SetDragEnabled(on);
    ForEachView([on](CXPageCtrl& page) {
        for (int i = 0; i < page.PanelCount(); ++i) page.Panel(i)->SetEditMode(on);
    });
    ApplyEditModeFilters();
    RefreshToolbar();
}

void CXPageArrayCtrl::SetGridSnapping(bool on, int size) {
    // Taken before the members change, as grid() is worked out from them: the size, or -1 when
    // snapping is off or the size is below 1. Going from 15 to 20 snaps the panels; applying 15
    // again does not.
    const int before = grid();
    gridSnap_ = on;
    // Kept even when snapping goes off, so that the toolbar's switch can turn the same size on
    // again.
    gridSize_ = size;
    const int g = grid();
    doc_.SetGrid(g);
    ForEachView([g](CXPageCtrl& page) {
        for (int i = 0; i < page.PanelCount(); ++i) page.Panel(i)->SetGrid(g);
    });
    // Only a new grid moves panels: the settings' Ok applies the same one again, and a place that
    // came by sync from a machine with another grid stays where it came until the user moves it.
    if (g != before && doc_.SnapPanels()) {
        ForEachView([](CXPageCtrl& page) { page.PlacePanels(); });
    }
    RefreshToolbar();
}

void CXPageArrayCtrl::SetToolbarActions(CXToolbarActions* actions) {
    // Passing null hands the buttons back to the collection's own modes.
    toolbar_.SetActions(actions ? actions : this);
    RefreshToolbar();
}

// ---- panels and scrolling

void CXPageArrayCtrl::UpdateScrollBars() {
    CXPageCtrl* page = CurrentPage();
    if (!page) return;
    CXDocPage& doc = page->doc();
    const RECT client = ClientRect();
    const int cx = client.right, cy = client.bottom;
    int areaWidth = cx, areaHeight = cy - headerHeight_;
    RECT b = page->GetPanelsBounds();
    b.bottom += kBottomMargin;
    // Both tests use the full client size, before either bar takes its 16 pixels, so one bar does
    // not bring up the other.
    const bool needH = b.left < 0 || b.right > cx;
    const bool needV = b.top < 0 || b.bottom > cy;
    if (needH) {
        horizontalBarRect_ = RECT{0, cy - kBarSize, cx, cy};
        areaHeight -= kBarSize;
    }
    if (needV) {
        verticalBarRect_ = RECT{cx - kBarSize, headerHeight_, cx, cy};
        areaWidth -= kBarSize;
        // With both up, each bar stops short of the corner. For a client of 800 by 600 and a
        // header of 40, the horizontal bar is 0,584 to 784,600, the vertical one 784,40 to
        // 800,584, and the page gets 784 by 544.
        if (needH) {
            horizontalBarRect_.right -= kBarSize;
            verticalBarRect_.bottom -= kBarSize;
        }
    }
    // Without a bar the offset goes; the panels stay where they are shown, and are stored there.
    if (needH) {
        const RECT& r = horizontalBarRect_;
        MoveWindow(horizontalBar_.hwnd(), r.left, r.top, Width(r), Height(r), TRUE);
        // The range spans the window and the panels together, so parts scrolled off to the left
        // stay reachable. With cx 800 and panels from -200 to 900 it is 900 + 200 + 50 = 1150.
        horizontalBar_.SetRange(std::max<int>(b.right, cx) - std::min<int>(b.left, 0) + kRangeMargin, cx,
                                kLineStep);
    } else {
        horizontalBar_.SetPos(0);
    }
    if (needV) {
        const RECT& r = verticalBarRect_;
        MoveWindow(verticalBar_.hwnd(), r.left, r.top, Width(r), Height(r), TRUE);
        verticalBar_.SetRange(std::max<int>(b.bottom, cy) - std::min<int>(b.top, 0) + kRangeMargin, cy,
                              kLineStep);
    } else {
        verticalBar_.SetPos(0);
    }
    // Not the user's change: no step to undo, and saved only when a place changed.
    doc_.ResetScroll(doc, !needH, !needV);
    ShowWindow(horizontalBar_.hwnd(), needH ? SW_SHOWNA : SW_HIDE);
    ShowWindow(verticalBar_.hwnd(), needV ? SW_SHOWNA : SW_HIDE);
    MoveWindow(page->hwnd(), 0, headerHeight_, areaWidth, std::max(areaHeight, 0), TRUE);
    // The corner between two bars.
    if (needH && needV) InvalidateRect(hwnd(), nullptr, FALSE);
}

void CXPageArrayCtrl::OnScroll() {
    CXPageCtrl* page = CurrentPage();
    if (!page) return;
    CXDocPage& doc = page->doc();
    const int h = horizontalBar_.Pos(), v = verticalBar_.Pos();
    // Old less new, because panels move against the scroll: going from 100 to 150 gives dx -50,
    // which shifts them 50 to the left.
    const int dx = doc.horizontalOffset - h, dy = doc.verticalOffset - v;
    doc.horizontalOffset = h;
    doc.verticalOffset = v;
    page->MovePanels(dx, dy);
}

// Run when a panel drag ends. If a panel lies beyond the page's left or top edge, all panels are
// moved together, so their distances stay the same.
void CXPageArrayCtrl::NormalizePanels(CXPageCtrl* page) {
    if (!page || page->PanelCount() == 0) return;
    RECT b = page->GetPanelsBounds();
    // Adding the scroll position turns shown places into places on the page. Scrolled by 100, a
    // left edge shown at -130 is really at -30 and needs a shift of 30; one shown at -80 is at 20
    // and needs none.
    b.left += horizontalBar_.Pos();
    b.top += verticalBar_.Pos();
    const int dx = b.left < 0 ? -b.left : 0, dy = b.top < 0 ? -b.top : 0;
    if (dx == 0 && dy == 0) return;
    page->MovePanels(dx, dy);
    // Stored before the bars are updated, so that the document already has the new places.
    page->StorePanelRects();
    // The bars the drag needed may not be needed any more.
    UpdateScrollBars();
}

// ---- window

void CXPageArrayCtrl::Layout(int width, int height) {
    // Windows sends WM_SIZE while the window is still being created, before the strip exists.
    if (!tabs_.hwnd()) return;
    MoveWindow(tabs_.hwnd(), 0, kBandHeight, width - toolbarWidth_, headerHeight_ - kBandHeight, TRUE);
    MoveWindow(toolbar_.hwnd(), width - toolbarWidth_, 0, toolbarWidth_, headerHeight_, TRUE);
    // Hidden pages are sized too, but only the one on screen is repainted. UpdateScrollBars then
    // takes the bars' room off the shown page.
    ForEachView([&](CXPageCtrl& v) {
        MoveWindow(v.hwnd(), 0, headerHeight_, width, std::max(height - headerHeight_, 0),
                   v.hwnd() == (view_ ? view_->hwnd() : nullptr));
    });
    UpdateScrollBars();
}

void CXPageArrayCtrl::Paint(HDC dc) {
    const RECT client = ClientRect();
    FillSolid(dc, RECT{0, 0, client.right, kBandHeight}, kBandColour);
    // The corner between the bars belongs to neither, so it is filled here from their two
    // rectangles, which are up to date only while both bars are shown.
    if (IsWindowVisible(verticalBar_.hwnd()) && IsWindowVisible(horizontalBar_.hwnd())) {
        FillSolid(dc,
                  RECT{verticalBarRect_.left, verticalBarRect_.bottom, verticalBarRect_.right,
                       horizontalBarRect_.bottom},
                  kBandColour);
    }
}

LRESULT CXPageArrayCtrl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PaintDC paint(hwnd());
            Paint(paint.dc());
            return 0;
        }
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp)); return 0;
        case WM_SIZE: {
            const LRESULT result = Window::OnMessage(msg, wp, lp);
            Layout(LOWORD(lp), HIWORD(lp));
            return result;
        }
        case WM_MOUSEWHEEL:
            // Only when the collection itself has the focus, not a window inside it. A negative
            // delta, the wheel turned towards the user, scrolls down by kWheelStep.
            if (IsWindowVisible(verticalBar_.hwnd()) && GetFocus() == hwnd()) {
                verticalBar_.ScrollBy(GET_WHEEL_DELTA_WPARAM(wp) < 0 ? kWheelStep : -kWheelStep);
            }
            break;
        case WM_LBUTTONDOWN: SetFocus(hwnd()); break;
        case XWM_SCROLL: OnScroll(); return 0;
        // This and XWM_SENDPANEL arrive by post, so the panel's window is out of its mouse press
        // by the time the panel is moved or deleted.
        case XWM_DRAGOUTENDED: OnDragOutEnded(); return 0;
        case XWM_SENDPANEL: OnSendPanel(); return 0;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
