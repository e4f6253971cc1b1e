// The list for screen readers: a list of its rows, each named by its first column and described
// by the others ("Window: Links, Page: Main"), as the system's own list view reads in detail view.
#include "uikit/list_ctrl.h"
#include "win/wtext.h"

namespace lc {
namespace {

// What labels the list, as the system names a control: the static text before it, if any.
Text LabelBefore(HWND hwnd) {
    const HWND before = GetWindow(hwnd, GW_HWNDPREV);
    wchar_t name[16] = {};
    if (!before || !GetClassNameW(before, name, 16) || lstrcmpiW(name, L"Static") != 0) return Text();
    Text label;
    for (char16_t c : GetWindowTextOf(before)) {
        if (c != u'&') label.push_back(c);
    }
    return label;
}

}  // namespace

int CXListCtrlU::AccChildCount() {
    return hwnd() ? RowCount() : 0;
}

bool CXListCtrlU::AccDescribe(int child, CXAccElement& out) {
    if (!hwnd()) return false;
    const bool focused = GetFocus() == hwnd();
    if (child == kAccSelf) {
        out.role = ROLE_SYSTEM_LIST;
        out.name = LabelBefore(hwnd());
        out.state = STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
        out.screen = ScreenRect(hwnd());
        return true;
    }
    const int row = child - 1;
    if (!rows_.Valid(row)) return false;
    out.role = ROLE_SYSTEM_LISTITEM;
    out.name = rows_[row].TextAt(0);
    for (size_t c = 1; c < columns_.size(); ++c) {
        const Text& cell = rows_[row].TextAt(int(c));
        if (cell.empty()) continue;
        if (!out.description.empty()) out.description += u", ";
        out.description += Widen(columns_[c].title) + u": " + cell;
    }
    const UINT marks = UINT(Send(LVM_GETITEMSTATE, WPARAM(row), LVIS_SELECTED | LVIS_FOCUSED));
    long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (marks & LVIS_SELECTED) state |= STATE_SYSTEM_SELECTED;
    if ((marks & LVIS_FOCUSED) && focused) state |= STATE_SYSTEM_FOCUSED;
    RECT r{};
    r.left = LVIR_BOUNDS;
    if (Send(LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r))) {
        RECT client = ClientRect();
        RECT shown{};
        if (!IntersectRect(&shown, &client, &r)) state |= STATE_SYSTEM_OFFSCREEN;
        out.screen = ClientToScreenRect(hwnd(), r);
    }
    out.state = state;
    out.defaultAction = u"Double Click";
    return true;
}

int CXListCtrlU::AccFocus() {
    if (!hwnd() || GetFocus() != hwnd()) return kAccNone;
    const int row = int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
    return rows_.Valid(row) ? row + 1 : kAccSelf;
}

void CXListCtrlU::AccSelection(std::vector<int>& children) {
    if (!hwnd()) return;
    for (int row = int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); rows_.Valid(row);
         row = int(Send(LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED)))
        children.push_back(row + 1);
}

bool CXListCtrlU::AccSelect(int child, long flags) {
    if (!hwnd() || !rows_.Valid(child - 1)) return false;
    if (flags & SELFLAG_TAKEFOCUS) SetFocus(hwnd());
    LVITEMW item{};
    item.stateMask = 0;
    if (flags & SELFLAG_TAKESELECTION) {
        LVITEMW none{};
        none.stateMask = LVIS_SELECTED;
        Send(LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&none));
        item.stateMask |= LVIS_SELECTED | LVIS_FOCUSED;
        item.state |= LVIS_SELECTED | LVIS_FOCUSED;
    }
    if (flags & SELFLAG_ADDSELECTION) item.stateMask |= LVIS_SELECTED, item.state |= LVIS_SELECTED;
    if (flags & SELFLAG_REMOVESELECTION) item.stateMask |= LVIS_SELECTED;
    if (flags & SELFLAG_TAKEFOCUS) item.stateMask |= LVIS_FOCUSED, item.state |= LVIS_FOCUSED;
    if (item.stateMask) Send(LVM_SETITEMSTATE, WPARAM(child - 1), reinterpret_cast<LPARAM>(&item));
    return true;
}

bool CXListCtrlU::AccDoDefaultAction(int child) {
    if (!hwnd() || !rows_.Valid(child - 1)) return false;
    AccSelect(child, SELFLAG_TAKESELECTION);
    return Post(kRowActionMessage, WPARAM(child - 1));
}

void CXListCtrlU::OnRowAction(int row) {
    if (!rows_.Valid(row)) return;
    // What the owner hears of a double click on the row.
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = hwnd();
    activate.hdr.idFrom = UINT_PTR(GetDlgCtrlID(hwnd()));
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = row;
    SendMessageW(GetParent(hwnd()), WM_NOTIFY, activate.hdr.idFrom, reinterpret_cast<LPARAM>(&activate));
}

void CXListCtrlU::OnItemChanged(const NMLISTVIEW& change) {
    if (!(change.uChanged & LVIF_STATE) || !rows_.Valid(change.iItem)) return;
    const UINT gained = change.uNewState & ~change.uOldState;
    if (gained & LVIS_SELECTED)
        CXAccessibility::Notify(EVENT_OBJECT_SELECTION, hwnd(), change.iItem + 1);
    if ((gained & LVIS_FOCUSED) && GetFocus() == hwnd())
        CXAccessibility::Notify(EVENT_OBJECT_FOCUS, hwnd(), change.iItem + 1);
}

}  // namespace lc
