/*
 * Shows a column of tab buttons on the left and, beside it, the page window of the selected tab.
 * AddTab creates a button that draws itself through DrawTab, hides its page and places it in the
 * page area; Select then swaps the visible page and reports the index through callback_. The frame
 * is shared work: Paint draws it around the page area and leaves a gap along the tabs, which
 * DrawTab closes for each tab but the current one.
 */
#include "uikit/tab_left.h"

#include "uikit/look.h"
#include "win/gdi.h"
#include "win/wtext.h"

namespace lc {
namespace {

// The end coordinate is excluded, so Paint passes right + 1 to include the corner pixel.
void HLine(HDC dc, int x0, int x1, int y) {
    FillSolid(dc, RECT{x0, y, x1, y + 1}, CColor::kFrame);
}
void VLine(HDC dc, int x, int y0, int y1) {
    FillSolid(dc, RECT{x, y0, x + 1, y1}, CColor::kFrame);
}

}  // namespace

bool CXTabLeft::Create(HWND parent, const RECT& rect, int id) {
    // WS_EX_CONTROLPARENT lets a dialog's keyboard navigation step into the child windows.
    return Window::Create(kDefaultClass, WS_EX_CONTROLPARENT, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect,
                          parent, id);
}

int CXTabLeft::AddTab(const std::string& text, CXDialogBase* page) {
    const int index = Count();
    Entry entry;
    entry.text = text;
    entry.page = page;
    entry.button = std::make_unique<CXButton>();
    const RECT r{0, kTabHeight * index + kTabTop, columnWidth_, kTabHeight * index + kTabTop + kTabHeight};
    entry.button->Create(hwnd(), r, kFirstButtonId + index, Widen(text), WS_CHILD | WS_VISIBLE);
    entry.button->SetTextColor(CColor::kText);
    entry.button->SetReadAsPageTab(true);
    // The callback keeps this index, so a tab's place in entries_ must not change while its button
    // exists.
    entry.button->SetCustomDrawing(
        [this, index](CXButton& b, HDC dc, const RECT& client) { DrawTab(b, dc, client, index); });
    if (page) {
        page->SetBackgroundColor(kPageColor);
        if (page->hwnd()) ShowWindow(page->hwnd(), SW_HIDE);
    }
    entries_.push_back(std::move(entry));
    PlacePage(entries_.back());
    Invalidate();
    // Goes through Select, so a callback that is already set hears of the first tab during AddTab.
    if (index == 0) Select(0);
    return index;
}

void CXTabLeft::PlacePage(const Entry& entry) const {
    if (!entry.page || !entry.page->hwnd()) return;
    const RECT client = ClientRect();
    RECT r{columnWidth_ + 2, 2, client.right - 2, client.bottom - 2};
    // The page may have another parent than this window, so the rectangle is converted to that
    // parent's coordinates before the move. The 2 stands for the two corner points of the RECT.
    MapWindowPoints(hwnd(), GetParent(entry.page->hwnd()), reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(entry.page->hwnd(), r.left, r.top, Width(r), Height(r), TRUE);
}

void CXTabLeft::Select(int index) {
    if (index == current_ || index < 0 || index >= Count()) return;
    if (current_ >= 0) {
        Entry& old = entries_[size_t(current_)];
        old.button->SetTextColor(CColor::kText);
        old.button->SetToggled(false);
        if (old.page && old.page->hwnd()) ShowWindow(old.page->hwnd(), SW_HIDE);
    }
    Entry& now = entries_[size_t(index)];
    now.button->SetTextColor(CColor::kSelectedText);
    now.button->SetToggled(true);
    // Set before the repaint because DrawTab compares against it. The buttons are all redrawn,
    // since the tab below the current one changes its top line too.
    current_ = index;
    for (const Entry& e : entries_) e.button->Invalidate();
    if (now.page && now.page->hwnd()) {
        ShowWindow(now.page->hwnd(), SW_SHOW);
        SetFocus(now.page->hwnd());
    }
    // Called last, when the new page is shown and current_ is already up to date.
    if (callback_) callback_(index);
}

void CXTabLeft::Paint(HDC dc, const RECT& client) const {
    FillSolid(dc, client, CColor::kDialogBackground);
    const int left = columnWidth_;
    const int right = client.right - 1;
    const int bottom = client.bottom - 1;
    FillSolid(dc, RECT{left, 0, right, bottom}, kPageColor);
    // The frame of the page area, open where the tabs meet it.
    VLine(dc, left, 0, kTabTop + 1);
    HLine(dc, left, right + 1, 0);
    VLine(dc, right, 0, bottom + 1);
    HLine(dc, left, right + 1, bottom);
    // Starts below the last tab: beside the tabs, the frame is left to their own right edges.
    VLine(dc, left, kTabHeight * Count() + kTabTop, bottom + 1);
}

void CXTabLeft::DrawTab(const CXButton& button, HDC dc, const RECT& client, int index) const {
    DcState state(dc);
    RECT r = client;
    FillSolid(dc, r, CColor::kDialogBackground);
    // The first tab closes the column at the top; the current tab has no bottom line (it opens into
    // the page), so the tab below it closes itself.
    if (index == 0 || index == current_ + 1) HLine(dc, r.left, r.right, r.top);
    VLine(dc, r.left, r.top, r.bottom);
    HLine(dc, r.left, r.right, r.bottom - 1);
    InflateRect(&r, -1, -1);
    const bool current = index == current_;
    if (current) {
        // After the inset by 1, this reaches past the right edge and down to the bottom, so the
        // fill covers the bottom line drawn above and the tab runs into the page.
        r.right += 2;
        r.bottom += 1;
        FillSolid(dc, r, kPageColor);
    } else {
        VLine(dc, client.right - 1, client.top, client.bottom);
        FillSolid(dc, r, button.hot() ? kHotTabColor : kTabColor);
    }
    r.left += 7;
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, current ? CColor::kSelectedText : kTabText);
    // AddTab stores the entry after its button exists, so a draw in between finds no entry and
    // gets an empty label.
    const Text label = Widen(entries_.size() > size_t(index) ? entries_[size_t(index)].text : std::string());
    DrawTextW(dc, W(label), int(label.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT CXTabLeft::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintClientBuffered(hwnd(), [this](HDC dc, const RECT& client) { Paint(dc, client); });
            return 0;
        case WM_SIZE:
            // Hidden pages are placed as well, so a page has the right size when Select shows it.
            for (const Entry& e : entries_) PlacePage(e);
            Invalidate();
            break;
        case WM_COMMAND: {
            const int index = int(LOWORD(wp)) - kFirstButtonId;
            // Takes commands with a zero lParam and the id of an existing tab; others go on to the
            // base class.
            if (lp == 0 && index >= 0 && index < Count()) {
                Select(index);
                return 0;
            }
            break;
        }
    }
    return Window::OnMessage(msg, wp, lp);
}

}  // namespace lc
