// The window of a panel's tree: a thin view over CXTreeModel. It measures with the tree font,
// drives its own vertical CXScrollCtrl, paints the model's rows through the off-screen buffer, and
// turns the mouse and the keyboard into calls on the model. What the panel must act on is posted
// to it as XWM_TREENOTIFY (workspace/tree_notify.h).
//
//   CXTreeGridCtrl tree;
//   tree.Create(rect, panel);
//   tree.SetIcons(&ButtonImages());
//   tree.ShowTree(panel.tree());   // a tree of the document, before Create
//   tree.SetGridOwner(panel);      // edit mode on?; an edit stored; (own tree) a node deleted
//   CXTreeNode* n = tree.model().AppendNode(tree.model().Root(), u"News");
//   tree.model().BindItem(n, std::make_unique<CXObjGroup>());
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "model/tree_access.h"
#include "model/tree_input.h"
#include "model/tree_model.h"
#include "model/tree_paint.h"
#include "uikit/edit_float.h"
#include "uikit/image_list.h"
#include "uikit/tooltip.h"
#include "win/accessible.h"
#include "win/window.h"
#include "workspace/ole_drag.h"
#include "workspace/scroll_ctrl.h"
#include "workspace/tree_notify.h"

namespace lc {

// What the tree window asks of, and tells, the window around it.
class CXTreeGridOwner {
public:
    virtual ~CXTreeGridOwner() = default;
    virtual bool IsTreeEditMode() { return true; }
    // An in-place edit ended with this text for the node: true when the owner stored it (as a
    // command of the document); otherwise the tree stores it itself.
    virtual bool OnTreeRename(CXTreeNode*, int /*kind*/, TextView /*text*/) { return false; }
    // A node of the window's own tree is about to be freed (a document's tree tells its document).
    virtual void OnTreeNodeDeleting(CXTreeNode*) {}
    // A drag with something usable entered the tree: the panel around it becomes the active one.
    virtual void OnTreeDragEnter() {}
    // Records dropped on the tree's drop mark; true when they were inserted. Without an owner the
    // tree inserts them itself.
    virtual bool OnTreeDrop(CXArchive&) { return false; }
    // What a screen reader calls the tree (the panel's name).
    virtual Text TreeAccessName() { return Text(); }
};

class CXTreeGridCtrl : public Window, private CXTreeOwner, private CXDropHandler, private CXAccessibleSource {
public:
    static constexpr int kControlId = 1001;
    static constexpr int kBarId = 101;
    static constexpr UINT_PTR kRenameTimer = 3;
    static constexpr UINT kRenameDelay = 500;  // ms
    static constexpr int kWheelRows = 3;
    static constexpr const char16_t* kDropHereText = u"Release cursor to move here, hold Ctrl to copy";
    static constexpr const char16_t* kNoDropText = u"Cannot drop here";
    // TN_MENU's key when the menu key asked for it: the menu opens at the posted point.
    static constexpr int kMenuFromKey = 1;
    // Posted to itself after a change, so that readers hear of it once the change is whole.
    static constexpr UINT kAnnounceMessage = WM_APP + 0x21;

    CXTreeGridCtrl();
    ~CXTreeGridCtrl() override;

    // The visible child window (clipping its children, id 1001) with its hidden bar.
    bool Create(const RECT& rect, HWND parent);

    CXTreeModel& model() { return *model_; }
    const CXTreeModel& model() const { return *model_; }
    // Shows a tree that lives elsewhere (a panel of the document) in place of the window's own;
    // before Create. The tree keeps its nodes and its view state when the window goes.
    void ShowTree(CXTreeModel& tree);
    CXScrollCtrl& verticalBar() { return bar_; }

    void SetGridOwner(CXTreeGridOwner* owner) { gridOwner_ = owner; }
    // The shared button strip (bitmap 130) for the nodes' icons; none: no icons are drawn.
    void SetIcons(const CXImageList* icons);
    // Called when a press on selected rows turns into a drag while edit mode is on.
    void SetDragStart(std::function<void()> start) { dragStart_ = std::move(start); }

    // Opens the in-place editor over the node: kind EK_NAME, EK_BODY or EK_PARAM.
    void BeginEdit(CXTreeNode* node, bool selectAll, int kind);
    // Stops a pending rename and forgets the edited node.
    void CancelPendingEdit();
    bool IsEditMode() override;  // the owner's answer; on without an owner

    // The hovering drag's target and mode (1 before, 2 after, 3 into); none when no drag hovers.
    void SetDrop(CXTreeNode* node, int mode);
    // A drag hovering at height y (client coordinates) near the top or the bottom scrolls by a row.
    bool AutoScrollAt(int y) { return AutoScroll(*model_, barView_, DrawnRowAt(*model_, y), y); }

    // The record of the oldest posted request of this kind, or false when there is none.
    bool TakeNotify(WPARAM request, CXTreeNotify& out);

    // Paints the tree into a device, as a paint does (tests and printing use it directly).
    void Paint(HDC dc);
    bool marqueeActive() const { return marqueeActive_; }
    const Rect& marqueeRect() const { return marqueeRect_; }
    const CXTipRequest& tipRequest() const { return tipRequest_; }

    bool PreTranslateMessage(MSG& msg) override;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The font measurements of the tree rows.
    class Metrics : public CXTextMetrics {
    public:
        int FontHeight() const override;
        int TextWidth(TextView text) const override;
    };
    // The model's view of the bar.
    class Bar : public CXTreeScrollBar {
    public:
        explicit Bar(CXScrollCtrl& bar) : bar_(bar) {}
        bool IsShown() const override;
        void Show(const Rect& where, int range, int visible, int lineStep) override;
        void Hide() override;
        void SetTotal(int range) override { bar_.SetTotal(range); }
        int Pos() const override { return bar_.Pos(); }
        int MaxPos() const override { return bar_.MaxPos(); }
        void SetPos(int pos) override { bar_.SetPos(pos); }

    private:
        CXScrollCtrl& bar_;
    };

    // CXTreeOwner
    void OnNodeDeleting(CXTreeNode* node) override;
    void OnRowHeightChanged(CXTreeNode* node) override;
    void OnEditCancelled() override;
    void Redraw() override;

    // tree_grid_paint.cpp
    void DrawRow(HDC dc, const CXRowPaint& row, HPEN linePen);

    // tree_grid_input.cpp
    void OnLeftDown(POINT p, WPARAM keys);
    void OnDoubleClick(POINT p, WPARAM keys);
    void OnRightDown(POINT p);
    void OnMouseMove(POINT p);
    void OnRenameTimer();
    bool OnKey(int key);
    enum class Press { kNone, kClick, kDrag };
    Press TrackPress(POINT p, int part);
    void RowPress(CXTreeNode* node, int part, WPARAM keys, POINT p);
    void RubberBand(POINT p, WPARAM keys);
    void ResizeNote(CXTreeNode* node, int y);
    void PostNotify(int request, CXTreeNode* node, int key, POINT p);

    // CXDropHandler (tree_grid_drop.cpp)
    void OnDragEnter(int kind) override;
    bool OnDragOver(int kind, POINT p) override;
    void OnDragLeave() override;
    bool OnDrop(const DropData& data, POINT p) override;

    // tree_grid_access.cpp: what a screen reader reads, and the events that tell it of changes
    HWND AccWindow() const override { return hwnd(); }
    int AccChildCount() override;
    bool AccDescribe(int child, CXAccElement& out) override;
    int AccFocus() override;
    void AccSelection(std::vector<int>& children) override;
    int AccHitTest(POINT screen) override;
    bool AccDoDefaultAction(int child) override;
    bool AccSelect(int child, long flags) override;
    // Expands or collapses a node, and tells readers.
    void ToggleExpanded(CXTreeNode* node);
    // The tree changed: the rows are counted again, and readers hear of it once the change is done.
    void AccessChanged();
    void AnnounceChanges();
    // The menu key: the item menu of the current row, at the row.
    void RequestKeyMenu();

    // tree_grid_edit.cpp
    void OnEditDone(const CXEditRequest& request);
    void CloseOwnEditor();
    void OnTipRequest(CXTipRequest& request);
    bool DrawnTop(const CXTreeNode* node, int& top);

    Metrics metrics_;
    CXScrollCtrl bar_;
    Bar barView_{bar_};
    CXTreeModel ownModel_;  // for a tree window on its own (tests)
    CXTreeModel* model_ = &ownModel_;

    CXTreeGridOwner* gridOwner_ = nullptr;
    const CXImageList* icons_ = nullptr;
    std::function<void()> dragStart_;
    CXTipRequest tipRequest_;

    CXPressRecord lastPress_;
    int cursorZone_ = 0;
    bool marqueeActive_ = false;
    Rect marqueeRect_;
    // A node held across a local message loop; cleared when it is deleted in the meantime.
    CXTreeNode* watched_ = nullptr;
    std::deque<CXTreeNotify> notifies_;
    CXDropRegistration dropTarget_;
    // What readers were told last: the current row and its marks.
    CXTreeAccessRows accessRows_{*model_};
    CXAccessibility access_{*this};
    const CXTreeNode* announced_ = nullptr;
    uint16_t announcedFlags_ = 0;
    int announcedRows_ = -1;
    bool announcePosted_ = false;
    bool announceFocus_ = false;
    // False once the object is gone: a local loop may dispatch the message that destroys the tree.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lc
