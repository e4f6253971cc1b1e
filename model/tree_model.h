// The view part of a panel's tree over its document part (CXTreeDoc): the rows that the expanded,
// unfiltered part of the tree makes, their geometry measured with a text measure and scrolling,
// selection and keyboard navigation, drop, edit and pending marks, note grips, and the record text
// of a selection written for and read from drag and drop.
// A panel of the workspace document owns one; the tree window, while it exists, attaches its font
// measure, its scroll bar and itself as owner, and turns its messages into calls on it. What a
// window would find again (the top row, the selection, the expanded groups, the filter) stays here
// when the window goes.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "model/rect.h"
#include "model/tree_doc.h"
#include "model/tree_geometry.h"
#include "model/tree_node.h"
#include "util/text.h"

namespace lc {

class CXArchive;
class CXObject;
class CXObjWindow;

// The tree's vertical scroll bar, as the model drives it. Positions are pixel offsets into the
// column of all rows.
class CXTreeScrollBar {
public:
    virtual ~CXTreeScrollBar() = default;
    virtual bool IsShown() const = 0;
    // Places the bar, sets its range, visible part and line step, and shows it.
    virtual void Show(const Rect& where, int range, int visible, int lineStep) = 0;
    virtual void Hide() = 0;
    virtual void SetTotal(int range) = 0;  // new range, position clamped, no notification
    virtual int Pos() const = 0;
    virtual int MaxPos() const = 0;
    virtual void SetPos(int pos) = 0;  // no clamping, no notification
};

// What the tree asks of, and tells, its owner (the panel and the tree window).
class CXTreeOwner {
public:
    virtual ~CXTreeOwner() = default;
    // The node and its item are about to be freed: forget every reference to them.
    virtual void OnNodeDeleting(CXTreeNode*) {}
    virtual bool IsEditMode() { return true; }
    // A row height changed through SetRowHeight (the panel stores a note's size from it).
    virtual void OnRowHeightChanged(CXTreeNode*) {}
    // An in-place edit or a pending rename was cancelled: close the editor, stop the rename timer.
    virtual void OnEditCancelled() {}
    virtual void Redraw() {}
};

struct CXTreeHit {
    CXTreeNode* node = nullptr;
    int part = HT_NONE;
    int top = 0;  // the top of the node's row, client coordinates
};

// Scroll codes of ScrollRows.
enum : int {
    SR_LINE_UP = 1,
    SR_LINE_DOWN = 2,
    SR_PAGE_UP = 3,
    SR_PAGE_DOWN = 4,
    SR_REALIGN = 5,
};

// Drop modes.
enum : int { DM_BEFORE = 1, DM_AFTER = 2, DM_INTO = 3 };

// Navigation keys (the platform's virtual-key codes).
enum : int {
    KEY_PAGE_UP = 0x21,
    KEY_PAGE_DOWN = 0x22,
    KEY_END = 0x23,
    KEY_HOME = 0x24,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
};

class CXTreeModel : public CXTreeDoc {
public:
    // A tree that is not drawn: rows take fontHeight + 4 and texts measure nothing.
    explicit CXTreeModel(int fontHeight = kDefaultFontHeight);
    // The model keeps the references; metrics must outlive it, bar and owner may be null.
    explicit CXTreeModel(const CXTextMetrics& metrics, CXTreeScrollBar* bar = nullptr,
                         CXTreeOwner* owner = nullptr);
    ~CXTreeModel() override;  // tells the owner about every node; the document part frees them
    CXTreeModel(const CXTreeModel&) = delete;
    CXTreeModel& operator=(const CXTreeModel&) = delete;

    void SetOwner(CXTreeOwner* owner) { owner_ = owner; }
    CXTreeOwner* owner() const { return owner_; }
    void SetScrollBar(CXTreeScrollBar* bar) { bar_ = bar; }
    // The measure of the window that shows the tree; none when it goes.
    void SetMetrics(const CXTextMetrics* metrics);
    // A window shows the tree: its measure, bar and owner. The next layout puts the bar back where
    // it stood when the last window went.
    void AttachView(const CXTextMetrics& metrics, CXTreeScrollBar* bar, CXTreeOwner* owner);
    // The window is gone: the bar, the owner and the measure it lent go with it (the bar's position
    // is kept); the drawing state that pointed into the window (drop, edit and pending marks,
    // grips) is dropped.
    void DetachView();

    // ---- Rows (tree_model.cpp)
    CXTreeNode* FirstRow() const;
    CXTreeNode* NextRow(const CXTreeNode* node) const;
    CXTreeNode* PrevRow(const CXTreeNode* node) const;
    bool IsRow(const CXTreeNode* node) const;
    // The row height as drawn: the wanted height limited to the drawing height.
    int RowHeight(const CXTreeNode* node) const;

    // ---- Layout and scrolling (tree_layout.cpp)
    void SetClientRect(const Rect& client);  // the window was sized
    void Layout(bool recount);
    void ScrollRows(int code);
    void AlignToBar();  // the bar moved: take the top row from its position, leave the bar
    void EnsureVisible(CXTreeNode* node);
    CXTreeNode* LastFullyVisibleRow();
    // The row's rectangle in content coordinates, or in client coordinates (scroll position
    // subtracted); empty when the node is no row.
    Rect RowRect(const CXTreeNode* node, bool client) const;
    CXTreeHit HitTest(Point p);
    CXRowGeometry Geometry(const CXTreeNode* node, int top) const;
    // Calls f(node, top) for every drawn row, from the top row down.
    template <class F>
    void ForEachDrawnRow(F&& f);
    CXTreeNode* FirstVisible();  // the top row, recomputed when none
    void SetFirstVisible(CXTreeNode* node) { firstVisible_ = node; }
    const Rect& DrawRect() const { return drawRect_; }
    const Rect& ClientRect() const { return client_; }
    int TotalHeight() const { return totalHeight_; }
    int ScrollPos() const;
    // One step of resizing a note by its grip with the pointer at y: the height follows the
    // pointer's movement from anchor, kept between one text line and the drawing height; anchor
    // follows the pointer only while the height does.
    void ResizeNote(CXTreeNode* node, int& anchor, int y);

    // ---- Selection and keys (tree_selection.cpp)
    void ClearSelection();
    void SetCurrent(CXTreeNode* node, bool selected);
    void SelectOnly(CXTreeNode* node, bool reveal);
    void SelectRange(CXTreeNode* a, CXTreeNode* b);
    void GetSelectedTops(std::vector<CXTreeNode*>& list) const;
    size_t CountSelected() const;  // in the whole tree
    // The rubber band over `band` (content coordinates): rows it touches are selected, rows it left
    // are unselected, and the rows of `initial` (the selection when it started with Shift or Ctrl)
    // keep their mark away from the band; with Ctrl the band toggles them instead.
    void ApplyBand(const Rect& band, const std::vector<CXTreeNode*>& initial, bool ctrl);
    CXTreeNode* CurrentNode() const { return currentNode_; }
    // Up, Down, Home, End, Page Up, Page Down, Left, Right and the letter and digit keys; true when
    // the key was one of them (the window then hides the item tooltip).
    bool OnNavigationKey(int key);

    // ---- Record text (tree_data.cpp)
    // The dragged selection: each selected top with its own level as base, hidden nodes left out.
    void WriteSelection(CXArchive& writer) const;
    // Clears NF_DRAGGED on every node and on the root.
    void ClearDraggedMarks();
    // Inserts the item records of the archive under parent at position (as InsertNode); records
    // whose level is below unwrap are skipped. Records that cannot be inserted whole (an item record
    // without a level, one that jumps more than one level down, or one nested deeper than a level
    // can count) insert nothing: the answer is false and the tree stays as it was.
    bool InsertFromData(CXArchive& records, CXTreeNode* parent, CXTreeNode* position, int unwrap);

    // ---- Dropping (tree_drop.cpp)
    // A drag hovers at p (client coordinates): decides the drop node and mode; false where nothing
    // can be dropped (the tree's own panel or the dragged items themselves).
    bool DragOver(Point p);
    // Inserts the records at the drop node by the drop mode; false without a drop node.
    bool DropRecords(CXArchive& records);
    // Scrolls by one row when y (client coordinates) is near the top or bottom edge around node.
    void AutoScroll(CXTreeNode* node, int y);

    // ---- State shared with the tree window
    CXTreeNode* DropNode() const { return dropNode_; }
    int DropMode() const { return dropMode_; }
    void SetDrop(CXTreeNode* node, int mode) { dropNode_ = node, dropMode_ = mode; }
    void SetCurrentNode(CXTreeNode* node) { currentNode_ = node; }  // drag-over marks without flags
    CXTreeNode* EditNode() const { return editNode_; }
    int EditKind() const { return editKind_; }
    void SetEdit(CXTreeNode* node, int kind) { editNode_ = node, editKind_ = kind; }
    CXTreeNode* PendingNode() const { return pendingNode_; }
    int PendingKind() const { return pendingKind_; }
    void SetPending(CXTreeNode* node, int kind) { pendingNode_ = node, pendingKind_ = kind; }
    void CancelPendingEdit();  // forgets the pending rename and the edited node
    // Resize grips of the notes drawn last, in client coordinates.
    void ClearNoteGrips() { noteGrips_.clear(); }
    void AddNoteGrip(CXTreeNode* node, const Rect& grip) { noteGrips_.emplace_back(node, grip); }
    CXTreeNode* NoteGripAt(Point p) const;

protected:
    // What the document part tells its view.
    void Changed(bool relayout) override;  // layout now, or at the end of the update
    void Redraw() override;
    void OnUpdateEnded() override;
    void OnNodeInserted(CXTreeNode* node) override;
    void OnSubtreeDeleting(CXTreeNode* top, const std::vector<CXTreeNode*>& subtree) override;
    void OnCollapsing(CXTreeNode* node) override;
    void OnRowHeightChanged(CXTreeNode* node) override;
    void OnFilterApplied() override;

private:
    void ForgetNode(CXTreeNode* node, CXTreeNode* top);
    int SumRowHeights() const;
    void MoveBar(int delta);
    void Realign(bool setBar);

    // Rows of a tree no window shows: the given text height, no widths.
    class Unmeasured : public CXTextMetrics {
    public:
        explicit Unmeasured(int height) : height_(height) {}
        int FontHeight() const override { return height_; }
        int TextWidth(TextView) const override { return 0; }

    private:
        int height_;
    };

    Unmeasured unmeasured_;
    const CXTextMetrics* metrics_;
    CXTreeScrollBar* bar_;
    CXTreeOwner* owner_;

    CXTreeNode* firstVisible_ = nullptr;
    CXTreeNode* currentNode_ = nullptr;
    CXTreeNode* dropNode_ = nullptr;
    int dropMode_ = 0;
    CXTreeNode* editNode_ = nullptr;
    int editKind_ = 0;
    CXTreeNode* pendingNode_ = nullptr;
    int pendingKind_ = 0;
    std::vector<std::pair<CXTreeNode*, Rect>> noteGrips_;

    int keptScrollPos_ = 0;  // the bar's position while no bar is attached
    bool restoreScrollPos_ = false;
    Rect client_;
    Rect drawRect_;
    int totalHeight_ = 0;

    bool layoutPending_ = false;
    bool recountPending_ = false;
};

template <class F>
void CXTreeModel::ForEachDrawnRow(F&& f) {
    int top = drawRect_.top;
    for (CXTreeNode* n = FirstVisible(); n && top < drawRect_.bottom; n = NextRow(n)) {
        f(n, top);
        top += RowHeight(n);
    }
}

}  // namespace lc
