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

class CXPageCtrl;

// What a page asks of the collection that holds it.
class CXPageOwner {
public:
    virtual ~CXPageOwner() = default;
    virtual bool editMode() const = 0;
    // The grid panels snap to; -1: none.
    virtual int grid() const = 0;
    virtual Text GetPageName(const CXPageCtrl* page) const = 0;
    virtual int IndexOfPage(const CXPageCtrl* page) const = 0;
    virtual void EditPage(int index) = 0;
    // A page hands each new panel here for the drag notifications.
    virtual void AttachPanel(CXGroupWnd& panel) = 0;
    // The keyboard focus to the collection, off every panel.
    virtual void FocusPages() = 0;
    // A panel was added to the page or deleted from it: the scroll bars follow while it is shown.
    virtual void OnPanelsChanged(const CXPageCtrl* page) = 0;
};

class CXPageCtrl : public Window, public CXPanelOwner {
public:
    static constexpr int kFirstPanelId = 1001;
    static constexpr int kNewPanelWidth = 300, kNewPanelHeight = 200;
    static constexpr int kPanelShade = -32;   // a panel without a colour of its own
    static constexpr int kDialogShade = -40;  // the colour the add-window dialog offers

    CXPageCtrl() = default;
    ~CXPageCtrl() override;

    // A hidden child of the collection (or of any window, for tests without one).
    bool Create(HWND parent, const RECT& rect, int id, CXPageOwner* owner);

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
    // CXPanelOwner; the rectangle is in this page's client coordinates.
    HWND PanelParent() const override { return hwnd(); }
    RECT PanelRect(const CXGroupWnd* panel) const override;
    void RequestPanelDelete(CXGroupWnd* panel, bool ask) override;
    // Moves every panel by (dx, dy) without notifying anyone.
    void MovePanels(int dx, int dy);

    Colour colour() const { return colour_; }
    void SetColour(Colour colour);
    CXPageOwner* owner() const { return owner_; }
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
    CXPageOwner* owner_ = nullptr;
};

}  // namespace lc
