/*
 * Shows one page of the document as a window with a child window for each panel. Commands change
 * the document first, and the windows are then brought in line by SyncPanels(), ShowPanelChange()
 * and PlacePanels(). A drag goes the other way: the window moves first and StorePanelRect() writes
 * its place back when the drag ends. The document holds places on the unscrolled page, so
 * ShownRect() takes the scroll offsets off and storing adds them again. Create() has to succeed
 * before the panels can have windows, and what changes the document goes through owner_.
 */
#include "workspace/page_ctrl.h"

#include <algorithm>

#include "model/page_file.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/win_rect.h"
#include "win/gdi.h"
#include "workspace/command_table.h"

namespace lc {
namespace {

// One counter for all pages, so two panel windows of the program do not share an id even when they
// lie on different pages. Ids of closed panels are not given out again.
int g_nextPanelId = CXPageCtrl::kFirstPanelId;

}  // namespace

int CXPageCtrl::NextPanelId() {
    return g_nextPanelId++;
}

CXPageCtrl::~CXPageCtrl() {
    // panels_ as a member would be destroyed only after this body, when Destroy() had already
    // taken the page's window and its children with it. That is why the list is emptied by hand
    // before Destroy().
    access_.Disconnect();
    // The panels' windows first, in their order, then the page's window.
    while (!panels_.empty()) panels_.erase(panels_.begin());
    Destroy();
}

bool CXPageCtrl::Create(HWND parent, const RECT& rect, int id, CXPageOwner* owner, CXDocPage& page) {
    // Both are set before the window exists: SyncPanels() gives up without page_, and a message
    // handled during creation may already ask for the page's colour.
    owner_ = owner;
    page_ = &page;
    if (!Window::Create(kDefaultClass, 0, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id))
        return false;
    SyncPanels();
    return true;
}

void CXPageCtrl::Refresh() {
    if (hwnd()) Invalidate(true);
}

bool CXPageCtrl::EditMode() const {
    // A page without an owner counts as editable and has no grid (-1), so the panels can be made
    // with the same calls in either case.
    return owner_ ? owner_->EditModeOn() : true;
}

int CXPageCtrl::Grid() const {
    return owner_ ? owner_->Grid() : -1;
}

int CXPageCtrl::IndexInDocument() const {
    // Needs an owner. The index is looked up afresh for each use because it changes when pages are
    // added, removed or reordered.
    return owner_->Commands().document().IndexOf(page_);
}

Text CXPageCtrl::GetPageName() const {
    return page_ ? page_->name : Text();
}

RECT CXPageCtrl::ShownRect(const CXDocPanel& panel) const {
    RECT r = ToRECT(panel.rect);
    // With a horizontal offset of 100, a panel stored at left 150 shows at left 50.
    // StorePanelRect() does the reverse, and the two must stay in step or a panel would jump by
    // the offset after a drag.
    OffsetRect(&r, -page_->horizontalOffset, -page_->verticalOffset);
    // A stored size too small to hold the caption and a row is shown at the smallest size; the
    // document keeps the stored one until the panel is moved or sized.
    r.right = std::max<LONG>(r.right, r.left + CXGroupWnd::kMinWidth);
    r.bottom = std::max<LONG>(r.bottom, r.top + CXGroupWnd::kMinHeight);
    return r;
}

// Returns null when the window cannot be made. SyncPanels() then leaves the panel out of its list
// and tries again on its next run. The id taken for the failed attempt is used up.
std::unique_ptr<CXGroupWnd> CXPageCtrl::MakeWindow(CXDocPanel& panel) {
    auto window = std::make_unique<CXGroupWnd>();
    const RECT rect = ShownRect(panel);
    // Made at its place and size, children included: nothing is moved after.
    if (!window->Create(rect, this, panel, NextPanelId(), EditMode())) return nullptr;
    window->SetDragListener(this);
    window->SetGrid(Grid());
    RedrawWindow(window->filterBar().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    return window;
}

// Builds a new list in the document's order and takes over the windows that already exist, so
// their state survives. With windows A, B, D and the document holding A, C, B, the windows of A
// and B are moved over, C gets a new one and D stays behind.
void CXPageCtrl::SyncPanels() {
    if (!page_ || !hwnd()) return;
    std::vector<std::unique_ptr<CXGroupWnd>> windows;
    windows.reserve(page_->panels.size());
    for (const auto& panel : page_->panels) {
        // Windows already taken over have left a null pointer in panels_, hence the test of w
        // before its panel is read.
        auto it = std::find_if(panels_.begin(), panels_.end(),
                               [&](const auto& w) { return w && &w->panel() == panel.get(); });
        if (it != panels_.end()) {
            windows.push_back(std::move(*it));
        } else if (auto window = MakeWindow(*panel)) {
            windows.push_back(std::move(window));
        }
    }
    // What is left shows panels the document no longer has on this page.
    const bool removed =
        std::any_of(panels_.begin(), panels_.end(), [](const auto& w) { return w != nullptr; });
    // This assignment destroys the windows that were left over, so `removed` has to be worked out
    // before it. The redraw after it fills the places they covered.
    panels_ = std::move(windows);
    if (removed) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Colour CXPageCtrl::PlainPanelColour() const {
    return ColorAdjust(colour(), kPanelShade);
}

CXGroupWnd* CXPageCtrl::AddPanel(Colour colour, const Text& name, const RECT& rect) {
    // -1 stands for "no colour given" and is replaced before the document sees it, so the panel
    // keeps this colour even if the page's colour changes later.
    if (colour == Colour(-1)) colour = PlainPanelColour();
    const int page = IndexInDocument();
    // From shown to stored coordinates: left 20 on a page scrolled by 100 is stored as 120.
    const Rect at{rect.left + page_->horizontalOffset, rect.top + page_->verticalOffset,
                  rect.right + page_->horizontalOffset, rect.bottom + page_->verticalOffset};
    CXDocPanel* panel = owner_->Commands().document().AddPanel(page, name, at, colour);
    // The window is only looked up here, not made. SyncPanels() must have run during the call
    // above for it to be found; otherwise the result is null although the document has the panel.
    CXGroupWnd* added = WindowOf(panel);
    if (!added) return nullptr;
    // Focus goes to a panel only on the page being shown.
    if (IsWindowVisible(hwnd())) SetFocus(added->tree().hwnd());
    return added;
}

CXGroupWnd* CXPageCtrl::AddPanelFromData(const CXArchive& record, TextView name) {
    Rect rect;
    Colour colour;
    ReadPanelRecord(record, rect, colour);
    // The record's rectangle is taken as client coordinates, so AddPanel() adds the page's scroll
    // offsets to it.
    return AddPanel(colour, Text(name), ToRECT(rect));
}

void CXPageCtrl::AddPanelWithDialog(POINT point) {
    CXDocPanel* panel = owner_->Commands().AddPanel(IndexInDocument(), Point{point.x, point.y});
    if (CXGroupWnd* window = WindowOf(panel)) window->Activate();
}

// Compares addresses and does not look into the panel, so a pointer to a window that is gone just
// gives -1. RemovePanel() and OnDeleteWindow() rely on this before they use the pointer.
int CXPageCtrl::IndexOfPanel(const CXGroupWnd* panel) const {
    for (size_t i = 0; i < panels_.size(); ++i) {
        if (panels_[i].get() == panel) return int(i);
    }
    return -1;
}

CXGroupWnd* CXPageCtrl::WindowOf(const CXDocPanel* panel) const {
    if (!panel) return nullptr;
    for (const auto& window : panels_) {
        if (&window->panel() == panel) return window.get();
    }
    return nullptr;
}

void CXPageCtrl::RemovePanel(CXGroupWnd* panel) {
    if (IndexOfPanel(panel) < 0) return;
    // The false means that the user is not asked; OnDeleteWindow() passes true for DW_ASK.
    owner_->Commands().DeletePanel(panel->panel(), false);
}

RECT CXPageCtrl::PanelRect(const CXGroupWnd* panel) const {
    RECT r{};
    if (!panel || !panel->hwnd()) return r;
    GetWindowRect(panel->hwnd(), &r);
    // GetWindowRect gives screen coordinates. The rectangle is converted as two points, its top
    // left and bottom right corners. Without a panel or a window the result is (0, 0, 0, 0).
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void CXPageCtrl::StorePanelRect(CXGroupWnd& panel) {
    const RECT r = PanelRect(&panel);
    Commands().PlacePanel(panel.panel(), Rect{r.left + page_->horizontalOffset, r.top + page_->verticalOffset,
                                              r.right + page_->horizontalOffset, r.bottom + page_->verticalOffset});
}

void CXPageCtrl::StorePanelRects() {
    // Groups the places of all panels, so that one undo takes them back together.
    CXUndoStep step(Commands().document().undo());
    for (const auto& panel : panels_) StorePanelRect(*panel);
}

// Ends a drag in one of two ways. With toPage at 0 or above the panel was dropped on another
// page's tab and the owner sends it there; with -1 it stays here and its new place is stored.
// `from` is its rectangle before the drag, in this page's client coordinates.
void CXPageCtrl::OnPanelDragEnd(CXGroupWnd& panel, const RECT& from, int toPage, bool copy) {
    if (!owner_) return;
    if (toPage >= 0) {
        // It leaves (or its copy does) from where it was; this page keeps no trace of the drag.
        MoveWindow(panel.hwnd(), from.left, from.top, Width(from), Height(from), TRUE);
        owner_->OnPanelDragStep();
        owner_->SendPanelToPage(panel.panel(), toPage, copy);
        return;
    }
    const RECT now = PanelRect(&panel);
    // A press without a move ends here too and must not leave an empty step to undo.
    if (EqualRect(&now, &from)) return;
    // The place and what the page does after a drag are one step to undo.
    CXWorkspaceDoc& doc = owner_->Commands().document();
    CXUndoStep step(doc.undo());
    StorePanelRect(panel);
    owner_->OnPanelDragEnded();
}

Text CXPageCtrl::PageNameOf(int page) const {
    return owner_ ? owner_->Commands().document().PageName(page) : Text();
}

// Also called for a new name or colour, so the window is moved only if its rectangle differs, but
// it is repainted in either case.
void CXPageCtrl::ShowPanelChange(const CXDocPanel& panel) {
    for (const auto& window : panels_) {
        if (&window->panel() != &panel) continue;
        const RECT r = ShownRect(panel);
        const RECT now = PanelRect(window.get());
        // A window under a drag stays where the drag has it; the drag's end stores that place.
        const bool dragged = window->dragState() == 1;
        if (!dragged && !EqualRect(&r, &now)) MoveWindow(window->hwnd(), r.left, r.top, Width(r), Height(r), TRUE);
        window->Refresh();
    }
}

// Unlike ShowPanelChange(), this also moves a window under a drag and does not repaint the
// contents.
void CXPageCtrl::PlacePanels() {
    for (const auto& panel : panels_) {
        const RECT r = ShownRect(panel->panel());
        const RECT now = PanelRect(panel.get());
        if (!EqualRect(&r, &now)) MoveWindow(panel->hwnd(), r.left, r.top, Width(r), Height(r), TRUE);
    }
}

RECT CXPageCtrl::GetPanelsBounds() const {
    RECT bounds{};
    bool first = true;
    for (const auto& panel : panels_) {
        const RECT r = PanelRect(panel.get());
        // The first panel sets the bounds. Starting the union from the zero rectangle would pull
        // it to the page's corner: panels at (50, 40, 150, 140) and (200, 60, 300, 160) give (50,
        // 40, 300, 160), not (0, 0, 300, 160).
        if (first) {
            bounds = r;
            first = false;
        } else {
            bounds.left = std::min(bounds.left, r.left);
            bounds.top = std::min(bounds.top, r.top);
            bounds.right = std::max(bounds.right, r.right);
            bounds.bottom = std::max(bounds.bottom, r.bottom);
        }
    }
    return bounds;
}

// Moves the windows only; the document keeps the old places until StorePanelRects() is called, and
// PlacePanels() takes the move back.
void CXPageCtrl::MovePanels(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    for (const auto& panel : panels_) {
        const RECT r = PanelRect(panel.get());
        SetWindowPos(panel->hwnd(), nullptr, r.left + dx, r.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CXPageCtrl::FocusNextPanel(bool forward) {
    const int n = PanelCount();
    if (n == 0) return;
    const HWND focus = GetFocus();
    int current = -1;
    for (int i = 0; i < n; ++i) {
        if (panels_[size_t(i)]->tree().hwnd() == focus) {
            current = i;
            break;
        }
    }
    // The order wraps round: of three panels, forward from 2 goes to 0 and back from 0 goes to 2.
    // If no panel's tree has the focus, the first panel is taken in both directions.
    int target = 0;
    if (current >= 0)
        target = forward ? (current + 1 == n ? 0 : current + 1) : (current == 0 ? n - 1 : current - 1);
    panels_[size_t(target)]->Activate();
}

Text CXPageCtrl::BuildPageMenu(CXMenu& menu, POINT point) {
    AddCommands(PageCommands(), CXPageTarget{*this, point}, menu);
    return u"Page " + GetPageName();
}

void CXPageCtrl::ShowPageMenu(POINT point) {
    CXMenu menu;
    menu.LoadImages();
    const Text title = BuildPageMenu(menu, point);
    // The table that filled the menu also runs the choice, with the same point, so a command can
    // act where the click was.
    RunCommand(PageCommands(), ShowContextMenu(title, menu, hwnd()), CXPageTarget{*this, point});
}

void CXPageCtrl::EditProperties() {
    if (owner_ && page_) owner_->EditPageProperties(*page_);
}

bool CXPageCtrl::AccDescribe(int child, CXAccElement& out) {
    // Only the page itself is described here; its panels are windows of their own and are reached
    // through AccChildWindow().
    if (!hwnd() || child != kAccSelf) return false;
    out.role = ROLE_SYSTEM_PANE;
    out.name = u"Page " + GetPageName();
    out.screen = ScreenRect(hwnd());
    return true;
}

void CXPageCtrl::OnDragStep(CXDragWnd&) {
    // A step only tells the owner. The document is left alone until OnPanelDragEnd(), so a drag
    // does not fill the undo list with its steps.
    if (owner_) owner_->OnPanelDragStep();
}

void CXPageCtrl::OnDeleteWindow(int code, CXGroupWnd* panel) {
    if (code != DW_ASK && code != DW_NOW) return;
    // The pointer came in a message's lParam, so it is looked up among this page's panels before
    // it is used.
    if (IndexOfPanel(panel) < 0) return;
    // The question runs the program's messages; the command checks the panel again after it.
    owner_->Commands().DeletePanel(panel->panel(), code == DW_ASK);
}

LRESULT CXPageCtrl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: {
            const RECT client = ClientRect();
            FillSolid(reinterpret_cast<HDC>(wp), client, colour());
            return 1;
        }
        case WM_PAINT: {
            // The background is filled in WM_ERASEBKGND and the panels paint themselves. The paint
            // object is still needed, because Windows repeats WM_PAINT until the update region is
            // validated.
            PaintDC paint(hwnd());
            return 0;
        }
        case WM_PRINTCLIENT: {
            const RECT client = ClientRect();
            // Printing into a given DC does not pass through the erase step above, so the
            // background is filled here.
            FillSolid(reinterpret_cast<HDC>(wp), client, colour());
            return 0;
        }
        // The bare page has no hint, so the one left by whatever the mouse was over before is
        // cleared.
        case WM_MOUSEMOVE: ShowStatusText(Text()); break;
        case WM_RBUTTONUP: ShowPageMenu(PointFromLParam(lp)); return 0;
        case WM_LBUTTONDOWN:
            if (owner_) owner_->FocusCollection();
            break;
        case XWM_DELETEWINDOW: OnDeleteWindow(int(wp), reinterpret_cast<CXGroupWnd*>(lp)); return 0;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
