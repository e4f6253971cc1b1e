#include "uikit/header_ctrl.h"

#include <commctrl.h>

#include <string>

#include "uikit/look.h"
#include "win/gdi.h"

namespace lc {
namespace {

void Line(HDC dc, POINT from, POINT to, COLORREF colour) {
    Pen pen = SolidPen(colour);
    Select selected(dc, pen.get());
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    SetPixelV(dc, to.x, to.y, colour);  // LineTo leaves the last point out
}

void Triangle(HDC dc, const POINT (&p)[3], COLORREF fill) {
    // Polygon outlines with the current pen, so the pen takes the fill's colour.
    Pen pen = SolidPen(fill);
    Brush brush = SolidBrush(fill);
    Select selectedPen(dc, pen.get());
    Select selectedBrush(dc, brush.get());
    Polygon(dc, p, 3);
}

}  // namespace

void CXHeaderCtrl::SetSort(int column, bool ascending) {
    sortColumn_ = column;
    ascending_ = ascending;
    if (hwnd()) Invalidate();
}

void CXHeaderCtrl::MakeItemsOwnerDrawn() {
    const int count = int(Send(HDM_GETITEMCOUNT));
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        // The format is read first so that the alignment bits survive when the flag is added.
        Send(HDM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        item.fmt |= HDF_OWNERDRAW;
        Send(HDM_SETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    }
}

void CXHeaderCtrl::DrawItem(HDC dc, int index, RECT r, bool pressed) const {
    DcState state(dc);
    const RECT item = r;
    const int h = Height(item);
    const int a = h / 4;
    FillSolid(dc, r, CColor::kHeaderBackground);
    SetBkMode(dc, TRANSPARENT);
    if (pressed) OffsetRect(&r, 1, 2);
    const bool sorted = index == sortColumn_;
    if (sorted) r.right -= 3 * a;
    r.left += a;
    r.right -= a;

    wchar_t title[260] = {};
    HDITEMW info{};
    info.mask = HDI_TEXT | HDI_FORMAT;
    info.pszText = title;
    info.cchTextMax = 260;
    Send(HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&info));
    UINT align = DT_LEFT;
    if ((info.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) align = DT_RIGHT;
    if ((info.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) align = DT_CENTER;
    SelectObject(dc, WindowFont(hwnd()).get());
    SetTextColor(dc, CColor::kHeaderText);
    DrawTextW(dc, title, -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);

    if (!sorted) return;
    // The arrow sits at the item's own right edge, pressed or not.
    const int e = item.right;
    const int t = item.top;
    if (ascending_) {
        const POINT tip{e - 2 * a, t + a};
        const POINT left{e - 3 * a - 2, t + h - a - 1};
        const POINT right{e - a, t + h - a - 1};
        const POINT p[3] = {tip, left, right};
        Triangle(dc, p, CColor::kHeaderArrow);
        Line(dc, tip, right, CColor::kHeaderLight);
        Line(dc, left, right, CColor::kHeaderLight);
        Line(dc, left, tip, CColor::kButtonText);
    } else {
        const POINT left{e - 3 * a - 1, t + a};
        const POINT right{e - a - 1, t + a};
        const POINT tip{e - 2 * a - 1, t + h - a};
        const POINT p[3] = {left, right, tip};
        Triangle(dc, p, CColor::kHeaderArrow);
        Line(dc, right, tip, CColor::kHeaderLight);
        Line(dc, left, tip, CColor::kButtonText);
        Line(dc, left, right, CColor::kButtonText);
    }
}

bool CXHeaderCtrl::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
    if (msg != WM_DRAWITEM) return false;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    // Requests of other owner-drawn controls are left unhandled.
    if (!item || item->hwndItem != hwnd()) return false;
    DrawItem(item->hDC, int(item->itemID), item->rcItem, (item->itemState & ODS_SELECTED) != 0);
    result = TRUE;
    return true;
}

LRESULT CXHeaderCtrl::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            if (wp) break;
            PaintDC paint(hwnd());
            const RECT client = ClientRect();
            PaintBuffer buffer(paint.dc(), client);
            FillSolid(buffer.dc(), client, CColor::kDialogBackground);
            Default(WM_PAINT, WPARAM(buffer.dc()), 0);
            // The platform fills the space after the last item in its own colour. The last item
            // shown, which is not the last one made when the columns were put in another order.
            const int count = int(Send(HDM_GETITEMCOUNT));
            RECT last{};
            if (count > 0)
                Send(HDM_GETITEMRECT, WPARAM(Send(HDM_ORDERTOINDEX, WPARAM(count - 1))),
                     reinterpret_cast<LPARAM>(&last));
            FillSolid(buffer.dc(), RECT{count > 0 ? last.right : 0, 0, client.right, client.bottom},
                      CColor::kDialogBackground);
            return 0;
        }
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
