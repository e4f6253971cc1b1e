// The tree as a screen reader reads it: an outline whose items are the rows (child ids from
// CXTreeAccessRows), and the events that let the reader follow the keyboard. Events go out from a
// message the tree posts to itself after a change, so a reader that asks back at once finds the
// tree whole.
#include "uikit/kit.h"
#include "uikit/menu.h"
#include "uikit/win_rect.h"
#include "workspace/tree_grid.h"

namespace lc {
int CXTreeGridCtrl::AccChildCount() {
    return hwnd() ? accessRows_.Count() : 0;
}

bool CXTreeGridCtrl::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd()) return false;
    const bool focused = GetFocus() == hwnd();
    if (child == kAccSelf) {
        DescribeFocusableSelf(hwnd(), ROLE_SYSTEM_OUTLINE, out);
        if (gridOwner_) out.name = gridOwner_->TreeAccessName();
        return true;
    }
    CXAccessRow row;
    if (!accessRows_.Describe(child, row)) return false;
    out.role = ROLE_SYSTEM_OUTLINEITEM;
    out.name = row.name;
    out.value = row.value;
    out.description = u"Level " + Widen(std::to_string(row.level));
    long state = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (row.selected) state |= STATE_SYSTEM_SELECTED;
    if (row.current && focused) state |= STATE_SYSTEM_FOCUSED;
    if (row.hasChildren) state |= row.expanded ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    if (!row.onScreen) state |= STATE_SYSTEM_OFFSCREEN;
    out.state = state;
    out.screen = ClientToScreenRect(hwnd(), ToRECT(row.rect));
    const CXTreeNode* node = accessRows_.NodeOf(child);
    if (row.hasChildren)
        out.defaultAction = row.expanded ? u"Collapse" : u"Expand";
    else if (node->ItemTag() == TAG_TXT)
        out.defaultAction = u"Edit";
    else if (!row.value.empty())
        out.defaultAction = u"Open";
    return true;
}

int CXTreeGridCtrl::AccFocus() {
    if (!hwnd() || GetFocus() != hwnd()) return kAccNone;
    const int id = accessRows_.IdOf(model_->CurrentNode());
    return id > 0 ? id : kAccSelf;
}

void CXTreeGridCtrl::AccSelection(std::vector<int>& children) {
    if (hwnd()) children = accessRows_.Selected();
}

int CXTreeGridCtrl::AccHitTest(POINT screen) {
    const RECT self = ScreenRect(hwnd());
    if (!PtInRect(&self, screen)) return kAccNone;
    ScreenToClient(hwnd(), &screen);
    const int id = accessRows_.RowAt(Point{screen.x, screen.y});
    return id > 0 ? id : kAccSelf;
}

bool CXTreeGridCtrl::AccDoDefaultAction(int child) {
    CXAccElement e;
    if (child == kAccSelf || !AccDescribe(child, e) || e.defaultAction.empty()) return false;
    CXTreeNode* node = accessRows_.NodeOf(child);
    if (e.state & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED)) {
        ToggleExpanded(node);
    } else if (node->ItemTag() == TAG_TXT) {
        model_->SelectOnly(node, true);
        BeginEdit(node, false, EK_BODY);
    } else {
        // As a double click on the row: the panel opens it once this call has returned.
        const Rect r = model_->RowRect(node, true);
        PostNotify(TN_OPEN, node, 0, POINT{r.left + 1, r.top + 1});
    }
    return true;
}

bool CXTreeGridCtrl::AccSelect(int child, long flags) {
    if (!hwnd()) return false;
    CXTreeNode* node = child == kAccSelf ? nullptr : accessRows_.NodeOf(child);
    if (child != kAccSelf && !node) return false;
    if (flags & SELFLAG_TAKEFOCUS) SetFocus(hwnd());
    if (!node) return (flags & ~SELFLAG_TAKEFOCUS) == 0;
    if (flags & SELFLAG_TAKESELECTION)
        model_->SelectOnly(node, true);
    else if (flags & (SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION))
        model_->SetCurrent(node, (flags & SELFLAG_ADDSELECTION) != 0);
    return true;
}

void CXTreeGridCtrl::ToggleExpanded(CXTreeNode* node) {
    model_->Expand(node, !node->IsExpanded());
    // The current row's changes are announced after the change; this one may be any row.
    if (node != model_->CurrentNode())
        CXAccessibility::Notify(EVENT_OBJECT_STATECHANGE, hwnd(), accessRows_.IdOf(node));
}

void CXTreeGridCtrl::AccessChanged() {
    accessRows_.MarkStale();
    if (!hwnd() || announcePosted_) return;
    announcePosted_ = Post(kAnnounceMessage);
}

void CXTreeGridCtrl::AnnounceChanges() {
    announcePosted_ = false;
    if (!hwnd()) return;
    const int rows = accessRows_.Count();
    if (announcedRows_ >= 0 && rows != announcedRows_) CXAccessibility::Notify(EVENT_OBJECT_REORDER, hwnd(), kAccSelf);
    announcedRows_ = rows;
    const CXTreeNode* current = model_->CurrentNode();
    const int id = accessRows_.IdOf(current);
    const uint16_t flags = current ? current->flags : 0;
    const bool moved = current != announced_;
    if (id > 0 && !moved && ((flags ^ announcedFlags_) & NF_EXPANDED))
        CXAccessibility::Notify(EVENT_OBJECT_STATECHANGE, hwnd(), id);
    if (id > 0 && (moved || ((flags ^ announcedFlags_) & NF_SELECTED))) {
        const bool alone = current->IsSelected() && model_->CountSelected() == 1;
        CXAccessibility::Notify(alone ? EVENT_OBJECT_SELECTION : EVENT_OBJECT_SELECTIONWITHIN, hwnd(),
                                alone ? id : kAccSelf);
    }
    if (GetFocus() == hwnd() && id > 0 && (moved || announceFocus_))
        CXAccessibility::Notify(EVENT_OBJECT_FOCUS, hwnd(), id);
    announceFocus_ = false;
    announced_ = current;
    announcedFlags_ = flags;
}

void CXTreeGridCtrl::RequestKeyMenu() {
    // At the current row's label, or at the top of the tree without one.
    CXTreeNode* current = model_->CurrentNode();
    POINT at{2, 2};
    if (current && model_->IsRow(current)) {
        model_->EnsureVisible(current);
        const Rect row = model_->RowRect(current, true);
        const CXRowGeometry g = model_->Geometry(current, row.top);
        at = POINT{g.text.left, row.bottom};
    } else {
        current = nullptr;
    }
    Kit().toolTip().Hide();
    PostNotify(TN_MENU, current, kMenuFromKey, at);
}

}  // namespace lc
