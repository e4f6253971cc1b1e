// The dialog base: background painting and the colours of its controls, probed in memory devices.
#include <gtest/gtest.h>

#include "resources/resource.h"
#include "tests/win/support/win_test.h"
#include "uikit/dialog_base.h"

namespace lc {
namespace {

// Fills every canvas before painting. None of the expected colours equals it, so finding it
// afterwards means that nothing was drawn there.
constexpr COLORREF kBack = RGB(1, 2, 3);
constexpr COLORREF kOwnBackground = RGB(0xd1, 0xe2, 0xf0);

class TestDialog : public CXDialogBase {
public:
    TestDialog() : CXDialogBase(IDD_HOST) {}
    // The control is 120 by 24 pixels, the size of the canvases it is printed into. The controls
    // may overlap in the dialog, as each is printed by itself.
    HWND Add(const wchar_t* cls, const wchar_t* text, DWORD style, int x = 0) {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, 0, 120, 24, hwnd(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
};

// What the dialog answers a control's colour request with.
struct ColourAnswer {
    int bkMode;
    // The brush is kept as its colour, or as CLR_INVALID when the dialog returned none.
    COLORREF bk, text, brush;
};
// Plays the part of a control asking its parent for colours. The device starts out opaque with
// both colours set to kBack, so a value the handler does not set is returned unchanged and can be
// recognised.
ColourAnswer Ask(const TestDialog& dialog, UINT msg, HWND control) {
    test::Canvas canvas(1, 1, kBack);
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), kBack);
    SetTextColor(canvas.dc(), kBack);
    const auto brush = reinterpret_cast<HBRUSH>(dialog.Send(msg, WPARAM(canvas.dc()), LPARAM(control)));
    LOGBRUSH lb{};
    if (brush) GetObjectW(brush, sizeof(lb), &lb);
    return {GetBkMode(canvas.dc()), GetBkColor(canvas.dc()), GetTextColor(canvas.dc()),
            brush ? lb.lbColor : CLR_INVALID};
}

// Paints a control into a memory device the way it paints itself on screen.
void Print(HWND control, test::Canvas& canvas) {
    SendMessageW(control, WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT | PRF_ERASEBKGND);
}

int CountDarkerThan(const test::Canvas& canvas, const RECT& area, int level) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = canvas.At(x, y);
            // All three channels must be below the level, and the comparison is strict. With level
            // 0xd1, the red of kOwnBackground, a background pixel is not counted, so the two
            // counts can be added to cover the whole label without overlap.
            n += GetRValue(c) < level && GetGValue(c) < level && GetBValue(c) < level;
        }
    }
    return n;
}

TEST(DialogBase, OwnBackgroundPaintsLabelsOpaqueInItWithBlackText) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.SetBackgroundColor(kOwnBackground);
    const HWND label = dialog.Add(L"STATIC", L"Label text", SS_LEFT);
    // The answer is checked first by itself, then through the label's real painting, which shows
    // that the control makes use of it.
    const ColourAnswer answer = Ask(dialog, WM_CTLCOLORSTATIC, label);
    EXPECT_EQ(answer.bkMode, OPAQUE);
    EXPECT_EQ(answer.bk, kOwnBackground);
    EXPECT_EQ(answer.text, RGB(0, 0, 0));
    EXPECT_EQ(answer.brush, kOwnBackground);

    test::Canvas canvas(120, 24, kBack);
    Print(label, canvas);
    EXPECT_EQ(canvas.Count(RECT{0, 0, 120, 24}, kBack), 0) << "the whole label is painted";
    // The bottom right corner is far from the left-aligned text, so it shows the plain background.
    EXPECT_EQ(canvas.At(119, 23), kOwnBackground);
    EXPECT_GT(canvas.Count(RECT{0, 0, 120, 24}, RGB(0, 0, 0)), 10) << "black text";
    // Nothing but the background and the text's own shades.
    EXPECT_EQ(canvas.Count(RECT{0, 0, 120, 24}, kOwnBackground) +
                  CountDarkerThan(canvas, RECT{0, 0, 120, 24}, 0xd1),
              120 * 24);
}

TEST(DialogBase, ReadOnlyAndDisabledEditsOnTheDefaultBackgroundShowIt) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    ASSERT_TRUE(dialog.hasDefaultBackground());
    const HWND readOnly = dialog.Add(L"EDIT", L"read only", ES_READONLY);
    const HWND disabled = dialog.Add(L"EDIT", L"disabled", WS_DISABLED);
    const HWND normal = dialog.Add(L"EDIT", L"normal", 0);
    for (HWND edit : {readOnly, disabled}) {
        test::Canvas canvas(120, 24, kBack);
        Print(edit, canvas);
        // One point lies past the short text and the other in the corner, so together they show
        // that the fill reaches across the edit.
        EXPECT_EQ(canvas.At(118, 20), CColor::kDialogBackground);
        EXPECT_EQ(canvas.At(0, 0), CColor::kDialogBackground);
        // Read-only and disabled edits ask with WM_CTLCOLORSTATIC and not WM_CTLCOLOREDIT, which
        // is how the dialog can colour them apart from ordinary ones.
        const ColourAnswer answer = Ask(dialog, WM_CTLCOLORSTATIC, edit);
        EXPECT_EQ(answer.bk, CColor::kDialogBackground);  // behind the text as well
        EXPECT_EQ(answer.brush, CColor::kDialogBackground);
    }
    // An ordinary edit keeps the platform's colours.
    test::Canvas canvas(120, 24, kBack);
    Print(normal, canvas);
    EXPECT_EQ(canvas.At(118, 20), GetSysColor(COLOR_WINDOW));
}

TEST(DialogBase, LabelsAndButtonsOnTheDefaultBackgroundAreTransparent) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const HWND label = dialog.Add(L"STATIC", L"Label", SS_LEFT);
    const HWND button = dialog.Add(L"BUTTON", L"Button", BS_PUSHBUTTON);
    // Each control is paired with the message that its kind sends; the dialog itself is asked in
    // the same way with WM_CTLCOLORDLG.
    for (const auto& [msg, control] :
         {std::pair{UINT(WM_CTLCOLORSTATIC), label}, std::pair{UINT(WM_CTLCOLORBTN), button},
          std::pair{UINT(WM_CTLCOLORDLG), dialog.hwnd()}}) {
        const ColourAnswer answer = Ask(dialog, msg, control);
        // Ask set the mode to OPAQUE, so TRANSPARENT can only come from the dialog's answer.
        EXPECT_EQ(answer.bkMode, TRANSPARENT);
        EXPECT_EQ(answer.brush, CColor::kDialogBackground);
    }
    test::Canvas canvas(120, 24, kBack);
    Print(label, canvas);
    EXPECT_EQ(canvas.At(119, 23), CColor::kDialogBackground);
}

TEST(DialogBase, EraseFillsWithTheBackgroundUnlessTurnedOff) {
    TestDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    const RECT client = dialog.ClientRect();
    // Uses a new canvas for each call, so the colour left by an earlier erase cannot pass for the
    // result of this one.
    auto erase = [&] {
        test::Canvas canvas(client.right, client.bottom, kBack);
        dialog.Send(WM_ERASEBKGND, WPARAM(canvas.dc()));
        return canvas.At(client.right / 2, client.bottom / 2);
    };
    EXPECT_EQ(erase(), CColor::kDialogBackground);
    dialog.SetBackgroundColor(kOwnBackground);
    EXPECT_EQ(erase(), kOwnBackground);
    dialog.SetNoErase(true);
    // With erasing off the canvas keeps its starting colour, even though a background colour is
    // still set.
    EXPECT_EQ(erase(), kBack);
    dialog.SetNoErase(false);
    // Setting the default colour again must bring the default background back after both switches
    // have been used.
    dialog.SetBackgroundColor(CColor::kDialogBackground);
    EXPECT_EQ(erase(), CColor::kDialogBackground);
}

}  // namespace
}  // namespace lc
