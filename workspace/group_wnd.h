// A panel: a coloured, named, movable window on a page with a caption band, the item tree and,
// while edit mode is on, the quick filter bar along its bottom. The same object is the panel's
// item (type "wnd"), which carries the name and the colour that the page files store.
#pragma once

#include <functional>

#include "dialogs/filter_bar.h"
#include "model/item.h"
#include "uikit/menu.h"
#include "workspace/drag_wnd.h"
#include "workspace/tree_grid.h"

namespace lc {

class CXGroupWnd;

constexpr UINT XWM_DELETEWINDOW = 0x723;
// XWM_DELETEWINDOW codes (wParam; lParam is the panel).
enum : int { DW_ASK = 2, DW_NOW = 3 };

// What the workspace asks of the parts built around it: the property dialogs of pages and panels,
// the whole-panel drag as data, and the item commands of a tree. Each is optional; a missing one
// leaves its command without effect (a missing tree handler still opens items on a double click).
struct CXWorkspaceHooks {
    // Runs modally: mode 1 adds, 2 modifies; name and colour in and out; true on "Ok".
    using PropertyDialog = std::function<bool(HWND owner, int mode, Text& name, Colour& colour)>;
    PropertyDialog editPage;
    PropertyDialog editWindow;
    std::function<void(CXGroupWnd& panel)> dragPanel;
    // TN_MENU, TN_OPEN and TN_KEY of a panel's tree, in place of the panel's own item commands.
    std::function<void(CXGroupWnd& panel, const CXTreeNotify& request)> treeRequest;
    // Hands a launch target to the shell; none: the shell's "open" verb.
    ShellOpenFn shellOpen = nullptr;
};
CXWorkspaceHooks& TheWorkspaceHooks();

// Every change to pages, panels and items ends here; the main window points it at its modified flag.
void SetWorkspaceChangeSink(std::function<void()> sink);
void NoteWorkspaceChanged();

// What a panel asks of the page it lies on.
class CXPanelOwner {
public:
    // The window the panels are children of.
    virtual HWND PanelParent() const = 0;
    // The panel's rectangle in the page's client coordinates.
    virtual RECT PanelRect(const CXGroupWnd* panel) const = 0;
    // Deletes the panel later, after asking the user when `ask` is set.
    virtual void RequestPanelDelete(CXGroupWnd* panel, bool ask) = 0;
    virtual ~CXPanelOwner() = default;
};

class CXGroupWnd : public CXDragWnd, public CXObjWindow {
public:
    static constexpr int kMinWidth = 100;
    static constexpr int kMinHeight = 50;
    static constexpr COLORREF kFocusColour = RGB(124, 159, 193);
    static constexpr int kFilterBarHeight = 23;
    static constexpr const char16_t* kCaptionHint = u"Drag to move, Ctrl+Drag to cut, Double Click to rename";

    CXGroupWnd() = default;
    ~CXGroupWnd() override;

    // A visible child of the page at `rect` (page coordinates) with its tree and its filter bar;
    // the filter bar shows while edit mode is on.
    bool Create(const RECT& rect, CXPanelOwner* page, int id, bool editMode);

    // Main window to the foreground and this panel to the top; Activate also puts the keyboard focus
    // into its tree.
    void Raise();
    void Activate();
    bool IsActive() const;
    void LayoutChildren();
    void BeginRename();
    void RequestDelete(bool ask);
    void ShowPanelMenu();
    // The caption menu's entries; returns its title.
    Text BuildPanelMenu(CXMenu& menu) const;
    void SetEditMode(bool on);
    void ApplyFilterFromBar();

    const Text& GetName() const { return name; }
    void SetName(const Text& text);
    Colour GetColour() const { return colour; }
    // The colour and the colours derived from it; redraws panel and filter bar.
    void SetColour(Colour c);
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
    // Item menu commands.
    enum : int {
        kItemOpen = 1,
        kItemOpenAll,
        kItemProperties,
        kItemEditParam,
        kItemEditText,
        kItemAddGroup,
        kItemAddText,
        kItemAddWebLink,
        kItemAddFileLink,
        kItemAddFolderLink,
        kItemRename,
        kItemDelete,
    };
    static constexpr int kNewNoteHeight = 150;

    // The item menu's entries for a node (none: empty space); returns its title.
    Text BuildItemMenu(CXTreeNode* node, CXMenu& menu);
    void ShowItemMenu(CXTreeNode* node);
    void RunItemCommand(int command, CXTreeNode* node);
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
    void OnItemKey(int key);

    void Paint(HDC dc);
    bool PreTranslateMessage(MSG& msg) override;

protected:
    int HitTest(POINT point, WPARAM keys) override;
    int HitInside(POINT point) override;
    void OnDragEnd() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static int OnTreeAsk(int code, CXTreeNode* node, void* context);
    void OnTreeNotify(WPARAM request);
    CXTreeNode* AddNamedItem(CXTreeNode* node, std::unique_ptr<CXObject> item);
    HWND DialogOwner() const;
    void OnRenameDone(const CXEditRequest& request);
    int CaptionFontHeight() const;

    // Destroyed in reverse order: the tree first, then the filter bar.
    CDlgWndFilter filterBar_;
    CXTreeGridCtrl tree_;
    CXPanelOwner* page_ = nullptr;
    COLORREF dark_ = 0;
    COLORREF text_ = 0;
    bool editMode_ = true;
    bool filterVisible_ = true;
    bool renaming_ = false;
    bool destroying_ = false;
    RECT pressRect_{};  // where the panel was when a drag began
};

}  // namespace lc
