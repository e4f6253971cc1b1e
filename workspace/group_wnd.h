// A panel's window: the view of one panel of the document, coloured and named, movable on its page,
// with a caption band, the item tree and, while edit mode is on, the quick filter bar along its
// bottom. It exists while its page is on screen; the panel itself (name, colour, rectangle, tree,
// filter text) lives in the document.
#pragma once

#include <memory>

#include "model/item.h"
#include "model/key_place.h"
#include "model/workspace_commands.h"
#include "workspace/command_table.h"
#include "uikit/menu.h"
#include "workspace/drag_wnd.h"
#include "workspace/tree_grid.h"
#include "workspace/wnd_filter_dlg.h"

namespace lc {

class CXGroupWnd;

constexpr UINT XWM_DELETEWINDOW = 0x723;
// XWM_DELETEWINDOW codes (wParam; lParam is the panel's window).
enum : int { DW_ASK = 2, DW_NOW = 3 };

// What a panel's window asks of, and tells, the page it lies on.
class CXPanelOwner {
public:
    virtual ~CXPanelOwner() = default;
    virtual HWND PageWindow() const = 0;
    virtual CXWorkspaceCommands& Commands() = 0;
    // The panel's rectangle in the page's client coordinates (where it is shown).
    virtual RECT PanelRect(const CXGroupWnd& panel) const = 0;
    // A drag of the panel's window ended; it began with the panel at `from` (page coordinates).
    // Let go over another page's tab: `toPage` is that page (else -1), `copy` whether Ctrl was held.
    virtual void OnPanelDragEnd(CXGroupWnd& panel, const RECT& from, int toPage, bool copy) = 0;
    // Another page than this one whose tab lies at the screen point, or -1; and a page's name.
    virtual int OtherPageTabAt(POINT) const { return -1; }
    virtual Text PageNameOf(int) const { return Text(); }
    // Ctrl on the caption: the whole panel is dragged as data.
    virtual void DragPanelOut(CXGroupWnd&) {}
    // A press on selected rows became a drag: the selected items are dragged as data.
    virtual void DragItemsOut(CXGroupWnd&) {}
};

class CXGroupWnd : public CXDragWnd, private CXTreeGridOwner, private CXAccessibleSource {
public:
    static constexpr int kMinWidth = 100;
    static constexpr int kMinHeight = 50;
    static constexpr COLORREF kFocusColour = RGB(124, 159, 193);
    static constexpr int kFilterBarHeight = 23;
    static constexpr const char16_t* kCaptionHint = u"Drag to move, Ctrl+Drag to cut, Double Click to rename";
    // While the caption is dragged: what letting go does where the pointer is, and what Ctrl changes.
    static constexpr const char16_t* kPlaceHint =
        u"Release to place the window here, drop it on another page's tab to move it there";
    static Text SendToPageHint(const Text& pageName, bool copy);
    // A drag keeps this much of the caption's width on the page.
    static constexpr int kCaptionKept = kMinWidth / 2;

    CXGroupWnd() = default;
    ~CXGroupWnd() override;

    // A visible child of the page at `rect` (page coordinates) showing the document's panel, with
    // its tree and its filter bar; the filter bar shows while edit mode is on.
    bool Create(const RECT& rect, CXPanelOwner* page, CXDocPanel& panel, int id, bool editMode);

    // Main window to the foreground and this panel to the top; Activate also puts the keyboard focus
    // into its tree.
    void Raise();
    void Activate();
    bool IsActive() const;
    void LayoutChildren();
    void BeginRename();
    void RequestDelete(bool ask);
    void ShowPanelMenu();
    // The panel menu from the keyboard, at the caption.
    void ShowPanelMenuFromKey();
    // Moves (or sizes) the panel with the arrow keys until Enter keeps it or Escape puts it back;
    // what it keeps is one step to undo, as a drag with the mouse.
    void PlaceByKeyboard(bool size);
    bool placingByKeyboard() const { return keyPlacing_; }
    // The caption menu's entries (workspace/command_table.cpp); returns its title.
    Text BuildPanelMenu(CXMenu& menu);
    // The panel's name and colour in the properties dialog.
    void EditProperties();
    void SetEditMode(bool on);
    void ApplyFilterFromBar();

    CXDocPanel& panel() const { return *panel_; }
    const Text& GetName() const { return panel_->name; }
    Colour GetColour() const { return panel_->colour; }
    // A new colour for the panel, through the document.
    void SetColour(Colour c);
    // The name or colour in the document changed: show them.
    void Refresh();
    COLORREF darkColour() const { return dark_; }
    COLORREF textColour() const { return text_; }

    bool editMode() const { return editMode_; }
    bool renaming() const { return renaming_; }
    bool filterVisible() const { return filterVisible_; }
    CXPanelOwner* page() const { return page_; }
    CXTreeGridCtrl& tree() { return tree_; }
    const CXTreeGridCtrl& tree() const { return tree_; }
    CDlgWndFilter& filterBar() { return filterBar_; }

    // Parts of the client area.
    RECT CaptionRect() const;
    RECT TreeRect() const;
    RECT FilterBarRect() const;

    // ---- item commands (group_wnd_items.cpp), on the tree's requests and the item menu
    static constexpr int kNewNoteHeight = CXWorkspaceCommands::kNewNoteHeight;

    // The item menu's entries for a node (none: empty space), from the item commands' table;
    // returns its title.
    Text BuildItemMenu(CXTreeNode* node, CXMenu& menu);
    void ShowItemMenu(CXTreeNode* node);
    // A web, file or folder shortcut through the shell; other items open nothing.
    void OpenItem(CXTreeNode* node);
    // Every selected top node, one second apart, without waiting in between.
    void OpenSelected();
    // A new group or note named "new" as the last child of node (the root without one), renamed at once.
    CXTreeNode* AddGroup(CXTreeNode* node);
    CXTreeNode* AddText(CXTreeNode* node);
    void AddWebLink(CXTreeNode* node);
    void AddFileLink(CXTreeNode* node, bool folder);
    void EditItemProperties(CXTreeNode* node);
    // Asks first; nodes hidden by the quick filter stay.
    void DeleteSelected();
    // `point`: where the double click was, in the tree's client coordinates.
    void OnItemDoubleClick(CXTreeNode* node, POINT point);
    // A key the tree hands on (TN_KEY): what the item commands' table binds to it.
    void OnItemKey(int key);

    void Paint(HDC dc);
    bool PreTranslateMessage(MSG& msg) override;

protected:
    int HitTest(POINT point, WPARAM keys) override;
    int HitInside(POINT point) override;
    void OnDragEnd() override;
    RECT CaptionArea() override;
    void OnDragPointer(POINT screen, WPARAM keys) override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // CXTreeGridOwner
    bool IsTreeEditMode() override { return editMode_; }
    bool OnTreeRename(CXTreeNode* node, int kind, TextView text) override {
        Commands().RenameItem(*panel_, node, kind, text);
        return true;
    }
    void OnTreeDragEnter() override;
    bool OnTreeDrop(CXArchive& records) override { return Commands().DropIntoTree(*panel_, records); }

    Text TreeAccessName() override { return panel_->name; }

    // CXAccessibleSource: a named grouping of the tree and the filter bar (group_wnd_keys.cpp)
    HWND AccWindow() const override { return hwnd(); }
    int AccChildCount() override;
    bool AccDescribe(int child, CXAccElement& out) override;
    HWND AccChildWindow(int child) override;

    void OnTreeNotify(WPARAM request);
    CXWorkspaceCommands& Commands() { return page_->Commands(); }
    void OnRenameDone(const CXEditRequest& request);
    int CaptionFontHeight() const;
    // The status text of a caption drag with the pointer at `screen`.
    void ShowMoveHint(POINT screen, bool ctrl);

    // Destroyed in reverse order: the tree first, then the filter bar.
    CDlgWndFilter filterBar_;
    CXTreeGridCtrl tree_;
    CXPanelOwner* page_ = nullptr;
    CXDocPanel* panel_ = nullptr;
    COLORREF dark_ = 0;
    COLORREF text_ = 0;
    bool editMode_ = true;
    bool filterVisible_ = true;
    bool renaming_ = false;
    bool destroying_ = false;
    RECT pressRect_{};  // where the panel was when a drag began
    // Where the caption drag was let go: over another page's tab, with Ctrl.
    int releasedOnPage_ = -1;
    bool releasedCopy_ = false;
    bool keyPlacing_ = false;
    CXAccessibility access_{*this};
    // False once the object is gone: the keyboard's local loop may dispatch what deletes the panel.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lc
