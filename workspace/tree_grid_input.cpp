// Mouse and keyboard of the tree window. The decisions are the input model's; here the presses,
// the local loops with the mouse captured, the timer and the posted requests.
#include "uikit/kit.h"
#include "win/message_loop.h"
#include "workspace/tree_grid.h"

namespace lc {
namespace {

constexpr int kResizeZone = 9;  // vertical resize cursor over a note's grip

Point P(POINT p) {
    return Point{p.x, p.y};
}

bool Held(int key) {
    // GetKeyState sets the top bit of its signed result for a held key, which makes it negative.
    return GetKeyState(key) < 0;
}

// The next message of the thread; false (with the quit posted again) when the program ends.
bool NextMessage(MSG& msg) {
    if (GetMessageW(&msg, nullptr, 0, 0) > 0) return true;
    // GetMessageW has taken WM_QUIT off the queue; unless it is posted again, the outer loop would
    // not see it and the program would keep running.
    PostQuitMessage(int(msg.wParam));
    return false;
}

}  // namespace

void CXTreeGridCtrl::OnLeftDown(POINT p, WPARAM keys) {
    const DWORD now = GetTickCount();
    CXPressRecord::Metrics m;
    m.time = GetDoubleClickTime();
    m.width = GetSystemMetrics(SM_CXDOUBLECLK);
    m.height = GetSystemMetrics(SM_CYDOUBLECLK);
    const CXPressRecord::Result test = lastPress_.Test(P(p), now, m);
    if (test != CXPressRecord::FIRST) CancelPendingEdit();
    if (test == CXPressRecord::DOUBLE) {
        OnDoubleClick(p, keys);
        return;
    }
    lastPress_.Record(P(p), now);
    if (Kit().editor().IsOpen()) return;
    if (CXTreeNode* note = model_->NoteGripAt(P(p))) {
        ResizeNote(note, p.y);
        return;
    }
    const CXTreeHit hit = model_->HitTest(P(p));
    SetFocus(hwnd());
    if (hit.part == HT_EXPAND)
        ToggleExpanded(hit.node);
    else if (hit.part == HT_NONE)
        RubberBand(p, keys);
    else
        RowPress(hit.node, hit.part, keys, p);
}

void CXTreeGridCtrl::OnDoubleClick(POINT p, WPARAM keys) {
    CancelPendingEdit();
    if (keys & (MK_SHIFT | MK_CONTROL)) return;
    const CXTreeHit hit = model_->HitTest(P(p));
    if (hit.node && !hit.node->IsSelected()) model_->SelectOnly(hit.node, false);
    // The expand box posts nothing. A hit without a node still posts TN_OPEN, with a null node.
    if (hit.part != HT_EXPAND) PostNotify(TN_OPEN, hit.node, 0, p);
}

void CXTreeGridCtrl::OnRightDown(POINT p) {
    const CXTreeHit hit = model_->HitTest(P(p));
    SetFocus(hwnd());
    // A press on a row already selected leaves the selection alone, so a menu can apply to several
    // rows.
    if (hit.node && !hit.node->IsSelected()) model_->SelectOnly(hit.node, false);
    PostNotify(TN_MENU, hit.node, 0, p);
}

void CXTreeGridCtrl::OnMouseMove(POINT p) {
    if (Kit().editor().IsOpen()) return;
    ShowStatusText(Text());
    // The zone is remembered for WM_SETCURSOR, which arrives before the next mouse move and would
    // otherwise set the wrong cursor.
    cursorZone_ = model_->NoteGripAt(P(p)) ? kResizeZone : 0;
    SetCursor(CXDragWnd::CursorForZone(cursorZone_));
}

// Runs a local message loop until the press is decided: a button release gives kClick and a far
// enough move kDrag. Lost capture, program end or destruction of the tree gives kNone. The
// deciding message is consumed, not dispatched.
CXTreeGridCtrl::Press CXTreeGridCtrl::TrackPress(POINT p, int part) {
    const int dragWidth = GetSystemMetrics(SM_CXDRAG);
    const int dragHeight = GetSystemMetrics(SM_CYDRAG);
    SetCapture(hwnd());
    // The local copy keeps the flag readable after the object, and its alive_ member, are gone.
    const std::shared_ptr<bool> alive = alive_;
    Press result = Press::kNone;
    MSG msg;
    while (GetCapture() == hwnd() && NextMessage(msg)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
            result = Press::kClick;
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd() &&
            IsDragMove(P(p), P(PointFromLParam(msg.lParam)), dragWidth, dragHeight, part)) {
            result = Press::kDrag;
            break;
        }
        DispatchThreadMessage(msg);
        // The dispatched message may have destroyed the tree; from here on no member may be
        // touched, not even to release the capture.
        if (!*alive) return Press::kNone;
    }
    if (GetCapture() == hwnd()) ReleaseCapture();
    return result;
}

void CXTreeGridCtrl::RowPress(CXTreeNode* node, int part, WPARAM keys, POINT p) {
    CXClickContext c;
    c.shift = (keys & MK_SHIFT) != 0;
    c.ctrl = (keys & MK_CONTROL) != 0;
    // Selection happens on the press, before click or drag is known; Click later learns whether it
    // changed anything.
    c.changed = PressSelect(*model_, node, c.shift, c.ctrl);
    watched_ = node;
    const std::shared_ptr<bool> alive = alive_;
    const Press press = TrackPress(p, part);
    if (!*alive) return;
    // OnNodeDeleting clears watched_ during the loop, so this value, not the old pointer, tells
    // whether the row still exists.
    node = std::exchange(watched_, nullptr);
    if (!node) return;  // deleted while the press was held
    if (press == Press::kClick) {
        // Asked after the loop, because messages handled there may have changed the mode or opened
        // an editor.
        c.editMode = IsEditMode();
        c.editorOpen = Kit().editor().IsOpen();
        switch (Click(*model_, node, part, c)) {
            case CLICK_EDIT_PARAM: BeginEdit(node, true, EK_PARAM); break;
            case CLICK_EDIT_BODY: BeginEdit(node, false, EK_BODY); break;
            case CLICK_ARM_RENAME:
                model_->SetPending(node, EK_NAME);
                // The rename waits 500 ms, which leaves time for a second press to cancel it.
                StartTimer(kRenameTimer, kRenameDelay);
                break;
            case CLICK_NONE: break;
        }
    } else if (press == Press::kDrag) {
        // A drag from this part of the row draws a selection rectangle, starting at the original
        // press point, instead of moving rows.
        if (part == HT_RIGHT) {
            RubberBand(p, keys);
        } else if (IsEditMode()) {
            // The press may have left the row unselected; it is selected again so that the drag
            // includes it.
            if (!node->IsSelected()) {
                node->SetFlag(NF_SELECTED, true);
                Redraw();
            }
            if (dragStart_) dragStart_();
        }
    }
}

void CXTreeGridCtrl::RubberBand(POINT p, WPARAM keys) {
    SetFocus(hwnd());
    SetCapture(hwnd());
    CXMarquee band;
    band.Begin(*model_, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0);
    const int dragWidth = GetSystemMetrics(SM_CXDRAG);
    const int dragHeight = GetSystemMetrics(SM_CYDRAG);
    // Adding the scroll position pins the start to the content. A press at y 30 with the tree
    // scrolled by 100 gives 130; after scrolling to 118, a pointer at y 50 gives 168, and the band
    // covers 130 to 168.
    const Point start{p.x, p.y + model_->ScrollPos()};  // content coordinates
    const std::shared_ptr<bool> alive = alive_;
    MSG msg;
    bool ended = false;
    while (GetCapture() == hwnd() && NextMessage(msg)) {
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_LBUTTONUP ||
            msg.message == WM_RBUTTONUP) {
            ended = true;
            break;
        }
        if (msg.message != WM_MOUSEMOVE || msg.hwnd != hwnd()) {
            DispatchThreadMessage(msg);
            if (!*alive) return;
            continue;
        }
        const POINT at = PointFromLParam(msg.lParam);
        // The threshold applies only until the band appears; after that the smallest move counts,
        // even back at the start point.
        if (!marqueeActive_ && std::abs(at.x - p.x) <= dragWidth && std::abs(at.y - p.y) <= dragHeight)
            continue;
        marqueeActive_ = true;
        // Scrolls before the rectangle is computed, so the end point below uses the new scroll
        // position.
        AutoScroll(*model_, barView_, DrawnRowAt(*model_, at.y), at.y);
        marqueeRect_ = CXMarquee::Between(start, Point{at.x, at.y + model_->ScrollPos()});
        band.Apply(*model_, marqueeRect_);
        Redraw();
    }
    marqueeActive_ = false;
    if (GetCapture() == hwnd()) ReleaseCapture();
    // The ending key or release was taken by the loop; it is dispatched only after the band is off
    // and the capture released. Its handler may destroy the tree, hence the check that follows.
    if (ended) DispatchThreadMessage(msg);
    if (*alive) Redraw();
}

void CXTreeGridCtrl::ResizeNote(CXTreeNode* node, int y) {
    SetCapture(hwnd());
    CXNoteResize resize;
    resize.Begin(node, y);
    watched_ = node;
    const std::shared_ptr<bool> alive = alive_;
    MSG msg;
    // watched_ turns null when the note is deleted, which ends the resize before the node is used
    // again.
    while (watched_ && GetCapture() == hwnd() && NextMessage(msg)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd()) {
            // The height follows the pointer during the drag, so the layout is current before the
            // button is released.
            model_->SetRowHeight(node, resize.Move(*model_, PointFromLParam(msg.lParam).y));
            continue;
        }
        DispatchThreadMessage(msg);
        if (!*alive) return;
    }
    node = std::exchange(watched_, nullptr);
    if (GetCapture() == hwnd()) ReleaseCapture();
    // The loop kept the mouse moves to itself, so the real pointer position is fetched to set the
    // cursor again.
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(hwnd(), &at);
    OnMouseMove(at);
    // Skipped when the note was deleted during the drag.
    if (node) PostNotify(TN_HEIGHT, node, 0, POINT{});
}

void CXTreeGridCtrl::OnRenameTimer() {
    // Windows timers repeat, so it is stopped at its first tick.
    StopTimer(kRenameTimer);
    CXTreeNode* pending = model_->PendingNode();
    const int kind = model_->PendingKind();
    model_->SetPending(nullptr, 0);
    if (Kit().editor().IsOpen() || !pending) return;
    // The rename opens only if the row is still the current one after the delay.
    if (pending->Has(NF_CURRENT)) BeginEdit(pending, false, kind);
}

bool CXTreeGridCtrl::OnKey(int key) {
    CXTreeNode* current = model_->CurrentNode();
    switch (key) {
        case VK_RETURN:
        case VK_RETURN | kTreeKeyAlt:
        // These keys act on the document, so they go to the panel, with the key itself as lParam.
        case VK_DELETE: PostNotify(TN_KEY, nullptr, key, POINT{}); return true;
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
            model_->OnNavigationKey(key);
            Kit().toolTip().Hide();
            return true;
        case VK_END: model_->OnNavigationKey(key); return true;
        case VK_F2:
        case VK_F3: {
            int kind = 0;
            bool selectAll = false;
            // False means that this key edits nothing on the current row; the key then counts as
            // unused.
            if (!EditForKey(current, key, Held(VK_CONTROL), kind, selectAll)) return false;
            BeginEdit(current, selectAll, kind);
            return true;
        }
    }
    // Type-ahead, unless the letter is part of a shortcut.
    if (((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) && !Held(VK_CONTROL) && !Held(VK_MENU))
        return model_->OnNavigationKey(key);
    return false;
}

}  // namespace lc
