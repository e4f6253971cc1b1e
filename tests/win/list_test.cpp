/*
 * Drives a real CXListCtrlU inside the shared host window, by its own methods and by raw list-view
 * and header messages, and reads back texts, selection and painted pixels. Rows come either from
 * the list's own store, filled by AddRow and SetCellText, or from a CXListSource. After adding
 * rows or changing the source the tests call UpdateCount before they query the view. Colour checks
 * force a synchronous repaint first, since they compare exact values. The header's arrow is also
 * drawn straight into a canvas, apart from any window.
 */
#include "uikit/list_ctrl.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "kit_host.h"
#include "support/win_test.h"
#include "uikit/look.h"
#include "win/wtext.h"

namespace lc {
namespace {

using test::Canvas;
using test::PumpUntil;

constexpr int kId = 330;

// Repaints everything before reading, because a pixel of a window with paint still pending shows
// the old state. With `window` true the point counts from the corner of the whole window, borders
// included; otherwise it counts from the client area, so (0, 0) is a different pixel in each case.
COLORREF Pixel(HWND hwnd, int x, int y, bool window = false) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const HDC dc = window ? GetWindowDC(hwnd) : GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

// The test framework builds a new fixture for each test, so every test starts with its own empty
// list, while the host window is one for the whole program and keeps state such as focus from one
// test to the next.
class ListTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the list's
    // window without checking it again.
    void SetUp() override {
        ASSERT_TRUE(host.hwnd());
        ASSERT_TRUE(list.Create(host.hwnd(), RECT{10, 10, 410, 210}, kId));
        list.SetStyles();
        list.AddColumns({"Name", "Page"});
    }
    // The names are out of order and of mixed case: sorted without regard to case they give Alpha,
    // beta, Delta, gamma, by character code Alpha, Delta, beta, gamma. The user values 100 to 103
    // follow the order of adding, so a row can still be recognised after it has moved.
    void Fill() {
        const char16_t* names[] = {u"beta", u"Alpha", u"gamma", u"Delta"};
        for (int i = 0; i < 4; ++i) {
            const int row = list.AddRow(names[i], kImageFolder);
            list.SetCellText(row, 1, i % 2 ? u"p1" : u"p2");
            list.SetUserValue(row, 100 + i);
        }
        list.UpdateCount();
    }
    // Asks the native control by message, so the texts are those the view would show and not
    // merely those the class stores. The buffer is cleared for each row, so a cell that yields
    // nothing reads as empty rather than as its predecessor's text. Texts are cut at 63
    // characters.
    std::vector<Text> Shown(int column) {
        std::vector<Text> out;
        const int n = int(list.Send(LVM_GETITEMCOUNT));
        for (int i = 0; i < n; ++i) {
            wchar_t text[64] = {};
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = 64;
            list.Send(LVM_GETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
            out.push_back(FromW(text));
        }
        return out;
    }
    // The item's rectangle is in the header's client coordinates, the same that the mouse messages
    // carry. The middle of the item keeps the press off the dividers, where it would start a
    // resize. Both messages are sent, not posted, so they are handled before this returns.
    void ClickHeader(int column) {
        RECT r{};
        list.header().Send(HDM_GETITEMRECT, WPARAM(column), reinterpret_cast<LPARAM>(&r));
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        list.header().Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        list.header().Send(WM_LBUTTONUP, 0, at);
    }
    // Sets the state by message instead of through SelectOnly, so the tests also cover a selection
    // the class did not make itself. The mask limits the change to the two named bits.
    void Select(int row) {
        LVITEMW item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        list.Send(LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    }
    test::KitHost& host = test::Host();
    CXListCtrlU list;
};

TEST_F(ListTest, TheViewShowsTheRowsItDoesNotHold) {
    Fill();
    EXPECT_EQ(list.Send(LVM_GETITEMCOUNT), 4);
    EXPECT_EQ(Shown(0), (std::vector<Text>{u"beta", u"Alpha", u"gamma", u"Delta"}));
    EXPECT_EQ(Shown(1), (std::vector<Text>{u"p2", u"p1", u"p2", u"p1"}));
    // The list has two columns; a column past the last must give empty text for each row.
    EXPECT_EQ(Shown(5), (std::vector<Text>{u"", u"", u"", u""}));
}

// The values by row are 100, 101, 102, 103. With row 2 selected, deleting row 0 moves "gamma" to
// row 1 and its value stays 102. Deleting row 1 then removes "gamma" itself, and the selection
// must not pass to the row that takes its place.
TEST_F(ListTest, SelectedValueIsMinusOneWithoutSelection) {
    Fill();
    EXPECT_EQ(list.SelectedValue(), -1);
    Select(2);
    EXPECT_EQ(list.SelectedValue(), 102);
    list.DeleteRow(0);  // the selection stays with its row
    EXPECT_EQ(list.SelectedValue(), 102);
    list.DeleteRow(1);  // the selected row itself
    EXPECT_EQ(list.SelectedValue(), -1);
    EXPECT_EQ(list.Send(LVM_GETITEMCOUNT), 2);
    list.DeleteAll();
    EXPECT_EQ(list.Send(LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(list.SelectedValue(), -1);
}

TEST_F(ListTest, HeaderClicksSortAndToggleTheDirection) {
    Fill();
    Select(0);  // "beta"
    ClickHeader(0);
    EXPECT_EQ(list.sortColumn(), 0);
    EXPECT_TRUE(list.ascending());
    EXPECT_EQ(Shown(0), (std::vector<Text>{u"Alpha", u"beta", u"Delta", u"gamma"}));
    // "beta" has moved from row 0 to row 1; the selection follows the row and not the position.
    EXPECT_EQ(list.SelectedValue(), 100);
    ClickHeader(0);
    EXPECT_FALSE(list.ascending());
    EXPECT_EQ(Shown(0), (std::vector<Text>{u"gamma", u"Delta", u"beta", u"Alpha"}));
    ClickHeader(0);
    EXPECT_TRUE(list.ascending());
    // The direction is ascending before this click, so a plain toggle would make it descending. A
    // click on another column must start ascending instead.
    ClickHeader(1);
    EXPECT_EQ(list.sortColumn(), 1);
    EXPECT_TRUE(list.ascending());
    EXPECT_EQ(list.header().sortColumn(), 1);
    // Two rows share "p1", so only the first text is checked and the order among equals is left
    // open.
    EXPECT_EQ(Shown(1)[0], u"p1");
}

// The first column gets the client width less 25 and less the other columns, but not less than the
// argument. In a list 400 wide that remainder is at most 400 - 25 - 120 = 255, so a minimum of 50
// has no effect and one of 300 wins, even though the columns then no longer fit.
TEST_F(ListTest, StretchingKeepsTheMinimum) {
    list.SetColumnWidths({100, 120});
    list.StretchFirstColumn(50);
    const int client = Width(list.ClientRect());
    EXPECT_EQ(list.Send(LVM_GETCOLUMNWIDTH, 0), client - 25 - 120);
    list.StretchFirstColumn(300);
    EXPECT_EQ(list.Send(LVM_GETCOLUMNWIDTH, 0), 300);
}

TEST_F(ListTest, ColoursOfRowsHeaderAndFrame) {
    Fill();
    ClickHeader(1);
    list.SetColumnWidths({100, 120});
    // Takes the focus off the list, so that the frame is first seen in its unfocused state.
    SetFocus(host.hwnd());
    const int headerHeight = Height(list.header().WindowRect());
    // Below the rows: the list's own colour; behind each row: the row's, taken when it was added.
    EXPECT_EQ(Pixel(list.hwnd(), 300, 180), RGB(0xff, 0xff, 0xf5));
    list.SetRowColor(RGB(0xe0, 0xf0, 0xe0));
    EXPECT_EQ(Pixel(list.hwnd(), 300, 180), RGB(0xe0, 0xf0, 0xe0));
    EXPECT_EQ(Pixel(list.hwnd(), 200, headerHeight + 6), RGB(0xff, 0xff, 0xf5));
    // The header: items in #bec4ce, the rest of the strip in the dialog colour, the sort arrow.
    EXPECT_EQ(Pixel(list.header().hwnd(), 3, 2), RGB(0xbe, 0xc4, 0xce));
    // The columns end at 100 + 120 = 220, so x = 300 lies on the strip beyond the last item.
    EXPECT_EQ(Pixel(list.header().hwnd(), 300, headerHeight / 2), RGB(0xcf, 0xd9, 0xe2));
    Canvas header(220, headerHeight, RGB(1, 2, 3));
    PrintWindow(list.header().hwnd(), header.dc(), PW_CLIENTONLY);
    // Column 1 spans 100 to 220 and its arrow sits at the right end; the colour counted is the
    // arrow's inner fill.
    EXPECT_GT(header.Count(RECT{160, 0, 220, headerHeight}, RGB(0xc1, 0xd2, 0xed)), 3);
    // The frame on the list's border follows the focus.
    EXPECT_EQ(Pixel(list.hwnd(), 0, 50, true), RGB(0x7c, 0x9f, 0xc1));
    // The border has two lines. The outer one keeps its colour; the second has the edit background
    // without focus and takes the frame colour with it.
    EXPECT_EQ(Pixel(list.hwnd(), 1, 50, true), RGB(0xf5, 0xf5, 0xff));
    SetFocus(list.hwnd());
    EXPECT_EQ(Pixel(list.hwnd(), 1, 50, true), RGB(0x7c, 0x9f, 0xc1));
}

// Rows "Row 0", "Row 1", ... that the list asks for.
class NumberedRows : public CXListSource {
public:
    explicit NumberedRows(int count) : count_(count) {}
    int SourceRowCount() const override { return count_; }
    // Texts are made on request from the row number, so a source of thousands of rows stores
    // nothing but its count.
    Text CellText(int row, int column) const override { return column == 0 ? u"Row " + FromInt(row) : Text(); }

private:
    int count_;
};

// On a long list the selection is found and cleared wherever it is, and a list without one
// says so.
TEST_F(ListTest, TheSelectionOfALongListIsFoundAndClearedWhereverItIs) {
    NumberedRows many(5000);
    list.SetSource(&many);
    list.UpdateCount();
    EXPECT_EQ(list.SelectedRow(), -1);
    for (const int row : {0, 4000, 4999}) {
        list.SelectOnly(row);
        EXPECT_EQ(list.SelectedRow(), row);
        // No user values are set for rows of a source; the value of such a row is its index.
        EXPECT_EQ(list.SelectedValue(), row);
        EXPECT_EQ(list.CellText(list.SelectedRow(), 0), u"Row " + FromInt(row));
    }
    list.DeselectAll();
    EXPECT_EQ(list.SelectedRow(), -1);
    EXPECT_EQ(list.Send(LVM_GETSELECTEDCOUNT), 0);
    // Starting from -1 searches from the first row. DeselectAll has to clear the focus mark as
    // well as the selection.
    EXPECT_EQ(list.Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), -1);
    // Emptied with a row selected, the next rows start with none.
    list.SelectOnly(4000);
    list.DeleteAll();
    list.SetSource(&many);
    list.UpdateCount();
    // The new rows are again 5000, so a selection left over at 4000 would still be in range and
    // would show here.
    EXPECT_EQ(list.SelectedRow(), -1);
}

// The pixels down the right edge of the list's window, where its scroll bar is, and across its
// header.
std::vector<COLORREF> Edges(CXListCtrlU& list) {
    // Samples each third pixel of one column near the right edge and of one row through the
    // header, 67 + 134 for a window of 400 by 200. It does not paint, so callers must bring the
    // window up to date first. Two results compare point by point as long as the window keeps its
    // size.
    RECT r{};
    GetWindowRect(list.hwnd(), &r);
    std::vector<COLORREF> pixels;
    const HDC dc = GetWindowDC(list.hwnd());
    for (int y = 0; y < r.bottom - r.top; y += 3) pixels.push_back(GetPixel(dc, r.right - r.left - 9, y));
    for (int x = 0; x < r.right - r.left; x += 3) pixels.push_back(GetPixel(dc, x, 8));
    ReleaseDC(list.hwnd(), dc);
    return pixels;
}

// A new count shows with the next paint as a full repaint shows it, scroll bar and header too,
// and leaves the list as it was: shown or hidden, focused, its selection on its row.
TEST_F(ListTest, ANewCountShowsWithTheNextPaintAndLeavesTheListAsItWas) {
    // Without RDW_INVALIDATE this paints only what the list itself has marked as out of date.
    const auto paintPending = [&] { RedrawWindow(list.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); };
    const auto paintAll = [&] {
        RedrawWindow(list.hwnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    // The order matters: the pending paint is sampled before the full one covers its traces. If
    // UpdateCount invalidated too little, stale pixels make the two samples differ.
    const auto asFullRepaint = [&] {
        paintPending();
        const std::vector<COLORREF> pending = Edges(list);
        paintAll();
        return pending == Edges(list);
    };
    NumberedRows none(0), many(5000), more(4000), few(3);
    SetFocus(list.hwnd());
    paintAll();
    // The reference for a list without a scroll bar, taken while the list is empty. The focus is
    // set beforehand because it changes the border that the samples cross.
    const std::vector<COLORREF> withoutBar = Edges(list);
    const struct {
        NumberedRows* rows;
        bool bar;
    } steps[] = {{&many, true}, {&more, true}, {&few, false}, {&none, false}, {&many, true}, {&none, false}};
    for (const auto& step : steps) {
        list.SetSource(step.rows);
        list.UpdateCount();
        const int count = step.rows->SourceRowCount();
        EXPECT_TRUE(IsWindowVisible(list.hwnd()));
        EXPECT_EQ(GetFocus(), list.hwnd());
        EXPECT_EQ(list.Send(LVM_GETITEMCOUNT), count);
        EXPECT_TRUE(asFullRepaint()) << count << " rows";
        EXPECT_EQ(Edges(list) != withoutBar, step.bar) << count << " rows";
        EXPECT_EQ((GetWindowLongW(list.hwnd(), GWL_STYLE) & WS_VSCROLL) != 0, step.bar) << count << " rows";
    }
    // What the header had still to paint it paints.
    for (const bool ascending : {false, true}) {
        // The new sort leaves the header with a paint of its own outstanding, which UpdateCount
        // must not swallow.
        list.header().SetSort(1, ascending);
        list.SetSource(ascending ? &more : &many);
        list.UpdateCount();
        EXPECT_TRUE(asFullRepaint()) << "the header sorted " << (ascending ? "up" : "down");
    }
    list.SetSource(&many);
    list.UpdateCount();
    list.SelectOnly(4000);
    list.SetSource(&more);
    list.UpdateCount();
    // With 4000 rows the last index is 3999, so the selected row 4000 no longer exists and the
    // result is -1. Row 3000 below survives the growth to 5000.
    EXPECT_EQ(list.SelectedRow(), 4000 < more.SourceRowCount() ? 4000 : -1);
    list.SelectOnly(3000);
    list.SetSource(&many);
    list.UpdateCount();
    EXPECT_EQ(list.SelectedRow(), 3000);
    // Hidden, the list stays hidden.
    ShowWindow(list.hwnd(), SW_HIDE);
    list.SetSource(&few);
    list.UpdateCount();
    EXPECT_FALSE(IsWindowVisible(list.hwnd()));
    EXPECT_EQ(list.Send(LVM_GETITEMCOUNT), 3);
}

TEST(HeaderDraw, ArrowsPointTheWayOfTheSort) {
    test::KitHost& host = test::Host();
    CXListCtrlU list;
    ASSERT_TRUE(list.Create(host.hwnd(), RECT{10, 10, 410, 210}, kId));
    list.AddColumns({"Name"});
    CXHeaderCtrl& header = list.header();
    // h = 20, a = 5: up arrow tip (E - 10, 5), base y 14 from E - 17 to E - 5.
    const RECT item{0, 0, 100, 20};
    header.SetSort(0, true);
    Canvas up(100, 20, RGB(1, 2, 3));
    header.DrawItem(up.dc(), 0, item, false);
    EXPECT_EQ(up.At(2, 2), RGB(0xbe, 0xc4, 0xce));
    // E is the item's right edge, 100, so the tip is at (90, 5) and the base runs from 83 to 95 at
    // y = 14.
    EXPECT_EQ(up.At(90, 5), RGB(0x00, 0x24, 0x80));   // tip, where the shaded side ends
    EXPECT_EQ(up.At(89, 14), RGB(0xed, 0xf7, 0xff));  // base, lit
    EXPECT_EQ(up.At(93, 11), RGB(0xed, 0xf7, 0xff));  // right side, lit
    EXPECT_EQ(up.At(90, 12), RGB(0xc1, 0xd2, 0xed));  // inside
    EXPECT_EQ(up.At(85, 11), RGB(0x00, 0x24, 0x80));  // left side, shaded
    EXPECT_EQ(up.At(90, 4), RGB(0xbe, 0xc4, 0xce));
    header.SetSort(0, false);
    Canvas down(100, 20, RGB(1, 2, 3));
    header.DrawItem(down.dc(), 0, item, false);
    EXPECT_EQ(down.At(85, 5), RGB(0x00, 0x24, 0x80));  // top, shaded
    EXPECT_EQ(down.At(89, 8), RGB(0xc1, 0xd2, 0xed));
    EXPECT_EQ(down.At(91, 10), RGB(0xed, 0xf7, 0xff));  // right side, lit
    // The tip of the down arrow is one pixel further left than that of the up arrow: 100 - 11 =
    // 89.
    EXPECT_EQ(down.At(89, 15), RGB(0x00, 0x24, 0x80));  // tip (E - 11, 15)
    EXPECT_EQ(down.At(89, 16), RGB(0xbe, 0xc4, 0xce));
    // A sort column of -1 means no column is sorted: the arrow's fill must be missing on the right
    // while the title is still drawn in black on the left.
    header.SetSort(-1, true);
    Canvas none(100, 20, RGB(1, 2, 3));
    header.DrawItem(none.dc(), 0, item, false);
    EXPECT_EQ(none.Count(RECT{70, 0, 100, 20}, RGB(0xc1, 0xd2, 0xed)), 0);
    EXPECT_GT(none.Count(RECT{5, 0, 60, 20}, RGB(0, 0, 0)), 10);
}

}  // namespace
}  // namespace lc
