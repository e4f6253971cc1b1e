// The colour dialog and the swatch under real mouse and keyboard input: edit clamping, palette
// cells, the field and the hue bar, double clicks, Cancel, and the swatch that opens the dialog.
#include <gtest/gtest.h>

#include "dialogs/color_pick.h"
#include "dialogs/edit_page.h"
#include "kit_host.h"
#include "resources/dialogs_ids.h"
#include "tests/win/dialog_script.h"

namespace lc {
namespace {

using test::ClickAt;
using test::ClickControl;
using test::Script;
using test::TextOf;
using test::TypeInto;

// Takes the usual 0xRRGGBB order and rebuilds it as a COLORREF, which keeps red in the low byte:
// Hex(0x336699) gives RGB(51, 102, 153), stored as 0x996633.
constexpr COLORREF Hex(uint32_t rrggbb) {
    return RGB((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF);
}

// The first step of a dialog's script. It stores the handle on each try and returns false until
// the window is visible and enabled, so later steps can use the handle. Both arguments are held by
// reference and must outlive the script.
Script::Step Opened(const Dialog& dialog, HWND& window) {
    return [&dialog, &window] {
        window = dialog.hwnd();
        return window && IsWindowVisible(window) && IsWindowEnabled(window);
    };
}

// The dialog's painting, as WM_PAINT shows it, in a memory canvas.
struct Painted {
    // The canvas starts as RGB(1, 2, 3), so a pixel that Paint leaves alone reads as that colour
    // and not as a plausible one.
    explicit Painted(CDlgColorPick& dialog)
        : canvas(CDlgColorPick::kClientWidth, CDlgColorPick::kClientHeight, RGB(1, 2, 3)) {
        dialog.Paint(canvas.dc());
    }
    test::Canvas canvas;
};

// The point is in the dialog's client coordinates, which is what ClickAt expects.
POINT CellCentre(int cell) {
    const Rect r = PaletteCellRect(cell);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ColorPick : public ::testing::Test {
protected:
    HWND owner = test::Host().hwnd();
};

// Input is only queued by a step and handled by the dialog's loop between ticks. Each result is
// therefore read in the step after the one that caused it.
TEST_F(ColorPick, EditsAreClampedRewrittenAndCancelBringsThePreviousColourBack) {
    CDlgColorPick dialog;
    dialog.SetColour(Hex(0x336699));
    HWND d = nullptr;
    Text red, green, blue;
    COLORREF afterTyping = 0, swatch = 0;
    // The steps hold the variables above by reference, so the script is declared after them. Its
    // timer ticks inside the loop that RunModal starts further down.
    Script script({Opened(dialog, d),
                   [&] {
                       red = TextOf(GetDlgItem(d, IDC_CP_RED));
                       green = TextOf(GetDlgItem(d, IDC_CP_GREEN));
                       blue = TextOf(GetDlgItem(d, IDC_CP_BLUE));
                       TypeInto(GetDlgItem(d, IDC_CP_RED), u"300");
                       return true;
                   },
                   [&] {
                       // False means try again at the next tick: the typed characters are posted,
                       // and the edit reads 255 only once all of them are in and 300 has been
                       // clamped.
                       if (TextOf(GetDlgItem(d, IDC_CP_RED)) != u"255") return false;
                       TypeInto(GetDlgItem(d, IDC_CP_GREEN), u"-5");
                       return true;
                   },
                   [&] {
                       if (TextOf(GetDlgItem(d, IDC_CP_GREEN)) != u"0") return false;
                       afterTyping = dialog.current();
                       // Painted while the dialog is still open, because Cancel puts the earlier
                       // colour back. The point (350, 50) lies in the swatch of the current
                       // colour, (280, 50) in that of the previous one.
                       Painted painted(dialog);
                       swatch = painted.canvas.At(350, 50);
                       test::SaveShot(d, "color_pick");
                       ClickControl(d, IDCANCEL);
                       return true;
                   }});
    EXPECT_EQ(dialog.RunModal(owner), IDCANCEL) << "step " << script.reached();
    EXPECT_EQ(red, u"51");
    EXPECT_EQ(green, u"102");
    EXPECT_EQ(blue, u"153");
    // Red was clamped from 300 to 255 and green from -5 to 0, while blue keeps the 153 (0x99) it
    // opened with.
    EXPECT_EQ(afterTyping, RGB(255, 0, 153));
    EXPECT_EQ(swatch, RGB(255, 0, 153)) << "the current swatch shows it";
    EXPECT_EQ(dialog.current(), Hex(0x336699));
    EXPECT_EQ(dialog.previous(), Hex(0x336699));
}

TEST_F(ColorPick, APaletteCellBecomesTheColourIsFramedAndMovesTheHueMarkerToTheTop) {
    CDlgColorPick dialog;
    dialog.SetColour(Hex(0x548DD4));
    HWND d = nullptr;
    int hueBefore = -1, hueAfter = -1;
    Text red;
    COLORREF outer = 0, inner = 0, inside = 0, otherCellEdge = 0, previousSwatch = 0, marker = 0;
    Script script({Opened(dialog, d),
                   [&] {
                       // Taken before the click for comparison. 0x548DD4 has a hue of about 213
                       // degrees, near 151 on a scale where pure blue is 170, so the marker starts
                       // far from the top.
                       hueBefore = dialog.model().positions().hue;
                       const POINT p = CellCentre(3 * 12);  // row 4, column 1
                       ClickAt(d, p.x, p.y);
                       return true;
                   },
                   [&] {
                       // The click goes through the input queue, so the positions, edits and
                       // painting are read only after the new colour has arrived.
                       if (dialog.current() != Hex(0xCC0000)) return false;
                       hueAfter = dialog.model().positions().hue;
                       red = TextOf(GetDlgItem(d, IDC_CP_RED));
                       Painted painted(dialog);
                       const Rect cell = PaletteCellRect(36);
                       // Three pixels along one row of the chosen cell: a black outer ring, a
                       // white ring inside it, then the cell's own colour. Going 8 pixels down
                       // keeps the probe off the frame's top edge.
                       outer = painted.canvas.At(cell.left, cell.top + 8);
                       inner = painted.canvas.At(cell.left + 1, cell.top + 8);
                       inside = painted.canvas.At(cell.left + 8, cell.top + 8);
                       const Rect other = PaletteCellRect(37);
                       otherCellEdge = painted.canvas.At(other.left, other.top + 8);
                       // The previous swatch must still show the colour the dialog was opened
                       // with, although the current one has changed.
                       previousSwatch = painted.canvas.At(280, 50);
                       // The triangle's tip at the bar's right edge, at the top for hue 0.
                       marker = painted.canvas.At(pick::kHueBar.right + 3, pick::kHueBar.top - 3);
                       ClickControl(d, IDOK);
                       return true;
                   }});
    EXPECT_EQ(dialog.RunModal(owner), IDOK) << "step " << script.reached();
    EXPECT_GT(hueBefore, 100);
    EXPECT_EQ(hueAfter, 0);
    EXPECT_EQ(red, u"204");
    EXPECT_EQ(outer, RGB(0, 0, 0));
    EXPECT_EQ(inner, RGB(255, 255, 255));
    EXPECT_EQ(inside, Hex(0xCC0000));
    EXPECT_EQ(otherCellEdge, Hex(0xC0504D)) << "other cells are not framed";
    EXPECT_EQ(previousSwatch, Hex(0x548DD4));
    EXPECT_EQ(marker, RGB(0, 0, 0));
    EXPECT_EQ(dialog.current(), Hex(0xCC0000));
}

TEST_F(ColorPick, DoubleClickingTheFieldsCornerClosesWithTheFullColourOfTheHue) {
    CDlgColorPick dialog;
    dialog.SetColour(RGB(0, 128, 0));  // a dark green: hue 120
    HWND d = nullptr;
    bool stayedAfterBar = false;
    Script script({Opened(dialog, d),
                   [&] {
                       // A double click on the hue bar does no more than its clicks.
                       test::DoubleClickAt(d, pick::kHueBar.left + 4, pick::kHueBar.top + 85);
                       return true;
                   },
                   [&] {
                       // Waits while the bar's drag is still on, so that the clicks in the field
                       // start from a released button.
                       if (dialog.model().dragMode() != CXColorPickModel::kDragNone) return false;
                       stayedAfterBar = IsWindowVisible(d) != 0;
                       // Right and bottom are exclusive, so this is the last pixel inside the
                       // field. Brightness grows to the right and saturation downwards, so at hue
                       // 120 this corner is RGB(0, 255, 0).
                       test::DoubleClickAt(d, pick::kField.right - 1, pick::kField.bottom - 1);
                       return true;
                   }});
    EXPECT_EQ(dialog.RunModal(owner), IDOK) << "step " << script.reached();
    EXPECT_TRUE(stayedAfterBar);
    EXPECT_EQ(dialog.current(), RGB(0, 255, 0));
}

// The button is pressed in one step and released in a later one, which lets the dialog's loop
// handle the moves in between as a real drag.
TEST_F(ColorPick, DraggingInTheFieldIsClampedAndAGreyShowsTheReds) {
    CDlgColorPick dialog;
    dialog.SetColour(Hex(0x0000FF));
    HWND d = nullptr;
    PickPositions dragged;
    COLORREF draggedColour = 0, fieldCorner = 0;
    int hue = -1;
    Script script({Opened(dialog, d),
                   [&] {
                       POINT p{pick::kField.left + 100, pick::kField.top + 50};
                       // SetCursorPos takes screen coordinates, so each client point is converted
                       // first.
                       ClientToScreen(d, &p);
                       SetCursorPos(p.x, p.y);
                       test::MouseButton(MOUSEEVENTF_LEFTDOWN);
                       return true;
                   },
                   [&] {
                       // The pointer may leave the field only after the press inside it has
                       // started a field drag.
                       if (dialog.model().dragMode() != CXColorPickModel::kDragField) return false;
                       POINT p{pick::kField.left - 30, pick::kField.bottom + 40};  // left of and below it
                       ClientToScreen(d, &p);
                       SetCursorPos(p.x, p.y);
                       return true;
                   },
                   [&] {
                       // Saturation 255 is the field's bottom edge, so it shows that the move to
                       // 40 pixels below the field has been taken and clamped.
                       if (dialog.model().positions().saturation != 255) return false;
                       // Read while the button is still down: the colour follows the pointer
                       // during the drag and does not wait for the release.
                       dragged = dialog.model().positions();
                       draggedColour = dialog.current();
                       test::MouseButton(MOUSEEVENTF_LEFTUP);
                       return true;
                   },
                   [&] {
                       if (dialog.model().dragMode() != CXColorPickModel::kDragNone) return false;
                       for (int id : {IDC_CP_RED, IDC_CP_GREEN, IDC_CP_BLUE})
                           TypeInto(GetDlgItem(d, id), u"128");
                       return true;
                   },
                   [&] {
                       // True only when all three edits have been taken, since the drag left the
                       // colour black.
                       if (dialog.current() != RGB(128, 128, 128)) return false;
                       hue = dialog.model().positions().hue;
                       Painted painted(dialog);
                       // A grey has no hue of its own. The model falls back to hue 0, so the
                       // full-colour corner of the field is pure red.
                       fieldCorner = painted.canvas.At(pick::kField.right - 1, pick::kField.bottom - 1);
                       ClickControl(d, IDOK);
                       return true;
                   }});
    EXPECT_EQ(dialog.RunModal(owner), IDOK) << "step " << script.reached();
    // Blue is 240 degrees, and 240 * 255 / 360 = 170. Clamping to the left edge gives 0 and so
    // black, yet hue and saturation keep their places.
    EXPECT_EQ(dragged, (PickPositions{170, 255, 0}));
    EXPECT_EQ(draggedColour, RGB(0, 0, 0));
    EXPECT_EQ(hue, 0);
    EXPECT_EQ(fieldCorner, RGB(255, 0, 0));
}

TEST_F(ColorPick, TheSwatchKeepsItsColourAfterCancelAndTakesTheChoiceAfterOk) {
    CDlgEditPage page;
    page.colour = Hex(0x94BBF7);
    HWND d = nullptr, picker = nullptr;
    Colour offered = 0, afterCancel = 0;
    // Builds the steps of one visit to the picker: open it, wait for it, click a cell, press the
    // button once the colour has arrived, then wait until the page is active again. The cell and
    // the button are copied into the steps because these parameters are gone when the steps run.
    auto pickCell = [&](int cell, int button) {
        return std::vector<Script::Step>{
            [&] {
                ClickAt(page.swatch().hwnd(), 60, 10);  // its "..." button
                return true;
            },
            [&] {
                picker = test::FindThreadWindow(L"Select color");
                return picker && IsWindowEnabled(picker);
            },
            [&, cell] {
                // The cast relies on the window with this title being the colour dialog, since
                // FromHandle is used here without a type check.
                auto* dialog = static_cast<CDlgColorPick*>(Window::FromHandle(picker));
                // Written on both visits, so the final check sees the second one: the picker is
                // offered 0x94BBF7 again after the first visit was cancelled.
                offered = dialog->previous();
                const POINT p = CellCentre(cell);
                ClickAt(picker, p.x, p.y);
                return true;
            },
            [&, cell, button] {
                auto* dialog = static_cast<CDlgColorPick*>(Window::FromHandle(picker));
                if (dialog->current() != kPickPalette[cell]) return false;
                ClickControl(picker, button);
                return true;
            },
            [&] { return !test::FindThreadWindow(L"Select color") && GetActiveWindow() == d; },
        };
    };
    std::vector<Script::Step> steps{Opened(page, d)};
    for (auto& s : pickCell(0, IDCANCEL)) steps.push_back(s);
    steps.push_back([&] {
        // Read between the two visits, before the second choice replaces the colour.
        afterCancel = page.swatch().colour();
        return true;
    });
    // Cell 71 is black, which is the value the page's colour must have after OK.
    for (auto& s : pickCell(71, IDOK)) steps.push_back(s);
    steps.push_back([&] {
        TypeInto(GetDlgItem(d, IDC_ED_NAME), u"Main");
        return true;
    });
    steps.push_back([&] {
        if (TextOf(GetDlgItem(d, IDC_ED_NAME)) != u"Main") return false;
        ClickControl(d, IDOK);
        return true;
    });
    Script script(steps);
    EXPECT_EQ(page.RunModal(owner), IDOK) << "step " << script.reached();
    EXPECT_EQ(offered, Hex(0x94BBF7));
    EXPECT_EQ(afterCancel, Hex(0x94BBF7));
    EXPECT_EQ(page.colour, Hex(0x000000));
}

TEST(ColorPickCtl, PaintsAFramedSwatchOfItsColour) {
    CXColorPickCtl swatch;
    EXPECT_EQ(swatch.colour(), RGB(223, 231, 249));
    swatch.SetColour(RGB(10, 20, 30));
    // Larger than the swatch, which covers 40 by 22 pixels: its frame's opposite corners are (0,
    // 0) and (39, 21).
    test::Canvas canvas(60, 30, RGB(1, 2, 3));
    swatch.Paint(canvas.dc());
    EXPECT_EQ(canvas.At(0, 0), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(canvas.At(39, 21), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(canvas.At(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(canvas.At(38, 20), RGB(10, 20, 30));
    // The rectangle's right and bottom are exclusive, so it spans 38 by 20 pixels, and the count
    // proves that the whole inside is filled.
    EXPECT_EQ(canvas.Count(RECT{1, 1, 39, 21}, RGB(10, 20, 30)), 38 * 20);
}

}  // namespace
}  // namespace lc
