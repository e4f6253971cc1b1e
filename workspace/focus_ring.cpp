#include "workspace/focus_ring.h"

#include "uikit/win_rect.h"
#include "workspace/focus_ring_model.h"

namespace lc {
namespace {

constexpr POINT kMenuInset{10, 10};

bool Holds(HWND stop, HWND focus) {
    return stop && focus && (stop == focus || IsChild(stop, focus));
}

std::vector<CXGroupWnd*> PanelsInReadingOrder(CXPageArrayCtrl& pages) {
    std::vector<CXGroupWnd*> panels;
    if (CXPageCtrl* page = pages.CurrentPage()) {
        std::vector<Rect> rects;
        for (int i = 0; i < page->PanelCount(); ++i) rects.push_back(ToRect(page->PanelRect(page->Panel(i))));
        for (int i : ReadingOrder(rects)) panels.push_back(page->Panel(i));
    }
    return panels;
}

}  // namespace

void FocusWorkspace(CXPageArrayCtrl& pages) {
    const std::vector<CXGroupWnd*> panels = PanelsInReadingOrder(pages);
    if (!panels.empty())
        panels.front()->Activate();
    else if (pages.hwnd())
        SetFocus(pages.hwnd());
}

void CycleFocus(CXPageArrayCtrl& pages, HWND statusBar, bool forward) {
    // The stops: the tab strip, the toolbar, the panels in reading order, the status bar.
    std::vector<HWND> stops;
    if (pages.tabs().hwnd()) stops.push_back(pages.tabs().hwnd());
    if (pages.toolbar().hwnd()) stops.push_back(pages.toolbar().hwnd());
    const size_t firstPanel = stops.size();
    const std::vector<CXGroupWnd*> panels = PanelsInReadingOrder(pages);
    for (CXGroupWnd* panel : panels) stops.push_back(panel->hwnd());
    if (statusBar && IsWindowVisible(statusBar)) stops.push_back(statusBar);

    const HWND focus = GetFocus();
    int current = -1;
    for (size_t i = 0; i < stops.size(); ++i) {
        if (Holds(stops[i], focus)) current = int(i);
    }
    const int next = NextFocusStop(current, int(stops.size()), forward);
    if (next < 0) return;
    const HWND to = stops[size_t(next)];
    if (size_t(next) >= firstPanel && size_t(next) < firstPanel + panels.size()) {
        panels[size_t(next) - firstPanel]->Activate();
    } else if (to == pages.toolbar().hwnd()) {
        // The find box, its text selected for typing over.
        CXEdit& box = pages.toolbar().findBox();
        SetFocus(box.hwnd());
        SendMessageW(box.hwnd(), EM_SETSEL, 0, -1);
    } else {
        SetFocus(to);
    }
}

bool ShowBackgroundMenu(CXPageArrayCtrl& pages) {
    CXPageCtrl* page = pages.CurrentPage();
    if (!page || !pages.hwnd() || GetFocus() != pages.hwnd()) return false;
    POINT at = kMenuInset;
    const POINT inPage = at;
    ClientToScreen(page->hwnd(), &at);
    CXMenuAnchor anchor(at);
    page->ShowPageMenu(inPage);
    return true;
}

}  // namespace lc
