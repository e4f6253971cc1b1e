#include "uikit/list_ctrl.h"

#include <commctrl.h>

#include <algorithm>

#include "uikit/look.h"
#include "uikit/menu.h"
#include "win/gdi.h"
#include "win/wtext.h"

namespace lc {
namespace {

int ColumnFormat(int alignment) {
    if (alignment == 1) return LVCFMT_RIGHT;
    if (alignment == 2) return LVCFMT_CENTER;
    return LVCFMT_LEFT;
}

}  // namespace

bool CXListCtrlU::Create(HWND parent, const RECT& rect, int id) {
    INITCOMMONCONTROLSEX init{sizeof(init), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                        LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
    if (!CreateControl(WC_LISTVIEWW, WS_EX_CLIENTEDGE, style, rect, parent, id)) return false;
    SetWindowFont(hwnd(), StockFont(DEFAULT_GUI_FONT));
    Bind();
    return true;
}

bool CXListCtrlU::Attach(HWND hwnd) {
    if (!Window::Attach(hwnd)) return false;
    Bind();
    return true;
}

// Common end of Create and Attach, so that a control from a dialog template gets the same image
// list ownership, border, header and colours as one made here.
void CXListCtrlU::Bind() {
    // Our strip belongs to us, never to the view; the focus frame takes the two-pixel edge.
    const LONG style = GetWindowLongW(hwnd(), GWL_STYLE);
    SetWindowLongW(hwnd(), GWL_STYLE, (style | LVS_SHAREIMAGELISTS) & ~WS_BORDER);
    SetWindowLongW(hwnd(), GWL_EXSTYLE, GetWindowLongW(hwnd(), GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    // Windows caches the frame's measures; SWP_FRAMECHANGED makes it apply the styles just set,
    // while the other flags leave place, size and order alone.
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    header_.Attach(reinterpret_cast<HWND>(Send(LVM_GETHEADER)));
    // SetRowColor marks the colour as chosen by the owner. Here it only passes the current one to
    // the view, so the mark is put back, and without an owner's colour new rows still get
    // kListRow.
    const bool own = hasRowColor_;
    SetRowColor(rowColor_);
    hasRowColor_ = own;
}

void CXListCtrlU::SetStyles() {
    const DWORD ex = LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT;
    Send(LVM_SETEXTENDEDLISTVIEWSTYLE, ex, ex);
}

void CXListCtrlU::AddColumns(const std::vector<std::string>& titles) {
    for (const std::string& title : titles) {
        const Text wide = Widen(title);
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = kDefaultColumnWidth;
        column.pszText = const_cast<wchar_t*>(W(wide));
        // Numbering goes on from the columns already there, so a second call appends to the right
        // of the first one's.
        column.iSubItem = int(columns_.size());
        Send(LVM_INSERTCOLUMNW, WPARAM(columns_.size()), reinterpret_cast<LPARAM>(&column));
        columns_.push_back(CXListColumn{2, 0, title});
    }
    header_.MakeItemsOwnerDrawn();
}

void CXListCtrlU::SetColumnAlignments(const std::vector<int>& alignments) {
    for (size_t i = 0; i < alignments.size() && i < columns_.size(); ++i) {
        columns_[i].alignment = alignments[i];
        LVCOLUMNW column{};
        column.mask = LVCF_FMT;
        column.fmt = ColumnFormat(alignments[i]);
        Send(LVM_SETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column));
    }
    header_.MakeItemsOwnerDrawn();  // the view rewrites the header's formats
}

void CXListCtrlU::SetColumnWidths(const std::vector<int>& widths) {
    for (size_t i = 0; i < widths.size() && i < columns_.size(); ++i) {
        Send(LVM_SETCOLUMNWIDTH, WPARAM(i), LPARAM(widths[i]));
    }
}

void CXListCtrlU::StretchFirstColumn(int minimum) {
    if (columns_.empty()) return;
    // With a client width of 400 and two other columns of 100 each, column 0 gets 400 - 25 - 200 =
    // 175, or the minimum if that is larger.
    int width = Width(ClientRect()) - 25;
    for (size_t i = 1; i < columns_.size(); ++i) width -= int(Send(LVM_GETCOLUMNWIDTH, WPARAM(i)));
    Send(LVM_SETCOLUMNWIDTH, 0, LPARAM(std::max(width, minimum)));
}

// The view gets the strip's present handle and does not own it. Loading the strip again destroys
// that handle, so the strip must then be set anew. Null takes the images away.
void CXListCtrlU::SetImageStrip(const CXImageList* strip) {
    strip_ = strip;
    Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(strip ? strip->handle() : nullptr));
}

// May be called before there is a window: the colour is kept and Bind passes it on. Rows already
// added keep the background they were given.
void CXListCtrlU::SetRowColor(COLORREF colour) {
    rowColor_ = colour;
    hasRowColor_ = true;
    if (!hwnd()) return;
    Send(LVM_SETBKCOLOR, 0, LPARAM(colour));
    Send(LVM_SETTEXTBKCOLOR, 0, LPARAM(colour));
    Invalidate();
}

void CXListCtrlU::SetSource(const CXListSource* source) {
    source_ = source;
    order_.Reset(source);
    if (source && sortColumn_ >= 0) order_.Sort(sortColumn_, ascending_);
}

Text CXListCtrlU::CellText(int row, int column) const {
    if (source_) {
        const int r = order_.SourceRow(row);
        return r < 0 ? Text() : source_->CellText(r, column);
    }
    return rows_.Valid(row) ? rows_[row].TextAt(column) : Text();
}

int CXListCtrlU::RowImage(int row) const {
    if (source_) {
        const int r = order_.SourceRow(row);
        return r < 0 ? -1 : source_->RowImage(r);
    }
    return rows_.Valid(row) ? rows_[row].image : -1;
}

bool CXListCtrlU::RowPinned(int row) const {
    if (source_) {
        const int r = order_.SourceRow(row);
        return r >= 0 && source_->RowPinned(r);
    }
    return rows_.Valid(row) && rows_[row].pinned;
}

int CXListCtrlU::AddRow(const Text& text, int image) {
    const int row = rows_.Add(text, image, hasRowColor_ ? rowColor_ : CColor::kListRow);
    // With redrawOnChange_ off the view does not know of the new row until UpdateCount is called.
    if (redrawOnChange_) UpdateCount();
    return row;
}

void CXListCtrlU::Changed(int row) {
    if (redrawOnChange_ && hwnd()) Send(LVM_REDRAWITEMS, WPARAM(row), LPARAM(row));
}

void CXListCtrlU::SetCellText(int row, int column, const Text& text) {
    rows_.SetText(row, column, text);
    Changed(row);
}

// Nothing is redrawn, since the value is never shown. An invalid row is ignored here and reads as
// 0 in GetUserValue.
void CXListCtrlU::SetUserValue(int row, std::intptr_t value) {
    if (rows_.Valid(row)) rows_[row].userValue = value;
}

std::intptr_t CXListCtrlU::GetUserValue(int row) const {
    if (source_) {
        const int r = order_.SourceRow(row);
        return r < 0 ? 0 : source_->RowValue(r);
    }
    return rows_.Valid(row) ? rows_[row].userValue : 0;
}

void CXListCtrlU::SetRowImage(int row, int image) {
    if (!rows_.Valid(row)) return;
    rows_[row].image = image;
    Changed(row);
}

void CXListCtrlU::PinRow(int row, COLORREF background) {
    if (!rows_.Valid(row)) return;
    rows_[row].pinned = true;
    rows_[row].background = background;
    Changed(row);
}

int CXListCtrlU::SelectedRow() const {
    // Asking for the next selected row goes over every row when none is (Wine's view, 1.8 ms at
    // 200,000 rows); the count is kept.
    if (!hwnd() || Send(LVM_GETSELECTEDCOUNT) == 0) return -1;
    const int row = int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    return row >= 0 && row < RowCount() ? row : -1;
}

std::intptr_t CXListCtrlU::SelectedValue() const {
    const int row = SelectedRow();
    return row >= 0 ? GetUserValue(row) : -1;
}

namespace {

void SetState(HWND list, int row, UINT state) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = state;
    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void CXListCtrlU::DeselectAll() {
    // Row by row: a view of many rows (Wine's) visits every row for "all", the selected are few;
    // and it looks for a selected row through every row, so the count says when none is left.
    int cleared = 0;
    while (Send(LVM_GETSELECTEDCOUNT) > 0) {
        const int row = int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
        if (row < 0) break;
        if (++cleared > kDeselectOneByOne) {
            SetState(hwnd(), -1, 0);
            break;
        }
        SetState(hwnd(), row, 0);
    }
    // The focus mark goes too, so that it names no row of the next list.
    const int focused = int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
    if (focused >= 0) SetState(hwnd(), focused, 0);
}

void CXListCtrlU::SelectOnly(int row) {
    if (!hwnd() || row < 0 || row >= RowCount()) return;
    DeselectAll();
    SetState(hwnd(), row, LVIS_SELECTED | LVIS_FOCUSED);
    Send(LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
}

void CXListCtrlU::DeleteRow(int row) {
    if (!rows_.Valid(row)) return;
    const int selected = SelectedRow();
    if (selected >= 0) SetState(hwnd(), selected, 0);
    rows_.Erase(row);
    UpdateCount();
    // The view counts rows by position: the selection stays with its row.
    if (selected > row) SetState(hwnd(), selected - 1, LVIS_SELECTED | LVIS_FOCUSED);
}

void CXListCtrlU::DeleteAll() {
    if (hwnd()) DeselectAll();
    rows_.Clear();
    source_ = nullptr;
    order_.Reset(nullptr);
    UpdateCount();
}

void CXListCtrlU::UpdateCount() {
    if (!hwnd()) return;
    const LONG style = GetWindowLongW(hwnd(), GWL_STYLE);
    if (!(style & WS_VISIBLE)) {
        Send(LVM_SETITEMCOUNT, WPARAM(RowCount()), LVSICF_NOSCROLL);
        return;
    }
    // Wine's view redraws its scroll bar at once for every count it is told (8 ms, twice while
    // the bar shows). With the window's redrawing off meanwhile (the system's own handling: the
    // view's would repaint every row) the bar is drawn once, with the rows, in the next paint.
    // Wine's handling drops what is waiting to be painted, the header's too.
    const bool headerWaits = header_.hwnd() && GetUpdateRect(header_.hwnd(), nullptr, FALSE);
    DefWindowProcW(hwnd(), WM_SETREDRAW, FALSE, 0);
    Send(LVM_SETITEMCOUNT, WPARAM(RowCount()), LVSICF_NOSCROLL);
    DefWindowProcW(hwnd(), WM_SETREDRAW, TRUE, 0);
    // A bar that went widened the header unseen; otherwise it shows what it showed (a bar that
    // came only narrowed it).
    constexpr LONG kBars = WS_VSCROLL | WS_HSCROLL;
    const bool barWent = (style & kBars & ~GetWindowLongW(hwnd(), GWL_STYLE)) != 0;
    RedrawWindow(hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | (barWent || headerWaits ? RDW_ALLCHILDREN : RDW_NOCHILDREN));
}

void CXListCtrlU::Sort(int column, bool ascending) {
    sortColumn_ = column;
    ascending_ = ascending;
    header_.SetSort(column, ascending);
    if (header_.hwnd()) UpdateWindow(header_.hwnd());
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // wait
    if (source_) {
        const int selected = SelectedRow();
        const int kept = selected >= 0 ? order_.SourceRow(selected) : -1;
        order_.Sort(column, ascending);
        if (kept >= 0) {
            SetState(hwnd(), selected, 0);
            const int now = order_.RowOf(kept);
            if (now >= 0) SetState(hwnd(), now, LVIS_SELECTED | LVIS_FOCUSED);
        }
        if (hwnd()) Invalidate();
    } else if (rows_.Count() >= 2) {
        const int selected = SelectedRow();
        const CXListRow* kept = selected >= 0 ? &rows_[selected] : nullptr;
        rows_.Sort(column, ascending);
        if (kept) {
            SetState(hwnd(), selected, 0);
            for (int i = 0; i < rows_.Count(); ++i) {
                if (&rows_[i] == kept) {
                    SetState(hwnd(), i, LVIS_SELECTED | LVIS_FOCUSED);
                    break;
                }
            }
        }
        if (hwnd()) Invalidate();
    }
    SetCursor(previous);
}

void CXListCtrlU::FillDisplayInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    if (source_) {
        const int r = order_.SourceRow(item.iItem);
        if (r < 0) return;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            const Text text = source_->CellText(r, item.iSubItem);
            const size_t n = std::min(text.size(), size_t(item.cchTextMax - 1));
            std::copy_n(W(text), n, item.pszText);
            item.pszText[n] = L'\0';
        }
        if (item.mask & LVIF_IMAGE) item.iImage = item.iSubItem == 0 ? source_->RowImage(r) : -1;
        return;
    }
    if (!rows_.Valid(item.iItem)) return;
    const CXListRow& row = rows_[item.iItem];
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const Text& text = row.TextAt(item.iSubItem);
        const size_t n = std::min(text.size(), size_t(item.cchTextMax - 1));
        std::copy_n(W(text), n, item.pszText);
        item.pszText[n] = L'\0';
    }
    if (item.mask & LVIF_IMAGE) item.iImage = item.iSubItem == 0 ? row.image : -1;
}

LRESULT CXListCtrlU::CustomDraw(NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT: {
            const int row = int(draw.nmcd.dwItemSpec);
            if (source_) {
                const int r = order_.SourceRow(row);
                std::uint32_t background = hasRowColor_ ? rowColor_ : CColor::kListRow;
                if (r >= 0) source_->RowBackground(r, background);
                draw.clrText = RGB(0, 0, 0);
                draw.clrTextBk = background;
            } else if (rows_.Valid(row)) {
                draw.clrText = rows_[row].textColor;
                draw.clrTextBk = rows_[row].background;
            }
            return CDRF_DODEFAULT;
        }
    }
    return CDRF_DODEFAULT;
}

bool CXListCtrlU::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    if (msg != WM_NOTIFY) return false;
    auto* header = reinterpret_cast<NMHDR*>(lp);
    if (header->hwndFrom != hwnd()) return false;
    switch (header->code) {
        case LVN_GETDISPINFOW:
            FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(lp));
            result = 0;
            return true;
        case NM_CUSTOMDRAW: result = CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lp)); return true;
        case LVN_ITEMCHANGED:
            OnItemChanged(*reinterpret_cast<NMLISTVIEW*>(lp));
            return false;  // the owner hears of it too
        case LVN_COLUMNCLICK: {
            const int column = reinterpret_cast<NMLISTVIEW*>(lp)->iSubItem;
            Sort(column, SortAscendingAfterClick(column, sortColumn_, ascending_));
            result = 0;
            return true;
        }
    }
    return false;
}

void CXListCtrlU::PaintFrame() {
    const WindowDC dc(hwnd());
    if (!dc.dc()) return;
    // A window DC has its origin at the window's own corner, so a window at (100, 50) to (300,
    // 200) becomes (0, 0) to (200, 150).
    RECT r = WindowRect();
    OffsetRect(&r, -r.left, -r.top);
    DrawFocusFrame(dc.dc(), r, hwnd());
}

LRESULT CXListCtrlU::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            if (wp) break;
            PaintDC paint(hwnd());
            RECT area = ClientRect();
            if (header_.hwnd() && IsWindowVisible(header_.hwnd())) {
                area.top = Height(header_.WindowRect());
            }
            PaintBuffer buffer(paint.dc(), area);
            FillSolid(buffer.dc(), area, hasRowColor_ ? rowColor_ : CColor::kListRow);
            Default(WM_PAINT, WPARAM(buffer.dc()), 0);
            return 0;
        }
        case WM_NCPAINT: {
            const LRESULT r = Default(msg, wp, lp);
            PaintFrame();
            return r;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const LRESULT r = Default(msg, wp, lp);
            RedrawWindow(hwnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
            return r;
        }
        case WM_DESTROY:
            access_.Disconnect();
            Send(LVM_SETIMAGELIST, LVSIL_SMALL, 0);
            break;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case kRowActionMessage: OnRowAction(int(wp)); return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // The menu keys ask the owner for the menu of the selection, as the system's keys do.
            if (IsMenuKey(MSG{hwnd(), msg, wp, lp, 0, {}})) {
                SendMessageW(GetParent(hwnd()), WM_CONTEXTMENU, WPARAM(hwnd()), LPARAM(-1));
                return 0;
            }
            break;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
