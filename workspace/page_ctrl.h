// The window of the page on screen: a plain coloured child of the page collection on which the
// windows of the page's panels lie freely. It is a view of one page of the document: it makes a
// window for each of the page's panels, follows the panels the document adds and removes, offers
// the page menu and deletes a panel when the panel asks for it. A panel whose window cannot be made
// stays in the document as it is.
#pragma once

#include <memory>
#include <vector>

#include "model/archive.h"
#include "model/workspace_commands.h"
#include "uikit/menu.h"
#include "workspace/group_wnd.h"

namespace lc {

// What a page's window asks of the collection that shows it.
class CXPageOwner {
public:
    virtual ~CXPageOwner() = default;
    virtual CXWorkspaceCommands& Commands() = 0;
    virtual bool EditModeOn() const = 0;
    virtual int Grid() const = 0;  // -1: none
    // A panel was moved or sized by a drag step, or its drag ended.
    virtual void OnPanelDragStep() = 0;
    virtual void OnPanelDragEnded() = 0;
    // A press on the page's background: the keyboard goes to the collection.
    virtual void FocusCollection() = 0;
    virtual void EditPageProperties(const CXDocPage& page) = 0;
    // Drags a panel's selected items, or the whole panel, out as data, in the platform's drag loop.
    virtual void DragOut(CXDocPanel&, bool /*whole*/) {}
    // The page whose tab lies at the screen point when it is not the page on screen, or -1.
    virtual int OtherPageTabAt(POINT) const { return -1; }
    // A panel of the page on screen let go over another page's tab: it goes (or a copy goes) there,
    // once the panel's window is out of its own handlers.
    virtual void SendPanelToPage(CXDocPanel&, int /*page*/, bool /*copy*/) {}
};

class CXPageCtrl : public Window, public CXPanelOwner, private CXDragListener, private CXAccessibleSource {
public:
    static constexpr int kFirstPanelId = 1001;
    static constexpr int kNewPanelWidth = CXWorkspaceCommands::kNewPanelWidth;
    static constexpr int kNewPanelHeight = CXWorkspaceCommands::kNewPanelHeight;
    static constexpr int kPanelShade = -32;  // a panel without a colour of its own

    CXPageCtrl() = default;
    ~CXPageCtrl() override;

    // A hidden child of the collection over `page` of the document, with the windows of its panels.
    bool Create(HWND parent, const RECT& rect, int id, CXPageOwner* owner, CXDocPage& page);

    CXDocPage& doc() const { return *page_; }

    // A new panel of the page and its window. colour -1: the page's colour darkened by 32. rect in
    // the page's client coordinates as shown.
    CXGroupWnd* AddPanel(Colour colour, const Text& name, const RECT& rect);
    // From a panel record: its "pos" (x, y, width, height) and "col".
    CXGroupWnd* AddPanelFromData(const CXArchive& record, TextView name);
    // The add-window command at a point of this page.
    void AddPanelWithDialog(POINT point);
    // Removes the panel from the document when it is on this page.
    void RemovePanel(CXGroupWnd* panel);
    // Makes the windows follow the document's panels of this page (added, removed, reordered).
    void SyncPanels();
    // Union of the panels' rectangles in the page's client coordinates; (0, 0, 0, 0) without panels.
    RECT GetPanelsBounds() const;
    void FocusNextPanel(bool forward);
    Text GetPageName() const;
    void ShowPageMenu(POINT point);
    // The page menu's entries (workspace/command_table.cpp) for a point of the page; returns its title.
    Text BuildPageMenu(CXMenu& menu, POINT point = POINT{});
    // The page's name and colour in the properties dialog.
    void EditProperties();
    bool EditMode() const;

    int PanelCount() const { return int(panels_.size()); }
    CXGroupWnd* Panel(int index) const { return panels_[size_t(index)].get(); }
    int IndexOfPanel(const CXGroupWnd* panel) const;
    // The window of a panel of the document, or none.
    CXGroupWnd* WindowOf(const CXDocPanel* panel) const;
    // The panel's rectangle in this page's client coordinates.
    RECT PanelRect(const CXGroupWnd* panel) const;
    // Moves every panel's window by (dx, dy) without notifying anyone.
    void MovePanels(int dx, int dy);
    // The document takes the panel's place, or every panel's, from its window.
    void StorePanelRect(CXGroupWnd& panel);
    void StorePanelRects();
    // The document changed the panel's place, name or colour: its window shows it.
    void ShowPanelChange(const CXDocPanel& panel);
    // Every window back where the document has its panel.
    void PlacePanels();

    Colour colour() const { return page_ ? page_->colour : 0; }
    // The colour of a panel made here without one of its own: the page's, darkened.
    Colour PlainPanelColour() const;
    // The document's colour of the page changed: repaint.
    void Refresh();
    CXPageOwner* owner() const { return owner_; }

    // The next panel id of the whole program; the first panel gets kFirstPanelId.
    static int NextPanelId();

    // CXPanelOwner
    HWND PageWindow() const override { return hwnd(); }
    CXWorkspaceCommands& Commands() override { return owner_->Commands(); }
    RECT PanelRect(const CXGroupWnd& panel) const override { return PanelRect(&panel); }
    void OnPanelDragEnd(CXGroupWnd& panel, const RECT& from, int toPage, bool copy) override;
    int OtherPageTabAt(POINT screen) const override { return owner_ ? owner_->OtherPageTabAt(screen) : -1; }
    Text PageNameOf(int page) const override;
    void DragPanelOut(CXGroupWnd& panel) override {
        if (owner_) owner_->DragOut(panel.panel(), true);
    }
    void DragItemsOut(CXGroupWnd& panel) override {
        if (owner_) owner_->DragOut(panel.panel(), false);
    }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // CXDragListener
    void OnDragStep(CXDragWnd&) override;

    // CXAccessibleSource: a pane named by the page, its panels as children
    HWND AccWindow() const override { return hwnd(); }
    int AccChildCount() override { return hwnd() ? int(ShownChildWindows(hwnd()).size()) : 0; }
    HWND AccChildWindow(int child) override { return ShownChildWindow(hwnd(), child); }
    bool AccDescribe(int child, CXAccElement& out) override;

    // Where the document's panel shows on this page: its place less the page's scroll offsets,
    // at least the smallest panel size.
    RECT ShownRect(const CXDocPanel& panel) const;
    std::unique_ptr<CXGroupWnd> MakeWindow(CXDocPanel& panel);
    int IndexInDocument() const;
    void OnDeleteWindow(int code, CXGroupWnd* panel);
    int Grid() const;

    std::vector<std::unique_ptr<CXGroupWnd>> panels_;
    CXDocPage* page_ = nullptr;
    CXPageOwner* owner_ = nullptr;
    CXAccessibility access_{*this};
};

}  // namespace lc
