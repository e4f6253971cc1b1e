#include "workspace/group_wnd.h"

#include <utility>

#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "win/paint_buffer.h"
#include "win/wtext.h"

namespace lc {
namespace {

// Parts of the panel, in pixels from the client edges; h1 is the caption font's height.
constexpr int kCaptionLeft = 5, kCaptionTop = 3, kCaptionExtra = 7;  // caption (5, 3, W - 5, h1 + 7)
constexpr int kSeparatorExtra = 8;                                   // separator at h1 + 8
constexpr int kTreeInset = 4, kTreeTopExtra = 10;                    // tree (4, h1 + 10, W - 4, H - 4)
// The bar starts 27 pixels above the bottom, so ending the tree at 31 leaves a gap of 4. The bar
// itself is 27 - 4 = 23 high.
constexpr int kTreeBottomWithBar = 31;
constexpr int kFilterTop = 27;
constexpr int kTextLeft = 8;
constexpr int kGradientStep = 3, kGradientStart = -20;
constexpr int kDarkShift = -32;

// One pixel high; x1 is exclusive, like the right edge of a RECT.
void HLine(HDC dc, int x0, int x1, int y, COLORREF c) {
    FillSolid(dc, RECT{x0, y, x1, y + 1}, c);
}

}  // namespace

CXGroupWnd::~CXGroupWnd() {
    // The windows go while every member is whole; the tree then frees its nodes and items.
    destroying_ = true;
    *alive_ = false;
    access_.Disconnect();
    if (Kit().editor().IsOpen() && Kit().editor().request().parent == hwnd()) Kit().editor().Close(0);
    Destroy();
}

bool CXGroupWnd::Create(const RECT& rect, CXPanelOwner* page, CXDocPanel& panel, int id, bool editMode) {
    page_ = page;
    panel_ = &panel;
    editMode_ = filterVisible_ = editMode;
    if (!page || !CreateChild(page->PageWindow(), rect, id)) return false;
    SetMinSize(kMinWidth, kMinHeight);
    SetCaptionKept(kCaptionKept);
    tree_.SetGridOwner(this);
    tree_.ShowTree(panel.tree());
    if (!tree_.Create(TreeRect(), hwnd())) return false;
    tree_.SetIcons(&ButtonImages());
    tree_.SetDragStart([this] {
        if (page_) page_->DragItemsOut(*this);
    });
    if (!filterBar_.Create(hwnd(), FilterBarRect())) return false;
    // The text the user left in the bar; the tree is filtered by it already.
    if (!panel.filterText.empty()) filterBar_.edit().SetText(panel.filterText);
    filterBar_.SetChangeCallback([this] { ApplyFilterFromBar(); });
    Refresh();
    LayoutChildren();
    ShowWindow(filterBar_.hwnd(), filterVisible_ ? SW_SHOWNA : SW_HIDE);
    return true;
}

int CXGroupWnd::CaptionFontHeight() const {
    const int h = Kit().fonts().Height(kFontActiveCaption);
    // The fallback keeps the layout usable without a font height: with 13 the caption ends at y =
    // 20, the separator is at 21 and the tree starts at 23.
    return h > 0 ? h : 13;
}

RECT CXGroupWnd::CaptionRect() const {
    const RECT c = ClientRect();
    return RECT{kCaptionLeft, kCaptionTop, c.right - kCaptionLeft, CaptionFontHeight() + kCaptionExtra};
}

RECT CXGroupWnd::TreeRect() const {
    const RECT c = ClientRect();
    const int bottom = c.bottom - (filterVisible_ ? kTreeBottomWithBar : kTreeInset);
    return RECT{kTreeInset, CaptionFontHeight() + kTreeTopExtra, c.right - kTreeInset, bottom};
}

RECT CXGroupWnd::FilterBarRect() const {
    const RECT c = ClientRect();
    return RECT{kTreeInset, c.bottom - kFilterTop, c.right - kTreeInset, c.bottom - kTreeInset};
}

void CXGroupWnd::LayoutChildren() {
    if (!tree_.hwnd()) return;
    RECT t = TreeRect();
    // A low panel can put the bottom above the top: a client height of 50 with the bar shown and a
    // 13-pixel font gives top 23 and bottom 19. The tree then gets height zero, not a negative
    // one.
    t.bottom = std::max(t.bottom, t.top);
    PlaceChild(tree_.hwnd(), t);
    // A hidden bar is not moved along; SetEditMode lays out again when it shows the bar.
    if (filterVisible_ && filterBar_.hwnd()) PlaceChild(filterBar_.hwnd(), FilterBarRect());
}

void CXGroupWnd::SetColour(Colour c) {
    panel_->document().SetPanelColour(*panel_, c);
    Refresh();
}

void CXGroupWnd::Refresh() {
    const Colour colour = panel_->colour;
    dark_ = ColorAdjust(colour, kDarkShift);
    text_ = ContrastColor(colour);
    filterBar_.SetColours(colour, text_);
    if (hwnd()) Invalidate();
}

bool CXGroupWnd::IsActive() const {
    // Focus in the filter bar or in the rename editor does not count as active, only focus on the
    // tree's own window.
    return tree_.hwnd() && GetFocus() == tree_.hwnd();
}

void CXGroupWnd::Raise() {
    if (!hwnd()) return;
    const HWND root = GetAncestor(hwnd(), GA_ROOT);
    if (root && GetForegroundWindow() != root) SetForegroundWindow(root);
    // This call changes the stacking order alone; putting the focus into the tree is left to
    // Activate.
    SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CXGroupWnd::Activate() {
    if (!hwnd()) return;
    Raise();
    if (tree_.hwnd()) SetFocus(tree_.hwnd());
    Invalidate();
}

void CXGroupWnd::OnTreeDragEnter() {
    Activate();
}

void CXGroupWnd::SetEditMode(bool on) {
    editMode_ = filterVisible_ = on;
    if (filterBar_.hwnd()) ShowWindow(filterBar_.hwnd(), on ? SW_SHOWNA : SW_HIDE);
    // Needed after the flag changes: the tree grows into the bar's space or gives it back.
    LayoutChildren();
    if (on) {
        ApplyFilterFromBar();
    } else {
        // The tree gets an empty filter, but the bar and panel_->filterText keep theirs, so
        // turning edit mode on again applies it anew.
        tree_.model().ApplyFilter(TextView());
    }
}

void CXGroupWnd::ApplyFilterFromBar() {
    // Stored in the document's panel so that Create can put it back into the bar when the window
    // is made again.
    panel_->filterText = filterBar_.text();
    tree_.model().ApplyFilter(panel_->filterText);
    Kit().toolTip().Hide();
}

void CXGroupWnd::RequestDelete(bool ask) {
    // Posted, not sent, so the request waits in the queue while the current handler, such as the
    // panel menu's, finishes.
    if (page_ && page_->PageWindow())
        PostMessageW(page_->PageWindow(), XWM_DELETEWINDOW, ask ? DW_ASK : DW_NOW,
                     reinterpret_cast<LPARAM>(this));
}

// ---- caption: hit test, rename, menu

int CXGroupWnd::HitTest(POINT point, WPARAM keys) {
    // Without a zone there is no drag, no sizing cursor and no rename by double click, so this one
    // test switches off all three outside edit mode and during a rename.
    if (!editMode_ || renaming_) return DZ_NONE;
    const int zone = CXDragWnd::HitTest(point, keys);
    if (zone == DZ_MOVE && (keys & MK_CONTROL)) {
        // Ctrl on the caption drags the whole panel as data.
        ShowStatusText(Text());
        // OnButtonDown answers this zone by calling HitInside, which hands the drag to the page.
        // The cursor for it is the arrow.
        return DZ_INSIDE;
    }
    ShowStatusText(zone == DZ_MOVE ? Text(kCaptionHint) : Text());
    return zone;
}

void CXGroupWnd::OnDragEnd() {
    const int toPage = std::exchange(releasedOnPage_, -1);
    const bool copy = std::exchange(releasedCopy_, false);
    ShowStatusText(Text());
    if (page_) page_->OnPanelDragEnd(*this, pressRect_, toPage, copy);
}

RECT CXGroupWnd::CaptionArea() {
    // The page's window is the part of the page on screen.
    RECT area{};
    if (const HWND parent = GetParent(hwnd())) GetClientRect(parent, &area);
    return area;
}

Text CXGroupWnd::SendToPageHint(const Text& pageName, bool copy) {
    if (copy) return u"Release to copy the window to page '" + pageName + u"'";
    return u"Release to move the window to page '" + pageName + u"', hold Ctrl to copy it";
}

void CXGroupWnd::ShowMoveHint(POINT screen, bool ctrl) {
    const int toPage = page_ ? page_->OtherPageTabAt(screen) : -1;
    ShowStatusText(toPage >= 0 ? SendToPageHint(page_->PageNameOf(toPage), ctrl) : Text(kPlaceHint));
}

void CXGroupWnd::OnDragPointer(POINT screen, WPARAM keys) {
    if (dragZone() == DZ_MOVE) ShowMoveHint(screen, (keys & MK_CONTROL) != 0);
}

int CXGroupWnd::HitInside(POINT) {
    if (page_) page_->DragPanelOut(*this);
    // The page runs the drag of the panel as data itself; DZ_NONE keeps OnButtonDown from starting
    // a move as well.
    return DZ_NONE;
}

void CXGroupWnd::BeginRename() {
    CXEditRequest request;
    request.rect = CaptionRect();
    request.rect.left -= 2;
    request.parent = hwnd();
    request.text = panel_->name;
    request.font = Kit().fonts().Get(kFontActiveCaption);
    request.selectAll = true;
    request.completion = [this](const CXEditRequest& done) { OnRenameDone(done); };
    if (!Kit().editor().Open(request)) return;
    ResetCursor();
    // Set only once the editor has opened. After a failed open no completion would be due to clear
    // it, and HitTest would go on answering DZ_NONE.
    renaming_ = true;
}

void CXGroupWnd::OnRenameDone(const CXEditRequest& request) {
    if (destroying_) return;
    if (request.committed && Commands().RenamePanel(*panel_, request.text)) Invalidate();
    // Cleared after a cancelled edit too, or the panel could no longer be moved or sized.
    renaming_ = false;
    Activate();
}

Text CXGroupWnd::BuildPanelMenu(CXMenu& menu) {
    AddCommands(PanelCommands(), CXPanelTarget{*this}, menu);
    return u"Window " + panel_->name;
}

void CXGroupWnd::ShowPanelMenu() {
    ResetCursor();
    CXMenu menu;
    menu.LoadImages();
    const Text title = BuildPanelMenu(menu);
    RunCommand(PanelCommands(), ShowContextMenu(title, menu, hwnd()), CXPanelTarget{*this});
}

void CXGroupWnd::EditProperties() {
    if (Commands().EditPanel(*panel_)) Refresh();
}

// ---- the tree's questions and requests

void CXGroupWnd::OnTreeNotify(WPARAM request) {
    CXTreeNotify notify;
    if (!tree_.TakeNotify(request, notify)) return;
    if (notify.request == TN_HEIGHT) {
        CXTreeNode* node = notify.node;
        if (node && node->ItemTag() == TAG_TXT) {
            Commands().ResizeNote(*panel_, node, node->height - tree_.model().StandardRowHeight());
        }
        return;
    }
    switch (notify.request) {
        case TN_MENU:
            if (notify.key == CXTreeGridCtrl::kMenuFromKey) {
                POINT at = notify.point;
                ClientToScreen(tree_.hwnd(), &at);
                CXMenuAnchor anchor(at);
                ShowItemMenu(notify.node);
            } else {
                ShowItemMenu(notify.node);
            }
            break;
        case TN_OPEN: OnItemDoubleClick(notify.node, notify.point); break;
        case TN_KEY: OnItemKey(notify.key); break;
    }
}

// ---- messages

bool CXGroupWnd::PreTranslateMessage(MSG& msg) {
    // The panel menu: Alt+Hyphen anywhere in the panel (as a child window's system menu), the menu
    // keys on the panel itself (the tree has its own menu).
    if ((msg.message == WM_SYSCHAR && msg.wParam == '-') || (msg.hwnd == hwnd() && IsMenuKey(msg))) {
        ShowPanelMenuFromKey();
        return true;
    }
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (msg.wParam == VK_CONTROL && dragState() == 1 && dragZone() == DZ_MOVE) {
                // Ctrl decides what letting go over a tab does: the hint follows it at once.
                POINT p;
                GetCursorPos(&p);
                ShowMoveHint(p, msg.message == WM_KEYDOWN);
            } else if (msg.wParam == VK_CONTROL && msg.message == WM_KEYDOWN && dragState() != 1) {
                POINT p;
                GetCursorPos(&p);
                if (WindowFromPoint(p) == hwnd()) {
                    ScreenToClient(hwnd(), &p);
                    UpdateCursor(p, MK_CONTROL);
                }
            }
            break;
        case WM_LBUTTONDOWN:
            // An edit pressed (the filter's, or the open in-place editor) takes the focus itself:
            // moving it to the tree first would end an edit the press is meant to keep.
            if (dynamic_cast<CXEdit*>(FromHandle(msg.hwnd)))
                Raise();
            else if (!IsActive())
                Activate();
            break;
        case WM_LBUTTONDBLCLK:
            // Only the panel's own caption renames; a double click in the tree opens an item.
            if (msg.hwnd == hwnd() && HitTest(PointFromLParam(msg.lParam), 0) == DZ_MOVE) BeginRename();
            break;
    }
    return false;
}

void CXGroupWnd::Paint(HDC dc) {
    RECT r = ClientRect();
    const int width = r.right;
    const HWND focus = GetFocus();
    if (focus && (focus == hwnd() || focus == tree_.hwnd())) {
        DrawFrameRect(dc, r, kFocusColour);
        InflateRect(&r, -1, -1);
    }
    const Colour colour = panel_->colour;
    FillSolid(dc, r, colour);
    Draw3dRect(dc, r, dark_, ColorAdjust(dark_, kDarkShift));
    InflateRect(&r, -1, -1);
    const COLORREF light = ColorAdjust(dark_, 64);
    Draw3dRect(dc, r, light, ColorAdjust(light, kDarkShift));

    const RECT caption = CaptionRect();
    for (int y = caption.top; y <= caption.bottom; ++y) {
        HLine(dc, 2, width - 2, y, ColorAdjust(colour, kGradientStep * (y - caption.top) + kGradientStart));
    }
    {
        DcState state(dc);
        SelectObject(dc, Kit().fonts().Get(IsActive() ? kFontActiveCaption : kFontInactiveCaption).get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, text_);
        RECT text = caption;
        text.left = kTextLeft;
        const Text& name = panel_->name;
        DrawTextW(dc, W(name), int(name.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    HLine(dc, 0, width, CaptionFontHeight() + kSeparatorExtra, dark_);
}

LRESULT CXGroupWnd::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: PaintClientBuffered(hwnd(), [this](HDC dc, const RECT&) { Paint(dc); }); return 0;
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp)); return 0;
        case WM_SIZE: {
            const LRESULT result = CXDragWnd::OnMessage(msg, wp, lp);
            LayoutChildren();
            // The frame, the caption's gradient and the bar's button are drawn to the full size:
            // a new size leaves nothing of the old one right.
            RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            return result;
        }
        case WM_RBUTTONDOWN: {
            const POINT p = PointFromLParam(lp);
            const RECT caption = CaptionRect();
            if (PtInRect(&caption, p)) ShowPanelMenu();
            return 0;
        }
        case WM_LBUTTONDOWN:
            if (page_ && dragState() != 1) pressRect_ = page_->PanelRect(*this);
            break;
        case WM_LBUTTONUP:
            if (page_ && dragState() == 1 && dragZone() == DZ_MOVE) {
                POINT at = PointFromLParam(lp);
                ClientToScreen(hwnd(), &at);
                releasedOnPage_ = page_->OtherPageTabAt(at);
                releasedCopy_ = (wp & MK_CONTROL) != 0;
            }
            break;
        case XWM_TREENOTIFY: OnTreeNotify(wp); return 0;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case WM_DESTROY: access_.Disconnect(); break;
    }
    return CXDragWnd::OnMessage(msg, wp, lp);
}

}  // namespace lc
