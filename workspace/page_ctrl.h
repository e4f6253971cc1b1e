// One page of the workspace: a plain coloured child window of the page collection on which the
// panels lie freely. It owns its panels, keeps its colour and the two scroll offsets last applied
// to its panels, offers the page menu and deletes a panel when the panel asks for it. Its name is
// the text of its tab, kept by the collection.
#pragma once

#include <memory>
#include <vector>

#include "model/archive.h"
#include "uikit/menu.h"
#include "workspace/group_wnd.h"

namespace lc {

class CXPageArrayCtrl;

class CXPageCtrl : public Window {
public:
    static constexpr int kFirstPanelId = 1001;
    static constexpr int kNewPanelWidth = 300, kNewPanelHeight = 200;
    static constexpr int kPanelShade = -32;   // a panel without a colour of its own
    static constexpr int kDialogShade = -40;  // the colour the add-window dialog offers

    CXPageCtrl() = default;
    ~CXPageCtrl() override;

    // A hidden child of the collection (or of any window, for tests without one).
    bool Create(HWND parent, const RECT& rect, int id, CXPageArrayCtrl* owner);

    // colour -1: the page's colour darkened by 32. rect in the page's client coordinates.
    CXGroupWnd* AddPanel(Colour colour, const Text& name, const RECT& rect);
    // From a panel record: its "pos" (x, y, width, height) and "col".
    CXGroupWnd* AddPanelFromData(const CXArchive& record, TextView name);
    // The add-window command at a point of this page.
    void AddPanelWithDialog(POINT point);
    // Destroys the panel when it is on this page.
    void RemovePanel(CXGroupWnd* panel);
    // Union of the panels' rectangles in the page's client coordinates; (0, 0, 0, 0) without panels.
    RECT GetPanelsBounds() const;
    void FocusNextPanel(bool forward);
    Text GetPageName() const;
    void ShowPageMenu(POINT point);
    // The page menu's entries; returns its title.
    Text BuildPageMenu(CXMenu& menu) const;

    int PanelCount() const { return int(panels_.size()); }
    CXGroupWnd* Panel(int index) const { return panels_[size_t(index)].get(); }
    int IndexOfPanel(const CXGroupWnd* panel) const;
    // The panel's rectangle in this page's client coordinates.
    RECT PanelRect(const CXGroupWnd* panel) const;
    // Moves every panel by (dx, dy) without notifying anyone.
    void MovePanels(int dx, int dy);

    Colour colour() const { return colour_; }
    void SetColour(Colour colour);
    CXPageArrayCtrl* owner() const { return owner_; }
    int horizontalOffset = 0;
    int verticalOffset = 0;

    // The next panel id of the whole program; the first panel gets kFirstPanelId.
    static int NextPanelId();

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OnDeleteWindow(int code, CXGroupWnd* panel);
    void UpdateScrollRange();
    bool EditMode() const;
    int Grid() const;

    std::vector<std::unique_ptr<CXGroupWnd>> panels_;
    Colour colour_ = 0xE0CBB0;
    CXPageArrayCtrl* owner_ = nullptr;
};

}  // namespace lc
