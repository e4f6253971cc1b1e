// The strip at the right end of the tab row: the find box and six image buttons (Find, edit mode,
// snap to grid, help, about, settings). It is a child dialog of the page collection; the owner
// reads where its buttons end to lay out the tab row. What the buttons do is asked of the actions
// the owner installs, so the bar itself knows nothing of the windows above it.
#pragma once

#include <vector>

#include "uikit/button.h"
#include "uikit/dialog_base.h"
#include "uikit/edit.h"
#include "uikit/tooltip.h"
#include "workspace/command_table.h"

namespace lc {

// What the toolbar reads and starts.
class CXToolbarActions {
public:
    virtual ~CXToolbarActions() = default;
    virtual bool IsEditMode() = 0;
    virtual bool IsGridSnapping() = 0;
    virtual void SetEditMode(bool on) = 0;
    virtual void SetGridSnapping(bool on) = 0;
    virtual bool IsFindVisible() { return false; }
    virtual void ShowFind(bool /*on*/) {}
    // The find box's text changed (the find dialog takes it over).
    virtual void SetFindText(const Text& /*text*/) {}
    // Enter in the find box: a keyword launch, else the find dialog.
    virtual void FindBoxEnter(const Text& /*text*/) {}
    virtual void ShowHelp() {}
    virtual void ShowAbout() {}
    virtual void ShowSettings() {}
};

class CDlgToolbar;

// What a toolbar button works on.
struct CXToolbarTarget {
    CDlgToolbar& bar;
    CXToolbarActions& actions;
};
// The buttons in their order on screen after the find box: id, tip, image, enabled, pressed, and
// what a click does.
CXCommandTable<CXToolbarTarget> ToolbarCommands();

class CDlgToolbar : public CXDialogBase {
public:
    static constexpr int kButtonCount = 6;
    static constexpr int kFindGap = 3;      // find box to Find button
    static constexpr int kEditModeGap = 9;  // Find button to the edit mode button
    static constexpr int kButtonGap = 3;    // between the others

    CDlgToolbar();

    // The toolbar as a hidden child of the page collection.
    bool Create(HWND parent);
    void SetActions(CXToolbarActions* actions) { actions_ = actions; }

    // Images and enabled states from edit mode, snapping and the find dialog's visibility.
    void RefreshButtons();
    // The x position right of the last button, and the Find button's height.
    int ButtonsEnd() const { return buttonsEnd_; }
    int FindButtonHeight() const { return Height(findRect_); }

    // Puts a text into the find box without handing it on (the find dialog mirrors its own).
    void SetFindBoxText(const Text& text);
    CXEdit& findBox() { return findBox_; }
    // The find box takes the keys, its text selected so that typing replaces it.
    void FocusFindBox();
    CXButton& button(int id);
    // The tooltip text over a point of the toolbar (empty over no button), as the tip shows it.
    Text TipTextAt(POINT client);
    const CXTipRequest& tipRequest() const { return tipRequest_; }

    // The settings dialog through the actions; a second request while it runs is ignored.
    void ShowSettingsOnce();

    bool PreTranslateMessage(MSG& msg) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct Region {
        RECT rect;
        Text text;  // empty for the edit mode button: its text follows the state
    };
    void Layout();
    void OnButton(int id);
    void OnTip(CXTipRequest& request);
    const Region* RegionAt(POINT client) const;
    // False past either end: the main window's Tab takes over.
    bool StepFocus(bool forward);
    void Paint(HDC dc);

    CXEdit findBox_;
    CXButton buttons_[kButtonCount];
    RECT findRect_{};
    int buttonsEnd_ = 0;
    std::vector<Region> regions_;
    CXTipRequest tipRequest_;
    CXToolbarActions* actions_ = nullptr;
    bool settingsBusy_ = false;
};

}  // namespace lc
