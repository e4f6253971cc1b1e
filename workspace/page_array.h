// The workspace area of the main window: every page in tab order, one of them shown, the tab strip
// with its "+" tab above them, the toolbar at the right end of the tab row and two scroll bars for
// the shown page. It is also the page collection that page files, backups and export read and
// build, and it keeps the edit mode and the grid that every panel follows.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "dialogs/toolbar.h"
#include "model/page_file.h"
#include "model/page_file_map.h"
#include "uikit/menu.h"
#include "uikit/tab_header.h"
#include "workspace/page_ctrl.h"
#include "workspace/scroll_ctrl.h"

namespace lc {

class CXPageArrayCtrl : public Window, public CXPageCollection, public CXPageOwner, private CXToolbarActions {
public:
    static constexpr int kId = 1003;
    static constexpr int kVerticalBarId = 1001, kHorizontalBarId = 1002;
    static constexpr int kFirstPageId = 1001;
    static constexpr Colour kDefaultPageColour = 0xE0CBB0;  // red 176, green 203, blue 224
    static constexpr Colour kDefaultColour = Colour(-1);    // AddPage: the default page colour
    static constexpr COLORREF kBandColour = RGB(207, 217, 226);
    static constexpr int kBandHeight = 5;
    static constexpr int kBarSize = 16;
    static constexpr int kBottomMargin = 40;  // room kept below the lowest panel
    static constexpr int kRangeMargin = 50;
    static constexpr int kLineStep = 100;
    static constexpr int kWheelStep = 40;

    CXPageArrayCtrl();
    ~CXPageArrayCtrl() override;

    // The visible child (control 1003) over `rect` of the parent, with toolbar, tabs and bars.
    bool Create(const RECT& rect, HWND parent);

    // ---- pages
    // A page after the last one; kDefaultColour gives the default page colour.
    CXPageCtrl* AppendPage(TextView name, Colour colour);
    void ShowPage(int index);
    int IndexOfPage(const CXPageCtrl* page) const override;
    Text GetPageName(const CXPageCtrl* page) const override;
    void AddPageWithDialog();
    void EditPage(int index) override;
    void AskDeletePage(int index);
    void RenamePageInPlace(int index);
    void ShowTabMenu(int index);
    // The entries of the tab menu for a tab (-2: the "+" tab); returns the title.
    Text BuildTabMenu(int index, CXMenu& menu) const;
    void StepPage(bool forward);
    void UpdateScrollBars();
    void NormalizePanels(CXPageCtrl* page);
    // The add-window command on the shown page, at the mouse pointer.
    void AddPanelAtCursor();

    int current() const { return current_; }
    CXPageCtrl* Page(int index) const;
    CXPageCtrl* CurrentPage() const { return Page(current_); }

    // ---- modes every panel follows
    // The tab strip's dragging, every panel's edit mode, then the toolbar's buttons.
    void SetEditMode(bool on) override;
    // The grid of every panel: `size` while on (none for a size below 1); panels snap to it at once.
    void SetGridSnapping(bool on, int size);
    bool editMode() const override { return editMode_; }
    bool gridSnapping() const { return gridSnap_; }
    int grid() const override { return gridSnap_ && gridSize_ >= 1 ? gridSize_ : -1; }
    // What the toolbar's buttons call; none: the collection's own modes.
    void SetToolbarActions(CXToolbarActions* actions);
    void RefreshToolbar() { toolbar_.RefreshButtons(); }

    // ---- keys the main window routes here: Ctrl+Tab, Ctrl+Shift+Tab, Tab, Shift+Tab; true when used
    bool HandleKey(int key, bool ctrl, bool shift);

    // ---- page files. pathOf gives the file of a file index (0: page01.ini).
    // Loads the page files (PageFileMap::LoadAll: count from config.ini, present from the folder).
    // A file that exists but cannot be opened keeps its number and is never written in this session.
    PageFileMap::Result LoadPages(int count, int present, const std::function<Text(int)>& pathOf);
    // Every page to its file; false when one could not be written. Nothing before LoadPages.
    bool SavePages(const std::function<Text(int)>& pathOf);
    // The page count to keep in the configuration for the files SavePages writes.
    int StoredPageCount() const;

    // ---- CXPageCollection
    int PageCount() const override { return int(pages_.size()); }
    Text PageName(int page) const override;
    Colour PageColour(int page) const override;
    int PanelCount(int page) const override;
    // The panel's rectangle as if the page were not scrolled, so every panel is reachable again.
    PanelData Panel(int page, int panel) const override;
    void AddPage(TextView name, Colour colour) override { AppendPage(name, colour); }
    CXTreeModel* AddPanelFromData(const CXArchive& record, TextView name) override;
    void DeletePage(int index) override;
    void SelectPage(int index) override;

    // ---- parts
    CXTabHeader& tabs() { return tabs_; }
    CDlgToolbar& toolbar() { return toolbar_; }
    CXScrollCtrl& verticalBar() { return verticalBar_; }
    CXScrollCtrl& horizontalBar() { return horizontalBar_; }
    int headerHeight() const { return headerHeight_; }
    int toolbarWidth() const { return toolbarWidth_; }
    // CXPageOwner: a page hands each new panel here for the drag notifications.
    void AttachPanel(CXGroupWnd& panel) override;
    void FocusPages() override {
        if (hwnd()) SetFocus(hwnd());
    }
    void OnPanelsChanged(const CXPageCtrl* page) override {
        if (page == CurrentPage()) UpdateScrollBars();
    }

    void Paint(HDC dc);

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // CXToolbarActions: the collection's own modes.
    bool IsEditMode() override { return editMode_; }
    bool IsGridSnapping() override { return gridSnap_; }
    void SetGridSnapping(bool on) override { SetGridSnapping(on, gridSize_); }

    static void OnPanelDrag(int code, void* context);
    void OnTabEvent(int event, int index);
    void OnScroll();
    void Layout(int width, int height);
    void OnRenameDone(const CXEditRequest& request);

    std::vector<std::unique_ptr<CXPageCtrl>> pages_;
    int current_ = -1;
    CXScrollCtrl verticalBar_;
    CXScrollCtrl horizontalBar_;
    RECT verticalBarRect_{};
    RECT horizontalBarRect_{};
    int toolbarWidth_ = 0;
    int headerHeight_ = 0;
    CXTabHeader tabs_;
    CDlgToolbar toolbar_;

    bool editMode_ = true;
    bool gridSnap_ = true;
    int gridSize_ = 15;

    PageFileMap files_;
};

}  // namespace lc
