#include "workspace/page_ctrl.h"

#include <algorithm>

#include "model/page_file.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/message_box.h"
#include "win/gdi.h"

namespace lc {
namespace {

enum PageMenu { kMenuAddWindow = 1, kMenuProperties = 2 };

int g_nextPanelId = CXPageCtrl::kFirstPanelId;

RECT ToRECT(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

}  // namespace

int CXPageCtrl::NextPanelId() {
    return g_nextPanelId++;
}

CXPageCtrl::~CXPageCtrl() {
    // The panels first, in their order, then the page's window.
    while (!panels_.empty()) panels_.erase(panels_.begin());
    Destroy();
}

bool CXPageCtrl::Create(HWND parent, const RECT& rect, int id, CXPageOwner* owner) {
    owner_ = owner;
    return Window::Create(kDefaultClass, 0, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, id);
}

void CXPageCtrl::SetColour(Colour colour) {
    colour_ = colour & 0xFFFFFF;
    if (hwnd()) Invalidate(true);
}

bool CXPageCtrl::EditMode() const {
    return owner_ ? owner_->editMode() : true;
}

int CXPageCtrl::Grid() const {
    return owner_ ? owner_->grid() : -1;
}

Text CXPageCtrl::GetPageName() const {
    return owner_ ? owner_->GetPageName(this) : Text();
}

CXGroupWnd* CXPageCtrl::AddPanel(Colour colour, const Text& name, const RECT& rect) {
    auto panel = std::make_unique<CXGroupWnd>();
    if (colour == Colour(-1)) colour = ColorAdjust(colour_, kPanelShade);
    if (!panel->Create(rect, this, NextPanelId(), EditMode())) return nullptr;  // made at its place
    panel->SetName(name);
    panel->SetColour(colour);
    if (owner_) owner_->AttachPanel(*panel);
    panel->SetGrid(Grid());
    panel->SnapToGrid();
    panels_.push_back(std::move(panel));
    CXGroupWnd* added = panels_.back().get();
    // Focus goes to a panel only on the page being shown.
    if (IsWindowVisible(hwnd())) SetFocus(added->tree().hwnd());
    RedrawWindow(added->filterBar().hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    UpdateScrollRange();
    return added;
}

CXGroupWnd* CXPageCtrl::AddPanelFromData(const CXArchive& record, TextView name) {
    Rect rect;
    Colour colour;
    ReadPanelRecord(record, rect, colour);
    return AddPanel(colour, Text(name), ToRECT(rect));
}

void CXPageCtrl::AddPanelWithDialog(POINT point) {
    const auto& dialog = TheWorkspaceHooks().editWindow;
    if (!dialog) return;
    Text name;
    Colour colour = ColorAdjust(colour_, kDialogShade);
    if (!dialog(GetAncestor(hwnd(), GA_ROOT), CXDialogBase::kModeAdd, name, colour)) return;
    CXGroupWnd* panel =
        AddPanel(colour, name, RECT{point.x, point.y, point.x + kNewPanelWidth, point.y + kNewPanelHeight});
    if (!panel) return;
    NoteWorkspaceChanged();
    panel->Activate();
}

int CXPageCtrl::IndexOfPanel(const CXGroupWnd* panel) const {
    for (size_t i = 0; i < panels_.size(); ++i) {
        if (panels_[i].get() == panel) return int(i);
    }
    return -1;
}

void CXPageCtrl::RemovePanel(CXGroupWnd* panel) {
    const int index = IndexOfPanel(panel);
    if (index < 0) return;
    panels_.erase(panels_.begin() + index);
    NoteWorkspaceChanged();
    UpdateScrollRange();
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CXPageCtrl::UpdateScrollRange() {
    // Moves and resizes update the bars as they are dragged; a panel added or deleted must too, or
    // one placed past the edge cannot be scrolled to.
    if (owner_) owner_->OnPanelsChanged(this);
}

RECT CXPageCtrl::PanelRect(const CXGroupWnd* panel) const {
    RECT r{};
    if (!panel || !panel->hwnd()) return r;
    GetWindowRect(panel->hwnd(), &r);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT CXPageCtrl::GetPanelsBounds() const {
    RECT bounds{};
    bool first = true;
    for (const auto& panel : panels_) {
        const RECT r = PanelRect(panel.get());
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
    int target = 0;
    if (current >= 0)
        target = forward ? (current + 1 == n ? 0 : current + 1) : (current == 0 ? n - 1 : current - 1);
    panels_[size_t(target)]->Activate();
}

Text CXPageCtrl::BuildPageMenu(CXMenu& menu) const {
    menu.AddItem("Add Window\tCtrl+W", kMenuAddWindow, EditMode(), kImageWindow);
    menu.AddItem("Page Properties", kMenuProperties, true, kImageEdit);
    return u"Page " + GetPageName();
}

void CXPageCtrl::ShowPageMenu(POINT point) {
    CXMenu menu;
    menu.LoadImages();
    const Text title = BuildPageMenu(menu);
    switch (ShowContextMenu(title, menu, hwnd())) {
        case kMenuAddWindow: AddPanelWithDialog(point); break;
        case kMenuProperties:
            if (owner_) {
                const int index = owner_->IndexOfPage(this);
                if (index >= 0) owner_->EditPage(index);
            }
            break;
    }
}

void CXPageCtrl::RequestPanelDelete(CXGroupWnd* panel, bool ask) {
    if (hwnd()) Post(XWM_DELETEWINDOW, ask ? DW_ASK : DW_NOW, reinterpret_cast<LPARAM>(panel));
}

void CXPageCtrl::OnDeleteWindow(int code, CXGroupWnd* panel) {
    if (code != DW_ASK && code != DW_NOW) return;
    const int index = IndexOfPanel(panel);
    if (index < 0) return;
    if (code == DW_ASK) {
        const Text question = u"Delete window '" + panel->GetName() + u"'?";
        if (CXMessageBox::Show(question, kBoxYesNo, kIconWarning) != kResultYes) return;
    }
    RemovePanel(panel);
}

LRESULT CXPageCtrl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: {
            const RECT client = ClientRect();
            FillSolid(reinterpret_cast<HDC>(wp), client, colour_);
            return 1;
        }
        case WM_PAINT: {
            PaintDC paint(hwnd());
            return 0;
        }
        case WM_PRINTCLIENT: {
            const RECT client = ClientRect();
            FillSolid(reinterpret_cast<HDC>(wp), client, colour_);
            return 0;
        }
        case WM_MOUSEMOVE: ShowStatusText(Text()); break;
        case WM_RBUTTONUP: ShowPageMenu(PointFromLParam(lp)); return 0;
        case WM_LBUTTONDOWN:
            if (owner_) owner_->FocusPages();
            break;
        case XWM_DELETEWINDOW: OnDeleteWindow(int(wp), reinterpret_cast<CXGroupWnd*>(lp)); return 0;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
