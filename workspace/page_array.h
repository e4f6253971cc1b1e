// The workspace area of the main window: the view of the workspace document. It shows the tab
// strip with a tab for every page and the "+" tab, the toolbar at the right end of the tab row, the
// window of the page on screen (only that page has windows) and two scroll bars for it. It keeps the
// edit mode and the grid that every panel follows, and runs the page commands from the tabs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model/workspace_commands.h"
#include "model/workspace_undo.h"
#include "uikit/menu.h"
#include "uikit/tab_header.h"
#include "workspace/ole_drag.h"
#include "workspace/page_ctrl.h"
#include "workspace/scroll_ctrl.h"
#include "workspace/toolbar_dlg.h"

namespace lc {

class CXPageArrayCtrl : public Window,
                        private CXPageOwner,
                        private CXDropHandler,
                        private CXWorkspaceObserver,
                        private CXToolbarActions {
public:
    static constexpr int kId = 1003;
    static constexpr int kVerticalBarId = 1001, kHorizontalBarId = 1002;
    static constexpr int kFirstPageId = 1001;  // the page on screen: 1001 for the first page, and so on
    static constexpr Colour kDefaultPageColour = CXWorkspaceDoc::kDefaultPageColour;
    static constexpr Colour kDefaultColour = Colour(-1);  // AppendPage: the default page colour
    static constexpr COLORREF kBandColour = RGB(207, 217, 226);
    static constexpr int kBandHeight = 5;
    static constexpr int kBarSize = 16;
    static constexpr int kBottomMargin = 40;  // room kept below the lowest panel
    static constexpr int kRangeMargin = 50;
    static constexpr int kLineStep = 100;
    static constexpr int kWheelStep = 40;
    // Pages shown before whose windows are kept, hidden, so that going back to them is quick.
    static constexpr size_t kKeptPages = 2;
    static constexpr const char16_t* kDropAsWindowText = u"Drop as new window, hold Ctrl to copy";
    // The same over the page for a panel of its own dragged with Ctrl: it keeps being that panel.
    static constexpr const char16_t* kDropPanelText =
        u"Release to move the window here, hold Ctrl to copy it";
    // Posted to itself when a drag out ended; what the drag's result asks of windows is done then.
    static constexpr UINT XWM_DRAGOUTENDED = 0x724;
    // Posted to itself when a panel's caption was let go over another page's tab.
    static constexpr UINT XWM_SENDPANEL = 0x725;

    // Shows the document; the commands ask the screen through `ui`. Both outlive the view.
    CXPageArrayCtrl(CXWorkspaceDoc& doc, CXCommandUi& ui);
    ~CXPageArrayCtrl() override;

    // The visible child (control 1003) over `rect` of the parent, with toolbar, tabs and bars, and
    // the document's current page on screen.
    bool Create(const RECT& rect, HWND parent);

    CXWorkspaceDoc& document() { return doc_; }
    const CXWorkspaceDoc& document() const { return doc_; }
    CXWorkspaceCommands& Commands() override { return commands_; }
    // The part of a page on screen, as shown: the page area less the room its scroll bars may take.
    Rect VisibleArea() const;

    // ---- pages
    // A page after the last one; kDefaultColour gives the default page colour. Its window when it
    // is the page on screen (the first page is), else none.
    CXPageCtrl* AppendPage(TextView name, Colour colour);
    // The page on screen, in the document and here; the tab strip follows.
    void SelectPage(int index);
    // Makes the hidden window of a page the document is about to take (at `index`), so that
    // showing the page later finds it made.
    void PrepareView(CXDocPage& page, int index);
    void AddPageWithDialog();
    void EditPage(int index);
    void AskDeletePage(int index);
    void RenamePageInPlace(int index);
    void ShowTabMenu(int index);
    // The entries of the tab menu for a tab (-2: the "+" tab), from the tab commands' table
    // (workspace/command_table.cpp); returns the title.
    Text BuildTabMenu(int index, CXMenu& menu);
    // What a tab menu entry does for the tab.
    void RunTabCommand(int id, int index);
    // The tab menu's "Sync now", shown while `available` says a place is set.
    void SetSyncCommand(std::function<bool()> available, std::function<void()> run) {
        syncAvailable_ = std::move(available);
        syncNow_ = std::move(run);
    }
    // While `running` says a sync runs, the menu offers "Stop sync" in place of "Sync now".
    void SetStopSyncCommand(std::function<bool()> running, std::function<void()> stop) {
        syncRunning_ = std::move(running);
        stopSync_ = std::move(stop);
    }
    bool SyncAvailable() const;
    void SyncNow();
    bool SyncRunning() const;
    void StopSync();
    void StepPage(bool forward);
    void UpdateScrollBars();
    void NormalizePanels(CXPageCtrl* page);
    // The add-window command on the shown page, at the mouse pointer.
    void AddPanelAtCursor();

    int current() const { return doc_.current(); }
    // The size of the part of a page the window shows with both scroll bars up.
    SIZE PageViewSize() const;
    // The window of the page on screen (none while no page could be shown).
    CXPageCtrl* CurrentPage() const { return view_.get(); }
    // The window of a panel of the document while its page is on screen.
    CXGroupWnd* WindowOf(const CXDocPanel* panel) const;
    // Page windows that exist, shown or kept hidden.
    size_t ViewCount() const { return (view_ ? 1 : 0) + kept_.size(); }

    // ---- modes every panel follows
    // The tab strip's dragging, every panel's edit mode, then the toolbar's buttons.
    void SetEditMode(bool on) override;
    // The grid of every panel: `size` while on (none for a size below 1); panels snap to it at once.
    void SetGridSnapping(bool on, int size);
    bool editMode() const { return editMode_; }
    bool gridSnapping() const { return gridSnap_; }
    int grid() const { return gridSnap_ && gridSize_ >= 1 ? gridSize_ : -1; }
    // What the toolbar's buttons call; none: the collection's own modes.
    void SetToolbarActions(CXToolbarActions* actions);
    void RefreshToolbar() { toolbar_.RefreshButtons(); }

    // ---- keys the main window routes here: Ctrl+Tab, Ctrl+Shift+Tab, Tab, Shift+Tab; true when used
    bool HandleKey(int key, bool ctrl, bool shift);

    // ---- parts
    CXTabHeader& tabs() { return tabs_; }
    CDlgToolbar& toolbar() { return toolbar_; }
    CXScrollCtrl& verticalBar() { return verticalBar_; }
    CXScrollCtrl& horizontalBar() { return horizontalBar_; }
    int headerHeight() const { return headerHeight_; }
    int toolbarWidth() const { return toolbarWidth_; }

    void Paint(HDC dc);

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::function<bool()> syncAvailable_;
    std::function<void()> syncNow_;
    std::function<bool()> syncRunning_;
    std::function<void()> stopSync_;
    // CXToolbarActions: the collection's own modes.
    bool IsEditMode() override { return editMode_; }
    bool IsGridSnapping() override { return gridSnap_; }
    void SetGridSnapping(bool on) override { SetGridSnapping(on, gridSize_); }

    // CXPageOwner
    bool EditModeOn() const override { return editMode_; }
    int Grid() const override { return grid(); }
    void OnPanelDragStep() override { UpdateScrollBars(); }
    void OnPanelDragEnded() override { NormalizePanels(CurrentPage()); }
    void FocusCollection() override;
    void EditPageProperties(const CXDocPage& page) override;
    void DragOut(CXDocPanel& panel, bool whole) override;
    int OtherPageTabAt(POINT screen) const override;
    void SendPanelToPage(CXDocPanel& panel, int page, bool copy) override;
    void OnSendPanel();

    // CXDropHandler: drags over the tab band, the page and the panels' captions and frames
    bool OnDragOver(int kind, POINT p) override;
    bool OnDrop(const DropData& data, POINT p) override;
    void OnDragOutEnded();
    void TrimKeptViews();

    // CXWorkspaceObserver
    void OnPagesChanged() override;
    void OnPageSelected(int index) override;
    void OnPanelsChanged(int page) override;
    void OnPanelsMoved(int page) override;
    void OnChange(const CXChange& change) override;

    // Shows the window of the document's current page, made now or kept from before; the one shown
    // before is hidden and kept.
    void ShowCurrentPage();
    // Calls f for the page on screen and every kept page window.
    template <class F>
    void ForEachView(F&& f) {
        if (view_) f(*view_);
        for (const auto& v : kept_) f(*v);
    }
    CXPageCtrl* ViewOf(const CXDocPage* page) const;
    // Drops the kept windows of pages the document no longer has.
    void DropGoneViews();
    void SyncTabs();
    // The edit mode's filter on every tree of the document (the shown ones through their windows).
    void ApplyEditModeFilters();
    void OnTabEvent(int event, int index);
    void OnScroll();
    void Layout(int width, int height);
    void OnRenameDone(const CXEditRequest& request);
    RECT PageArea() const;

    CXWorkspaceDoc& doc_;
    CXWorkspaceCommands commands_;
    std::unique_ptr<CXPageCtrl> view_;
    // The windows of pages shown before, most recent first; at most kKeptPages.
    std::vector<std::unique_ptr<CXPageCtrl>> kept_;
    CXScrollCtrl verticalBar_;
    CXScrollCtrl horizontalBar_;
    RECT verticalBarRect_{};
    RECT horizontalBarRect_{};
    int toolbarWidth_ = 0;
    int headerHeight_ = 0;
    CXTabHeader tabs_;
    CDlgToolbar toolbar_;

    CXDropRegistration dropTarget_;
    // While a drag out runs, no page window goes: the drag's source may lie on a hidden page.
    int dragsOut_ = 0;
    bool panelOut_ = false;  // the drag out running is of a whole panel
    // A panel dragged out whole whose drop moved it: deleted once the drag loop has returned.
    CXDocPanel* movedPanel_ = nullptr;
    // A drag out and its drop are one step to undo, until the drag's last part is done.
    std::unique_ptr<CXUndoStep> dragStep_;
    // A panel let go over another page's tab, sent there once its window is out of its press.
    struct PanelToSend {
        CXDocPanel* panel = nullptr;
        int page = -1;
        bool copy = false;
    } panelToSend_;

    bool editMode_ = true;
    bool gridSnap_ = true;
    int gridSize_ = 15;
};

}  // namespace lc
