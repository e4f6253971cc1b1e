/*
 * Draws a strip of tabs in a Win32 window, turns mouse input into selection, scrolling and drag
 * reordering, and reports to the owner through callback_. Positions come from model_: a change of
 * text, font, image list or tab count goes through Layout, which measures the texts, lets the
 * model place the tabs, moves the scroll buttons and repaints. Painting and hit testing use what
 * the last Layout left behind, so records changed directly need another Layout. A press on a tab
 * can lead into a message loop of its own that runs until the drag ends.
 */
#include "uikit/tab_header.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/win_rect.h"
#include "win/gdi.h"
#include "win/message_loop.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr int kCorner = 14;  // corner ellipse of the tabs
constexpr int kTabTextExtra = 20;
constexpr int kTabImageExtra = 40;

}  // namespace

bool CXTabHeader::Create(HWND parent, const RECT& rect) {
    if (!Window::Create(kDefaultClass, 0, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kId))
        return false;
    model_.first = model_.last = model_.current = 0;
    images_ = nullptr;
    const RECT none{0, 0, 0, 0};
    bool ok = scrollLeft_.Create(hwnd(), none, kScrollLeftId, Text(), WS_CHILD);
    // Create stands before "&& ok", so the second button is created even when the first one
    // failed, and the result covers both.
    ok = scrollRight_.Create(hwnd(), none, kScrollRightId, Text(), WS_CHILD) && ok;
    for (CXButton* button : {&scrollLeft_, &scrollRight_}) button->SetTakesFocus(false);
    scrollLeft_.SetLook(&SmallImages(), kSmallChevronLeft, DefaultButtonSkin());
    scrollRight_.SetLook(&SmallImages(), kSmallChevronRight, DefaultButtonSkin());
    Layout();
    return ok;
}

int CXTabHeader::AddTab(const Text& text, COLORREF colour) {
    const int index = model_.Add(text, colour, false);
    Layout();
    return index;
}

int CXTabHeader::AddAddTab(COLORREF colour) {
    const int index = model_.Add(Text(), colour, true);
    Layout();
    return index;
}

void CXTabHeader::SetTabText(int index, const Text& text) {
    if (index < 0 || index >= Count()) return;
    model_.tabs[size_t(index)].text = text;
    Layout();
}

// The colour has no effect on the width, so a repaint is enough here; a new text needs a full
// Layout.
void CXTabHeader::SetTabColor(int index, COLORREF colour) {
    if (index < 0 || index >= Count()) return;
    model_.tabs[size_t(index)].colour = colour;
    Invalidate();
}

void CXTabHeader::RemoveTab(int index) {
    if (index < 0 || index >= Count()) return;
    model_.tabs.erase(model_.tabs.begin() + index);
    // Tabs behind the removed one move down by one, and the selection follows its tab: with
    // current 3, removing tab 1 gives 2. When the current tab itself goes, the number stays, and
    // the model's layout pulls it back if it lies past the end.
    if (model_.current > index) --model_.current;
    Layout();
}

// Raises no event: the keyboard and accessibility handlers raise kSelected themselves after a
// successful call, so an owner that selects a tab does not get its own callback.
bool CXTabHeader::Select(int index) {
    if (!model_.Select(index)) return false;
    Layout();
    return true;
}

RECT CXTabHeader::TabRect(int index) const {
    return index >= 0 && index < Count() ? ToRECT(model_.tabs[size_t(index)].rect) : RECT{};
}

RECT CXTabHeader::TabEditRect(int index) const {
    return ToRECT(model_.EditRect(index));
}

void CXTabHeader::SetFont(FontRef font) {
    font_ = font;
    Layout();
}

void CXTabHeader::SetImageList(const CXImageList* images) {
    images_ = images;
    Layout();
}

void CXTabHeader::Layout() {
    if (!hwnd()) return;
    {
        ClientDC dc(hwnd());
        // Qualified with the namespace because the member function Select hides the helper of the
        // same name here.
        lc::Select font(dc.dc(), font_);
        for (CXTabRecord& tab : model_.tabs) {
            SIZE size{};
            GetTextExtentPoint32W(dc.dc(), W(tab.text), int(tab.text.size()), &size);
            // The padding belongs to the width that the model places and hit-tests: a text of 50
            // pixels gives a tab of 70, or of 90 with an image list.
            tab.width = int(size.cx) + (images_ ? kTabImageExtra : kTabTextExtra);
        }
    }
    const RECT client = ClientRect();
    model_.Layout(Width(client), Height(client));
    const bool shown = model_.buttonsShown();
    const Rect& l = model_.leftButton();
    const Rect& r = model_.rightButton();
    if (shown) {
        // Moved without a repaint, since both buttons are invalidated once they are shown.
        // SW_SHOWNA shows them without activating them.
        MoveWindow(scrollLeft_.hwnd(), l.left, l.top, l.Width(), l.Height(), FALSE);
        MoveWindow(scrollRight_.hwnd(), r.left, r.top, r.Width(), r.Height(), FALSE);
    }
    ShowWindow(scrollLeft_.hwnd(), shown ? SW_SHOWNA : SW_HIDE);
    ShowWindow(scrollRight_.hwnd(), shown ? SW_SHOWNA : SW_HIDE);
    if (shown) {
        scrollLeft_.Invalidate();
        scrollRight_.Invalidate();
    }
    Invalidate();
    AnnounceSelection();
}

void CXTabHeader::BaseLine(HDC dc, int left, int right) const {
    const int y = model_.area().bottom - 1;
    if (right > left) FillSolid(dc, RECT{left, y, right, y + 1}, CColor::kFrame);
}

void CXTabHeader::DrawTab(HDC dc, int index) const {
    const CXTabRecord& tab = model_.tabs[size_t(index)];
    RECT t = ToRECT(tab.rect);
    // The model gives tabs outside the visible range an empty rectangle.
    if (t.right <= t.left) return;
    if (images_) {
        images_->Draw(images_->IndexOf(tab.image), dc, t.left + 10, (t.top + t.bottom) / 2 - 7);
        t.left += 20;
    }
    const bool current = index == model_.Selected();
    const COLORREF fill = ColorAdjust(tab.colour, 80);
    {
        Pen pen = SolidPen(CColor::kFrame);
        Brush brush = SolidBrush(fill);
        lc::Select selectedPen(dc, pen.get());
        lc::Select selectedBrush(dc, brush.get());
        // The shape runs 5 pixels below the tab, which itself ends at the client area's bottom
        // edge, so the lower frame line is cut off and the tab looks open at the bottom.
        RoundRect(dc, t.left - 3, t.top, t.right + 3, t.bottom + 5, kCorner, kCorner);
    }
    // The lower part in bands of two rows, darkening downwards, then light again at the bottom.
    RECT inner{t.left - 2, t.top + 1, t.right + 2, t.bottom + 4};
    // Band 0 starts 4 pixels below the tab, so bands 0 and 1 fall outside the client area and band
    // 2 is the lowest one seen. The steps at 22 and 24 rows inset the top two bands, 12 and 13, by
    // 1 and 2 pixels on each side.
    int narrow = 0;
    for (int k = 0; k < kTabBands; ++k) {
        const int bottom = inner.bottom - 2 * k;
        const int e = TabBandShade(k);
        FillSolid(dc, RECT{inner.left + narrow, bottom - 2, inner.right - narrow, bottom},
                  ColorAdjust(tab.colour, e));
        if (2 * k == 22 || 2 * k == 24) ++narrow;
    }
    RECT text = t;
    text.top -= 3;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, current ? CColor::kSelectedText : CColor::kText);
    DrawTextW(dc, W(tab.text), int(tab.text.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!current) BaseLine(dc, t.left - 2, t.right);
}

void CXTabHeader::Paint(HDC dc, const RECT& client) const {
    DcState state(dc);
    FillSolid(dc, client, CColor::kDialogBackground);
    if (font_) SelectObject(dc, font_.get());
    if (model_.Count() == 0) return;
    const Rect& area = model_.area();
    // The same 10 pixels that the model leaves before tab 0; once the strip is scrolled, the tabs
    // start right at the area's left edge.
    const int leadEnd = area.left + (model_.first == 0 ? CXTabHeaderModel::kLeadIn : 0);
    if (model_.first == 0) BaseLine(dc, area.left, leadEnd);
    // Right to left, so that each tab overlaps its right neighbour; the current one on top.
    for (int i = std::min(model_.last, model_.Count() - 1); i >= model_.first; --i) DrawTab(dc, i);
    // This line also crosses the current tab, which is therefore drawn a second time below to open
    // the line again.
    BaseLine(dc, leadEnd, area.right);
    const int current = model_.Selected();
    if (current >= model_.first && current <= model_.last) DrawTab(dc, current);
    DrawFocus(dc);
}

void CXTabHeader::Raise(int event, int index) {
    if (callback_) callback_(event, index);
}

// A press on the add tab asks for a new page and leaves the selection alone. Otherwise the
// selection is stored and painted before the callback runs, so a slow owner does not delay the
// highlight. The callback may destroy the window, hence the hwnd() test before the drag.
void CXTabHeader::OnLeftButtonDown(POINT p) {
    const int hit = model_.HitTest(p.x);
    if (hit < 0) return;
    if (model_.IsAddTab(hit)) {
        Raise(kAddClick, hit);
        return;
    }
    const bool changed = hit != model_.Selected();
    model_.current = hit;
    Invalidate();
    AnnounceSelection();
    UpdateWindow(hwnd());
    if (changed) Raise(kSelected, hit);
    if (dragEnabled_ && hwnd()) RunDragLoop(hit, p);
}

// Runs a nested message loop while this window holds the mouse capture. Mouse moves of the strip
// are handled here and other messages are dispatched. It ends on a button release, loss of
// capture, quit, or when the window is gone. The release that ends it is not dispatched, so a
// right release here raises no kRightClick.
void CXTabHeader::RunDragLoop(int index, POINT start) {
    SetCapture(hwnd());
    const int dragX = GetSystemMetrics(SM_CXDRAG);
    const int dragY = GetSystemMetrics(SM_CYDRAG);
    int dragged = index;
    int stepX = start.x;
    MSG msg;
    while (hwnd() && GetCapture() == hwnd()) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT has been taken from the queue, so it is posted again for the outer loop,
            // which would otherwise keep running.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (got < 0) break;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd()) {
            const POINT p = PointFromLParam(msg.lParam);
            if (!dragging_ && (std::abs(p.x - start.x) > dragX || std::abs(p.y - start.y) > dragY)) {
                dragging_ = true;
                Invalidate();
            }
            if (!dragging_) continue;
            const int target = model_.DragSwapTarget(p.x, dragged, stepX);
            if (target < 0) continue;
            // The two tabs trade places and those between them stay: dragging A straight onto C
            // turns A B C into C B A.
            std::swap(model_.tabs[size_t(dragged)], model_.tabs[size_t(target)]);
            // Must come before current changes: the owner reads the old place from selected() and
            // the new one from the argument.
            Raise(kMoved, target);
            model_.current = target;
            Layout();
            dragged = target;
            // The next swap is measured from here: after one at x = 130, the mouse must reach 110
            // or 150, which keeps tabs of unequal width from flipping back and forth.
            stepX = p.x;
            continue;
        }
        DispatchThreadMessage(msg);
    }
    if (hwnd() && GetCapture() == hwnd()) ReleaseCapture();
    dragging_ = false;
    if (hwnd()) Invalidate();
}

LRESULT CXTabHeader::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        // Paint fills the whole client area, so a separate erase would just add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
            return 0;
        case WM_SIZE: Layout(); return 0;
        case WM_LBUTTONDOWN: OnLeftButtonDown(PointFromLParam(lp)); return 0;
        case WM_LBUTTONDBLCLK: {
            // The add tab is no tab to rename; the first click already asked for a new one.
            const int hit = model_.HitTest(PointFromLParam(lp).x);
            if (hit >= 0 && !model_.IsAddTab(hit)) Raise(kDoubleClick, hit);
            return 0;
        }
        case WM_RBUTTONUP: {
            const int hit = model_.HitTest(PointFromLParam(lp).x);
            Raise(kRightClick, hit < 0 ? -1 : (model_.IsAddTab(hit) ? -2 : hit));
            return 0;
        }
        case WM_COMMAND:
            // The model has already laid itself out while scrolling; Layout then updates the
            // buttons and repaints.
            if (LOWORD(wp) == kScrollLeftId && model_.ScrollLeft()) Layout();
            if (LOWORD(wp) == kScrollRightId && model_.ScrollRight()) Layout();
            return 0;
        case WM_CTLCOLORBTN: return LRESULT(Kit().colors().dialogBrush());
        // Keeps the arrow keys for the strip in a dialog, which would otherwise use them to move
        // the focus.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (OnKey(msg, wp)) return 0;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Invalidate();
            if (msg == WM_SETFOCUS && model_.Selected() >= 0)
                CXAccessibility::Notify(EVENT_OBJECT_FOCUS, hwnd(), model_.Selected() + 1);
            return 0;
        case WM_GETOBJECT: return access_.OnGetObject(hwnd(), wp, lp, [&] { return Default(msg, wp, lp); });
        case kTabActionMessage: OnTabAction(int(wp)); return 0;
        case WM_DESTROY: access_.Disconnect(); break;
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
