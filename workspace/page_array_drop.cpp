// The page collection in drag and drop: it runs the drags out of its panels (their windows may go
// hidden while the pointer hovers over another page's tab), and takes drops on its pages' empty
// area as new panels.
#include <algorithm>
#include <utility>

#include "uikit/edit_float.h"
#include "workspace/page_array.h"
#include "workspace/shell_files.h"

namespace lc {

void CXPageArrayCtrl::DragOut(CXDocPanel& panel, bool whole) {
    dragStep_ = std::make_unique<CXUndoStep>(doc_.undo());
    const Text records = whole ? commands_.BeginPanelDrag(panel) : commands_.BeginSelectionDrag(panel);
    ++dragsOut_;
    const bool outerPanelOut = std::exchange(panelOut_, whole);
    const DWORD effect = DragRecords(records);
    panelOut_ = outerPanelOut;
    --dragsOut_;
    const bool moved = effect == DROPEFFECT_MOVE;
    // The loop ran the program's messages: the panel may be gone.
    if (doc_.PageOf(&panel) >= 0) {
        if (!whole)
            commands_.EndSelectionDrag(panel, moved);
        else if (moved)
            movedPanel_ = &panel;  // its window is still in the middle of its press
        else
            commands_.EndPanelDrag(panel, false);
    }
    // Without the message the step ends now; a moved panel then stays where it was as well.
    if (!hwnd() || !PostMessageW(hwnd(), XWM_DRAGOUTENDED, 0, 0)) {
        movedPanel_ = nullptr;
        dragStep_.reset();
    }
}

void CXPageArrayCtrl::OnDragOutEnded() {
    if (CXDocPanel* panel = std::exchange(movedPanel_, nullptr)) commands_.EndPanelDrag(*panel, true);
    dragStep_.reset();
    TrimKeptViews();
}

int CXPageArrayCtrl::OtherPageTabAt(POINT screen) const {
    POINT at = screen;
    ScreenToClient(tabs_.hwnd(), &at);
    const RECT strip = tabs_.ClientRect();
    if (!PtInRect(&strip, at)) return -1;
    const int tab = tabs_.model().HitTest(at.x);
    return tab >= 0 && tab < doc_.PageCount() && tab != doc_.current() ? tab : -1;
}

void CXPageArrayCtrl::SendPanelToPage(CXDocPanel& panel, int page, bool copy) {
    panelToSend_ = PanelToSend{&panel, page, copy};
    if (!hwnd() || !PostMessageW(hwnd(), XWM_SENDPANEL, 0, 0)) panelToSend_ = PanelToSend{};
}

Rect CXPageArrayCtrl::VisibleArea() const {
    const RECT area = PageArea();
    return Rect{0, 0, std::max<int>(Width(area) - kBarSize, 0), std::max<int>(Height(area) - kBarSize, 0)};
}

void CXPageArrayCtrl::OnSendPanel() {
    const PanelToSend send = std::exchange(panelToSend_, PanelToSend{});
    if (!send.panel || doc_.PageOf(send.panel) < 0) return;
    // As the page area shows any page, so that the panel is seen whole there.
    CXDocPanel* there = commands_.SendPanelToPage(*send.panel, send.page, VisibleArea(), send.copy);
    if (CXGroupWnd* window = WindowOf(there)) window->Activate();
}

bool CXPageArrayCtrl::OnDragOver(int, POINT p) {
    if (p.y <= headerHeight_) {
        // Hovering over another page's tab shows that page.
        POINT at = p;
        MapWindowPoints(hwnd(), tabs_.hwnd(), &at, 1);
        const int tab = tabs_.model().HitTest(at.x);
        if (tab >= 0 && tab < doc_.PageCount() && tab != doc_.current()) SelectPage(tab);
        ShowStatusText(CXTreeGridCtrl::kNoDropText);
        return false;
    }
    CXPageCtrl* page = CurrentPage();
    if (!page) return false;
    POINT at = p;
    MapWindowPoints(hwnd(), page->hwnd(), &at, 1);
    for (int i = 0; i < page->PanelCount(); ++i) {
        CXGroupWnd* panel = page->Panel(i);
        const RECT r = page->PanelRect(panel);
        if (!PtInRect(&r, at)) continue;
        if (!panel->IsActive()) panel->Activate();
        ShowStatusText(CXTreeGridCtrl::kNoDropText);
        return false;
    }
    ShowStatusText(panelOut_ ? kDropPanelText : kDropAsWindowText);
    return true;
}

bool CXPageArrayCtrl::OnDrop(const DropData& data, POINT p) {
    CXPageCtrl* page = CurrentPage();
    if (!page) return false;
    CXArchive records;
    CXShellFileSystem files;
    ReadDropData(data, records, files);
    records.LoadText();
    POINT at = p;
    MapWindowPoints(hwnd(), page->hwnd(), &at, 1);
    CXDocPanel* panel =
        commands_.DropAsNewWindow(current(), Point{at.x, at.y}, records, page->PlainPanelColour());
    if (!panel) return false;
    if (CXGroupWnd* window = WindowOf(panel)) window->Activate();
    return true;
}

}  // namespace lc
