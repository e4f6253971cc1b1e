#include "workspace/tree_grid.h"

#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "win/paint_buffer.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr const wchar_t* kClassName = L"LcTreeGrid";
constexpr int kBarWidth = 16;
constexpr size_t kMaxNotifies = 256;  // requests the panel never read are dropped, oldest first

HDC MeasuringDC() {
    return Kit().measuringDC();
}

}  // namespace

// ---- measuring

int CXTreeGridCtrl::Metrics::FontHeight() const {
    // The kit's stored height is used when it is positive; otherwise the font is selected and
    // measured here.
    const int h = Kit().fonts().Height(kFontNormal);
    if (h > 0) return h;
    Select font(MeasuringDC(), NormalFont());
    SIZE size{};
    GetTextExtentPoint32W(MeasuringDC(), L"Mg", 2, &size);
    return int(size.cy);
}

int CXTreeGridCtrl::Metrics::TextWidth(TextView text) const {
    if (text.empty()) return 0;
    Select font(MeasuringDC(), NormalFont());
    SIZE size{};
    GetTextExtentPoint32W(MeasuringDC(), reinterpret_cast<const wchar_t*>(text.data()), int(text.size()),
                          &size);
    return int(size.cx);
}

// ---- the bar as the model sees it

bool CXTreeGridCtrl::Bar::IsShown() const {
    // Reads the bar's own style bit. IsWindowVisible would also answer no while a parent is
    // hidden, and the layout would then take the bar for absent.
    return bar_.hwnd() && (GetWindowLongW(bar_.hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void CXTreeGridCtrl::Bar::Show(const Rect& where, int range, int visible, int lineStep) {
    if (!bar_.hwnd()) return;
    PlaceChild(bar_.hwnd(), RECT{where.left, where.top, where.right, where.bottom});
    bar_.SetRange(range, visible, lineStep);
    // SW_SHOWNA shows the bar without activating it, so the focus stays where it was.
    if (!IsShown()) ShowWindow(bar_.hwnd(), SW_SHOWNA);
}

void CXTreeGridCtrl::Bar::Hide() {
    if (bar_.hwnd()) ShowWindow(bar_.hwnd(), SW_HIDE);
}

// ---- life

CXTreeGridCtrl::CXTreeGridCtrl() : ownModel_(metrics_, &barView_, static_cast<CXTreeOwner*>(this)) {
    tipRequest_.callback = [this](CXTipRequest& request) { OnTipRequest(request); };
}

CXTreeGridCtrl::~CXTreeGridCtrl() {
    *alive_ = false;
    access_.Disconnect();
    dropTarget_.Revoke();
    CloseOwnEditor();
    if (model_ != &ownModel_) {
        // The document's tree stays with its nodes; only what this window lent it goes.
        model_->DetachView();
        Destroy();
        return;
    }
    // The owner hears of every node once more while this object is whole; then the model frees
    // them without calling back into a window that is going away.
    if (gridOwner_) {
        for (CXTreeNode* n : model_->AllNodes()) gridOwner_->OnTreeNodeDeleting(n);
    }
    model_->SetOwner(nullptr);
    model_->SetScrollBar(nullptr);
    Destroy();
}

void CXTreeGridCtrl::ShowTree(CXTreeModel& tree) {
    model_ = &tree;
    accessRows_.SetTree(tree);
    tree.AttachView(metrics_, &barView_, this);
}

bool CXTreeGridCtrl::Create(const RECT& rect, HWND parent) {
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK to this class.
    if (!RegisterWindowClass(kClassName, CS_DBLCLKS)) return false;
    if (!Window::Create(kClassName, 0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kControlId))
        return false;
    const RECT c = ClientRect();
    if (!bar_.Create(kBarId, RECT{c.right - kBarWidth, c.top, c.right, c.bottom}, hwnd(), true)) return false;
    bar_.SetStepping(false);  // the tree scrolls by whole rows itself
    tipRequest_.window = hwnd();
    // The WM_SIZE sent while the window was being created found no bar and was not passed on, so
    // the model gets its first size here.
    model_->SetClientRect(Rect{c.left, c.top, c.right, c.bottom});
    model_->Layout(true);
    // Without OLE on the thread (some tests) the tree takes no drops.
    dropTarget_.Register(hwnd(), this);
    return true;
}

void CXTreeGridCtrl::SetIcons(const CXImageList* icons) {
    icons_ = icons;
    Redraw();
}

void CXTreeGridCtrl::SetDrop(CXTreeNode* node, int mode) {
    // Without a node the mode is forced to 0, so a mark never has a mode but no target.
    model_->SetDrop(node, node ? mode : 0);
    Redraw();
}

bool CXTreeGridCtrl::IsEditMode() {
    return !gridOwner_ || gridOwner_->IsTreeEditMode();
}

// ---- what the model tells

void CXTreeGridCtrl::OnNodeDeleting(CXTreeNode* node) {
    if (node == watched_) watched_ = nullptr;
    if (node == announced_) announced_ = nullptr;
    accessRows_.MarkStale();
    for (CXTreeNotify& n : notifies_) {
        if (n.node == node) n.node = nullptr;
    }
    if (gridOwner_ && model_ == &ownModel_) gridOwner_->OnTreeNodeDeleting(node);
}

void CXTreeGridCtrl::OnRowHeightChanged(CXTreeNode* node) {
    // A note whose stored size already gives this height (a page being loaded) needs no request.
    if (node->ItemTag() == TAG_TXT && node->NoteSize() == node->height - model_->StandardRowHeight()) return;
    PostNotify(TN_HEIGHT, node, 0, POINT{});
}

void CXTreeGridCtrl::OnEditCancelled() {
    StopTimer(kRenameTimer);
    CloseOwnEditor();
}

void CXTreeGridCtrl::Redraw() {
    if (hwnd()) Invalidate();
    AccessChanged();
}

// ---- requests to the panel

void CXTreeGridCtrl::PostNotify(int request, CXTreeNode* node, int key, POINT p) {
    if (!hwnd()) return;
    // With 256 records waiting, the next one pushes out the oldest, so TakeNotify can return false
    // for a message that did arrive.
    if (notifies_.size() >= kMaxNotifies) notifies_.pop_front();
    notifies_.push_back(CXTreeNotify{request, node, key, p});
    const LPARAM lp = request == TN_KEY ? LPARAM(key) : reinterpret_cast<LPARAM>(node);
    // A failed post takes back the record just added; otherwise a later message of the same kind
    // would fetch it.
    if (!PostMessageW(GetParent(hwnd()), XWM_TREENOTIFY, WPARAM(request), lp)) notifies_.pop_back();
}

bool CXTreeGridCtrl::TakeNotify(WPARAM request, CXTreeNotify& out) {
    // Matches by kind alone, oldest first. Requests of one kind therefore come out in the order
    // they were posted, and other kinds stay queued.
    for (auto it = notifies_.begin(); it != notifies_.end(); ++it) {
        if (WPARAM(it->request) != request) continue;
        out = *it;
        notifies_.erase(it);
        return true;
    }
    return false;
}

// ---- messages

bool CXTreeGridCtrl::PreTranslateMessage(MSG& msg) {
    Kit().toolTip().Relay(&tipRequest_, msg);
    if (Kit().editor().IsOpen() || msg.hwnd != hwnd()) return false;
    if (IsMenuKey(msg)) {
        RequestKeyMenu();
        return true;
    }
    if (msg.message == WM_KEYDOWN) {
        OnKey(int(msg.wParam));
        return false;
    }
    if (msg.message == WM_SYSCHAR && msg.wParam == VK_RETURN) {
        OnKey(VK_RETURN | kTreeKeyAlt);
        return true;  // Alt+Enter is ours: no beep for an unknown menu key
    }
    return false;
}

LRESULT CXTreeGridCtrl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            PaintDC paint(hwnd());
            const Rect& d = model_->DrawRect();
            PaintBuffer buffer(paint.dc(), RECT{d.left, d.top, d.right, d.bottom});
            Paint(buffer.dc());
            return 0;
        }
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp)); return 0;
        case WM_SIZE: {
            const LRESULT r = Default(msg, wp, lp);
            if (bar_.hwnd()) {
                const RECT c = ClientRect();
                model_->SetClientRect(Rect{c.left, c.top, c.right, c.bottom});
            }
            return r;
        }
        case XWM_SCROLL:
            if (wp == SB_CHANGED)
                model_->AlignToBar();
            else if (wp >= SB_FIRST_ARROW && wp <= SB_RELEASED)
                model_->ScrollRows(wp == SB_RELEASED ? SR_REALIGN : int(wp));
            return 0;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case kAnnounceMessage: AnnounceChanges(); return 0;
        case WM_SETFOCUS:
            announceFocus_ = true;
            [[fallthrough]];
        case WM_KILLFOCUS:
            Redraw();
            if (const HWND parent = GetParent(hwnd())) InvalidateRect(parent, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN: OnLeftDown(PointFromLParam(lp), wp); return 0;
        case WM_LBUTTONDBLCLK: OnDoubleClick(PointFromLParam(lp), wp); return 0;
        case WM_RBUTTONDOWN: OnRightDown(PointFromLParam(lp)); return 0;
        case WM_MOUSEMOVE: OnMouseMove(PointFromLParam(lp)); return 0;
        case WM_SETCURSOR:
            if (Kit().editor().IsOpen() || reinterpret_cast<HWND>(wp) != hwnd()) break;
            SetCursor(CXDragWnd::CursorForZone(cursorZone_));
            return TRUE;
        case WM_MOUSEWHEEL:
            if (!barView_.IsShown()) break;
            for (int i = 0; i < kWheelRows; ++i)
                model_->ScrollRows(GET_WHEEL_DELTA_WPARAM(wp) < 0 ? SR_LINE_DOWN : SR_LINE_UP);
            return 0;
        case WM_TIMER:
            if (wp != kRenameTimer) break;
            OnRenameTimer();
            return 0;
        case WM_DESTROY:
            CloseOwnEditor();
            // The tip keeps this tree's request, whose callback is this object.
            Kit().toolTip().Forget(hwnd());
            access_.Disconnect();
            break;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
