/*
 * Runs the toolbar from one table of commands: a row's place is also the place of its button in
 * buttons_, and its id is also the button's id in the dialog. A click goes through OnButton() to
 * the row's function, which calls the main window's actions or the bar itself, and
 * RefreshButtons() then reads the state back into pictures, names and toggles. OnInitDialog()
 * attaches the buttons before Layout() moves them and records their regions, from which the
 * tooltips are found. Until actions_ is set, clicks do nothing.
 */
#include "workspace/toolbar_dlg.h"

#include "resources/workspace_ids.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "uikit/look.h"

namespace lc {
namespace {

constexpr int kTipRight = 4;  // the tip sits below the button, a little to the right
constexpr int kTipDown = 30;
constexpr int kTipRaise = 5;

// The tip tells what a press will do, not the present state: "Disable" shows while edit mode is
// on.
constexpr const char16_t* kEditModeOffTip = u"Disable Edit Mode";
constexpr const char16_t* kEditModeOnTip = u"Enable Edit Mode";

// These three fill the "enabled" and "checked" columns of the table below. The grid button uses
// two of them: it can be pressed only in edit mode and shows as pressed while snapping is on.
bool EditModeOn(const CXToolbarTarget& t) {
    return t.actions.IsEditMode();
}

bool FindShown(const CXToolbarTarget& t) {
    return t.actions.IsFindVisible();
}

bool GridOn(const CXToolbarTarget& t) {
    return t.actions.IsGridSnapping();
}

// The edit mode button's tip follows the mode; its image, the Find and the grid button's too.
// clang-format off
const CXCommand<CXToolbarTarget> kToolbarCommands[] = {
//   id                text            gesture  key  image           shown    enabled     checked    run
    {kCommandFind,     "Find",         nullptr, {},  kImageFind,     nullptr, nullptr,    FindShown, [](const CXToolbarTarget& t) { t.actions.ShowFind(!t.actions.IsFindVisible()); }},
    {kCommandEditMode, "",             nullptr, {},  kImageLocked,   nullptr, nullptr,    nullptr,   [](const CXToolbarTarget& t) { t.actions.SetEditMode(!t.actions.IsEditMode()); }},
    {kCommandGrid,     "Snap to grid", nullptr, {},  kImageGridOff,  nullptr, EditModeOn, GridOn,    [](const CXToolbarTarget& t) { t.actions.SetGridSnapping(!t.actions.IsGridSnapping()); }},
    {kCommandHelp,     "Help",         nullptr, {},  kImageHelp,     nullptr, nullptr,    nullptr,   [](const CXToolbarTarget& t) { t.actions.ShowHelp(); }},
    {kCommandAbout,    "About",        nullptr, {},  kImageAbout,    nullptr, nullptr,    nullptr,   [](const CXToolbarTarget& t) { Kit().toolTip().Hide(); t.actions.ShowAbout(); }},
    {kCommandSettings, "Settings",     nullptr, {},  kImageSettings, nullptr, nullptr,    nullptr,   [](const CXToolbarTarget& t) { t.bar.ShowSettingsOnce(); }},
};
// clang-format on
static_assert(std::size(kToolbarCommands) == CDlgToolbar::kButtonCount);

// The result serves for kToolbarCommands and buttons_ alike, as both have the same order. -1 means
// that the id is not one of the toolbar's buttons.
int IndexOf(int id) {
    for (int i = 0; i < CDlgToolbar::kButtonCount; ++i) {
        if (kToolbarCommands[i].id == id) return i;
    }
    return -1;
}

}  // namespace

CXCommandTable<CXToolbarTarget> ToolbarCommands() {
    return kToolbarCommands;
}

CDlgToolbar::CDlgToolbar() : CXDialogBase(IDD_TOOLBAR) {}

bool CDlgToolbar::Create(HWND parent) {
    return Dialog::Create(parent);
}

CXButton& CDlgToolbar::button(int id) {
    const int i = IndexOf(id);
    // An unknown id gives the first button, so that there is something to return a reference to.
    return buttons_[i < 0 ? 0 : i];
}

bool CDlgToolbar::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    findBox_.AttachItem(hwnd(), IDC_TB_FIND_BOX);
    for (int i = 0; i < kButtonCount; ++i) {
        // The command's id must match a control in the dialog's template; this is what ties a row
        // to its button.
        buttons_[i].AttachItem(hwnd(), kToolbarCommands[i].id);
        buttons_[i].SetTakesFocus(false);
        buttons_[i].SetLook(&ButtonImages(), kToolbarCommands[i].image, DefaultButtonSkin());
    }
    // Comes after the loop because it moves the attached buttons by their window handles.
    Layout();
    tipRequest_.window = hwnd();
    tipRequest_.callback = [this](CXTipRequest& request) { OnTip(request); };
    RefreshButtons();
    // False tells the dialog manager not to set the focus itself, so opening the toolbar does not
    // pull the keyboard to it.
    return false;
}

void CDlgToolbar::Layout() {
    const RECT box = ChildRect(hwnd(), IDC_TB_FIND_BOX);
    RECT r = ChildRect(hwnd(), IDC_TB_FIND);
    const int w = Width(r);
    // All buttons take their size from the Find button. If the find box ends at 200 and a button
    // is 30 wide, Find starts at 200 + kFindGap and the edit mode button at 230 + kFindGap +
    // kEditModeGap; the others follow at the width plus kButtonGap. A second call gives the same
    // places, as the start is counted from the find box.
    OffsetRect(&r, box.right + kFindGap - r.left, 0);
    findRect_ = r;
    regions_.clear();
    for (int i = 0; i < kButtonCount; ++i) {
        if (i == 1) OffsetRect(&r, w + kEditModeGap, 0);
        if (i > 1) OffsetRect(&r, w + kButtonGap, 0);
        MoveWindow(buttons_[i].hwnd(), r.left, r.top, w, Height(r), TRUE);
    }
    buttonsEnd_ = r.left + w + kButtonGap;
    // The rectangles are read back only after all the moves. The edit mode row has an empty text,
    // which tells TipTextAt() to choose the tip by the mode.
    for (const CXCommand<CXToolbarTarget>& row : kToolbarCommands)
        regions_.push_back(Region{ChildRect(hwnd(), row.id), Widen(row.text)});
}

void CDlgToolbar::RefreshButtons() {
    if (!hwnd()) return;
    // Without actions_ all three count as off, so the buttons show their plain pictures.
    const bool edit = actions_ && actions_->IsEditMode();
    const bool grid = actions_ && actions_->IsGridSnapping();
    const bool find = actions_ && actions_->IsFindVisible();
    button(IDC_TB_FIND).SetLook(&ButtonImages(), find ? kImageFindShown : kImageFind, DefaultButtonSkin());
    button(IDC_TB_EDIT_MODE)
        .SetLook(&ButtonImages(), edit ? kImageUnlocked : kImageLocked, DefaultButtonSkin());
    button(IDC_TB_GRID).SetLook(&ButtonImages(), grid ? kImageGridOn : kImageGridOff, DefaultButtonSkin());
    // Readers hear each button by its tooltip text, the switches pressed while on.
    for (int i = 0; i < kButtonCount; ++i) {
        const CXCommand<CXToolbarTarget>& row = kToolbarCommands[i];
        buttons_[i].SetAccessibleName(Widen(row.text));
        // Names are set even without actions, but the enabled and checked tests need a target to
        // ask.
        if (!actions_) continue;
        const CXToolbarTarget target{*this, *actions_};
        buttons_[i].Enable(IsEnabled(row, target));
        buttons_[i].SetToggled(IsChecked(row, target));
    }
    if (!actions_) button(IDC_TB_GRID).Enable(false);
    // Must follow the loop, which has just given this button the empty name from its row.
    button(IDC_TB_EDIT_MODE).SetAccessibleName(edit ? kEditModeOffTip : kEditModeOnTip);
}

void CDlgToolbar::SetFindBoxText(const Text& text) {
    // The edit reports only what the user types, so this comes back to no one.
    if (findBox_.GetText() != text) findBox_.SetText(text);
}

void CDlgToolbar::FocusFindBox() {
    if (!findBox_.hwnd()) return;
    SetFocus(findBox_.hwnd());
    // 0 to -1 selects the whole text, so that typing replaces the last search.
    findBox_.Send(EM_SETSEL, 0, -1);
}

void CDlgToolbar::OnButton(int id) {
    if (!actions_ || !RunCommand(ToolbarCommands(), id, CXToolbarTarget{*this, *actions_})) return;
    // The command may have changed a mode, and the grid button depends on edit mode, so all
    // buttons are brought up to date and not just the pressed one.
    RefreshButtons();
}

void CDlgToolbar::ShowSettingsOnce() {
    Kit().toolTip().Hide();
    if (settingsBusy_ || !actions_) return;
    // If the settings run a message loop of their own, a second press can arrive before
    // ShowSettings() returns. The flag makes that press do nothing but hide the tip.
    settingsBusy_ = true;
    actions_->ShowSettings();
    settingsBusy_ = false;
}

// The pointer leads into regions_ and is good only until the next Layout(), which clears the list.
// Null means that the point is on no button.
const CDlgToolbar::Region* CDlgToolbar::RegionAt(POINT client) const {
    for (const Region& region : regions_) {
        if (PtInRect(&region.rect, client)) return &region;
    }
    return nullptr;
}

Text CDlgToolbar::TipTextAt(POINT client) {
    const Region* region = RegionAt(client);
    if (!region) return Text();
    if (!region->text.empty()) return region->text;
    const bool edit = actions_ && actions_->IsEditMode();
    return edit ? kEditModeOffTip : kEditModeOnTip;
}

void CDlgToolbar::OnTip(CXTipRequest& request) {
    ShowStatusText(Text());
    const Region* region = RegionAt(request.point);
    // Between the buttons the request is left as it came, without a text.
    if (!region) return;
    request.text = TipTextAt(request.point);
    RECT r = region->rect;
    MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    OffsetRect(&r, kTipRight, kTipDown);
    r.bottom -= kTipRaise;
    // The tip gets a rectangle without size at the middle of the moved one. A button at (100, 10,
    // 130, 40) on screen is shifted to (104, 40, 134, 70), its bottom is raised to 65, and the
    // point is (119, 52).
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    request.rect = RECT{x, y, x, y};
}

bool CDlgToolbar::PreTranslateMessage(MSG& msg) {
    // First, so that the tooltip also sees the messages that the branches below use up.
    Kit().toolTip().Relay(&tipRequest_, msg);
    // Tab and Shift+Tab go along the find box and the buttons while the keyboard is here, and past
    // either end on to the panels as everywhere in the main window; Enter or Space presses a button.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        (msg.hwnd == hwnd() || IsChild(hwnd(), msg.hwnd)))
        return StepFocus(GetKeyState(VK_SHIFT) >= 0);
    // Enter in the find box starts the search here, before the dialog's own handling of the key.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == findBox_.hwnd() && actions_) {
        actions_->FindBoxEnter(findBox_.GetText());
        return true;
    }
    return CXDialogBase::PreTranslateMessage(msg);
}

bool CDlgToolbar::StepFocus(bool forward) {
    // The find box, then the buttons in their order on screen; the disabled ones are passed by.
    std::vector<HWND> stops{findBox_.hwnd()};
    for (CXButton& b : buttons_) {
        if (IsWindowEnabled(b.hwnd())) stops.push_back(b.hwnd());
    }
    const HWND focus = GetFocus();
    // If the focus is on none of the stops, it counts as being on the find box: Tab goes to the
    // first enabled button and Shift+Tab leaves the toolbar.
    size_t at = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        if (stops[i] == focus) at = i;
    }
    // False at either end leaves the key to the caller. With all six buttons enabled there are
    // seven stops, so forward from stop 6 and back from stop 0 both end here.
    if (forward ? at + 1 == stops.size() : at == 0) return false;
    SetFocus(stops[forward ? at + 1 : at - 1]);
    return true;
}

void CDlgToolbar::Paint(HDC dc) {
    const RECT client = ClientRect();
    RECT fill = client;
    // The lowest row of pixels is left out of the fill and drawn as the line that closes the bar
    // off.
    fill.bottom -= 1;
    FillSolid(dc, fill, CColor::kDialogBackground);
    FillSolid(dc, RECT{client.left, client.bottom - 1, client.right, client.bottom}, CColor::kFrame);
}

LRESULT CDlgToolbar::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND: Paint(reinterpret_cast<HDC>(wp)); return 1;
        case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wp)); return 0;
        case WM_COMMAND:
            if (LOWORD(wp) == IDC_TB_FIND_BOX) {
                if (HIWORD(wp) == EN_CHANGE && actions_) {
                    actions_->SetFindText(findBox_.GetText());
                    // A new search text can change whether Find is shown, and with it the Find
                    // button's picture.
                    RefreshButtons();
                }
                return 0;
            }
            // Only clicks are taken; other notifications from the buttons go on to the base class.
            if (IndexOf(LOWORD(wp)) >= 0 && HIWORD(wp) == BN_CLICKED) {
                OnButton(LOWORD(wp));
                return 0;
            }
            break;
    }
    return CXDialogBase::OnMessage(msg, wp, lp);
}

}  // namespace lc
