// The toolbar: where its buttons go, their images and states, what each click asks for, the find
// box, the tooltips and the painting.
#include <gtest/gtest.h>

#include "resources/workspace_ids.h"
#include "tests/win/workspace_fixture.h"
#include "uikit/kit.h"
#include "workspace/toolbar_dlg.h"

namespace lc {
namespace {

// Drives a real toolbar window against a fake that stands in for the rest of the program.
// ToolbarFixture wires the two together. Clicks go in as WM_COMMAND messages, the toolbar calls
// the fake, and each test then reads the fake's flags and counters or compares the painted buttons
// with reference buttons. The fake's state is both input and output: the toolbar asks it which
// mode is on and changes it through the setters, so a click can alter what the next paint shows.
struct FakeActions : CXToolbarActions {
    bool edit = true, grid = true, find = false;
    int help = 0, about = 0, settings = 0;
    Text findText;
    // Runs inside ShowSettings, so a test can act while the settings dialog counts as open. Empty
    // by default, and then skipped.
    std::function<void()> duringSettings;
    bool IsEditMode() override { return edit; }
    bool IsGridSnapping() override { return grid; }
    void SetEditMode(bool on) override { edit = on; }
    void SetGridSnapping(bool on) override { grid = on; }
    bool IsFindVisible() override { return find; }
    void ShowFind(bool on) override { find = on; }
    void SetFindText(const Text& text) override {
        findText = text;
        find = true;  // the find dialog shows when the box is typed in
    }
    void ShowHelp() override { ++help; }
    void ShowAbout() override { ++about; }
    void ShowSettings() override {
        ++settings;
        if (duringSettings) duringSettings();
    }
};

struct ToolbarFixture {
    // Declared before the toolbar, so it is destroyed after it: the toolbar is handed this
    // object's address.
    FakeActions actions;
    CDlgToolbar toolbar;
    ToolbarFixture() {
        toolbar.Create(test::TopWindow().hwnd());
        toolbar.SetActions(&actions);
        // Comes after SetActions, so the refresh can draw on the fake's starting state.
        toolbar.RefreshButtons();
        ShowWindow(toolbar.hwnd(), SW_SHOWNA);
    }
    RECT Rect(int id) {
        RECT r = test::ScreenRect(GetDlgItem(toolbar.hwnd(), id));
        // A null source window means screen coordinates; the count of 2 converts both corners of
        // the rectangle in one call.
        MapWindowPoints(nullptr, toolbar.hwnd(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // SendMessageW returns only once the toolbar has handled the command, so the fake can be
    // checked on the next line without pumping messages.
    void Click(int id) { SendMessageW(toolbar.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Whether the button draws exactly as a button with this image and state would.
    bool Shows(int id, int image, bool enabled = true) {
        CXButton& button = toolbar.button(id);
        const RECT r = Rect(id);
        CXButton reference;
        reference.Create(toolbar.hwnd(), RECT{0, 60, Width(r), 60 + Height(r)}, 9999);
        reference.SetLook(&ButtonImages(), image, DefaultButtonSkin());
        reference.Enable(enabled);
        // Both canvases start in the same odd colour. A pixel neither button paints compares
        // equal, while one that only a single button paints shows up as a difference.
        test::Canvas a(Width(r), Height(r), RGB(1, 2, 3)), b(Width(r), Height(r), RGB(1, 2, 3));
        button.Paint(a.dc());
        reference.Paint(b.dc());
        for (int y = 0; y < Height(r); ++y) {
            for (int x = 0; x < Width(r); ++x) {
                if (a.At(x, y) != b.At(x, y)) return false;
            }
        }
        // Matching pixels alone would not prove that the window really accepts or refuses input,
        // so its enabled state is checked too.
        return IsWindowEnabled(button.hwnd()) == (enabled ? TRUE : FALSE);
    }
};

TEST(Toolbar, ButtonsFollowTheFindBoxAtFixedGaps) {
    ToolbarFixture f;
    const RECT box = f.Rect(IDC_TB_FIND_BOX), find = f.Rect(IDC_TB_FIND);
    const int w = Width(find);
    EXPECT_EQ(find.left, box.right + 3);
    const int order[] = {IDC_TB_EDIT_MODE, IDC_TB_GRID, IDC_TB_HELP, IDC_TB_ABOUT, IDC_TB_SETTINGS};
    // The gap after the find button is 9, the later ones 3. With find.left 100 and w 20 the
    // buttons start at 129, 152, 175, 198 and 221.
    int left = find.left + w + 9;
    for (int id : order) {
        const RECT r = f.Rect(id);
        EXPECT_EQ(r.left, left) << id;
        EXPECT_EQ(r.top, find.top) << id;
        EXPECT_EQ(Width(r), w) << id;
        left += w + 3;
    }
    // The end includes the gap after the last button: 244 in that example, not 241.
    EXPECT_EQ(f.toolbar.ButtonsEnd(), left);
    EXPECT_EQ(f.toolbar.FindButtonHeight(), Height(find));
}

TEST(Toolbar, ImagesAndStatesFollowEditModeSnappingAndTheFindDialog) {
    ToolbarFixture f;
    EXPECT_TRUE(f.Shows(IDC_TB_FIND, kImageFind));
    EXPECT_TRUE(f.Shows(IDC_TB_EDIT_MODE, kImageUnlocked));
    EXPECT_TRUE(f.Shows(IDC_TB_GRID, kImageGridOn));
    EXPECT_TRUE(f.Shows(IDC_TB_HELP, kImageHelp));
    EXPECT_TRUE(f.Shows(IDC_TB_ABOUT, kImageAbout));
    EXPECT_TRUE(f.Shows(IDC_TB_SETTINGS, kImageSettings));
    EXPECT_FALSE(f.Shows(IDC_TB_GRID, kImageGridOff)) << "the comparison can fail";
    f.Click(IDC_TB_EDIT_MODE);
    EXPECT_FALSE(f.actions.edit);
    EXPECT_TRUE(f.Shows(IDC_TB_EDIT_MODE, kImageLocked));
    EXPECT_TRUE(f.Shows(IDC_TB_GRID, kImageGridOn, false)) << "snapping is off limits without edit mode";
    // Edit mode goes back on first, because the grid button is disabled without it.
    f.Click(IDC_TB_EDIT_MODE);
    f.Click(IDC_TB_GRID);
    EXPECT_FALSE(f.actions.grid);
    EXPECT_TRUE(f.Shows(IDC_TB_GRID, kImageGridOff));
    f.Click(IDC_TB_FIND);
    EXPECT_TRUE(f.actions.find);
    EXPECT_TRUE(f.Shows(IDC_TB_FIND, kImageFindShown));
    f.Click(IDC_TB_FIND);
    EXPECT_FALSE(f.actions.find);
    EXPECT_TRUE(f.Shows(IDC_TB_FIND, kImageFind));
}

TEST(Toolbar, TypingInTheFindBoxHandsTheTextOnAndShowsTheDialog) {
    ToolbarFixture f;
    for (const wchar_t* c = L"fox"; *c; ++c) SendMessageW(f.toolbar.findBox().hwnd(), WM_CHAR, *c, 0);
    test::Pump();
    EXPECT_EQ(f.actions.findText, u"fox");
    EXPECT_TRUE(f.Shows(IDC_TB_FIND, kImageFindShown));
    // A text put in from outside is not handed back.
    f.actions.findText.clear();
    f.toolbar.SetFindBoxText(u"mirrored");
    // Gives a late notification the chance to arrive, so the empty findText below means that none
    // was sent.
    test::Pump();
    EXPECT_EQ(f.toolbar.findBox().GetText(), u"mirrored");
    EXPECT_EQ(f.actions.findText, u"");
}

TEST(Toolbar, HelpAboutAndSettingsAndASecondSettingsRequestWhileOpen) {
    ToolbarFixture f;
    f.Click(IDC_TB_HELP);
    f.Click(IDC_TB_ABOUT);
    // The nested click arrives while ShowSettings is still running. If the toolbar passed it on,
    // the fake would call itself again without end.
    f.actions.duringSettings = [&f] { f.Click(IDC_TB_SETTINGS); };
    f.Click(IDC_TB_SETTINGS);
    EXPECT_EQ(f.actions.help, 1);
    EXPECT_EQ(f.actions.about, 1);
    EXPECT_EQ(f.actions.settings, 1) << "ignored while the dialog runs";
    f.actions.duringSettings = nullptr;
    // Shows that the block on further requests is lifted once the dialog has returned.
    f.Click(IDC_TB_SETTINGS);
    EXPECT_EQ(f.actions.settings, 2);
}

TEST(Toolbar, TooltipTextsAndWhereTheTipGoes) {
    ToolbarFixture f;
    auto centre = [&](int id) {
        const RECT r = f.Rect(id);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    EXPECT_EQ(f.toolbar.TipTextAt(centre(IDC_TB_FIND)), u"Find");
    EXPECT_EQ(f.toolbar.TipTextAt(centre(IDC_TB_GRID)), u"Snap to grid");
    EXPECT_EQ(f.toolbar.TipTextAt(centre(IDC_TB_SETTINGS)), u"Settings");
    // The tip names what a click would do, not the current state, so it changes after the click
    // below.
    EXPECT_EQ(f.toolbar.TipTextAt(centre(IDC_TB_EDIT_MODE)), u"Disable Edit Mode");
    f.Click(IDC_TB_EDIT_MODE);
    EXPECT_EQ(f.toolbar.TipTextAt(centre(IDC_TB_EDIT_MODE)), u"Enable Edit Mode");
    EXPECT_EQ(f.toolbar.TipTextAt(centre(IDC_TB_FIND_BOX)), u"");
    // The tip: the button moved 4 right and 30 down, its bottom raised by 5, at that centre.
    CXTipRequest request = f.toolbar.tipRequest();
    request.point = centre(IDC_TB_HELP);
    // A leftover text is planted first; otherwise an empty status at the end would prove nothing.
    test::StatusText() = u"stale";
    Kit().SetStatusSink([](const Text& text) { test::StatusText() = text; });
    request.callback(request);
    EXPECT_EQ(request.text, u"Help");
    RECT r = f.Rect(IDC_TB_HELP);
    MapWindowPoints(f.toolbar.hwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    // With left 100 and right 120 the expected value is (104 + 124) / 2 = 114, in screen
    // coordinates.
    EXPECT_EQ(request.rect.left, (r.left + 4 + r.right + 4) / 2);
    EXPECT_EQ(request.rect.top, (r.top + 30 + r.bottom + 25) / 2);
    EXPECT_EQ(test::StatusText(), u"") << "the tip clears the status text";
}

TEST(Toolbar, PaintsTheBackgroundWithALineAlongTheBottom) {
    ToolbarFixture f;
    const RECT c = f.toolbar.ClientRect();
    test::Canvas canvas(c.right, c.bottom, RGB(1, 2, 3));
    SendMessageW(f.toolbar.hwnd(), WM_ERASEBKGND, WPARAM(canvas.dc()), 0);
    // The two counts together cover the whole client area, so a single pixel of another colour in
    // either part fails the test.
    EXPECT_EQ(canvas.Count(RECT{0, c.bottom - 1, c.right, c.bottom}, CColor::kFrame), c.right);
    EXPECT_EQ(canvas.Count(RECT{0, 0, c.right, c.bottom - 1}, CColor::kDialogBackground),
              c.right * (c.bottom - 1));
}

}  // namespace
}  // namespace lc
