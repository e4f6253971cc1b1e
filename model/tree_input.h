// The decisions behind the tree window's mouse and keyboard, free of windows: the double-click
// test, selection on press and on click, when a press becomes a drag, the rubber band, auto-scroll,
// resizing a note, which in-place edit a key opens and where the editor goes.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "model/tree_model.h"

namespace lc {

// What is edited in place.
enum : int { EK_NAME = 1, EK_BODY = 2, EK_PARAM = 3 };
// The item text kind an edit kind reads and stores.
int EditTextKind(int editKind);

// The last left press, for the double-click test.
struct CXPressRecord {
    int x = -1;  // -1 before the first press
    int y = 0;
    uint32_t time = 0;

    struct Metrics {
        uint32_t time = 500;  // the platform's double-click time and area
        int width = 4;
        int height = 4;
    };
    enum Result { FIRST, CANCEL_PENDING, DOUBLE };
    // FIRST: an ordinary press. CANCEL_PENDING: within the double-click time but elsewhere (a pending
    // rename is cancelled, then the press goes on). DOUBLE: handle as a double click.
    Result Test(Point p, uint32_t now, const Metrics& m) const;
    void Record(Point p, uint32_t now) { x = p.x, y = p.y, time = now; }
};

// Selection on pressing a row; true when it changed the selection to the pressed node alone.
bool PressSelect(CXTreeModel& tree, CXTreeNode* node, bool shift, bool ctrl);

// A press turns into a drag once the pointer is farther than this from the press point: the
// platform's drag distances, but at least 20 pixels unless the press was right of the label.
bool IsDragMove(Point press, Point now, int dragWidth, int dragHeight, int part);

// What a click (a press released without a drag) does after its selection.
enum ClickAction { CLICK_NONE, CLICK_EDIT_PARAM, CLICK_EDIT_BODY, CLICK_ARM_RENAME };
struct CXClickContext {
    bool shift = false, ctrl = false;
    bool changed = false;     // PressSelect's answer
    bool editMode = true;     // the owner's edit mode
    bool editorOpen = false;  // the in-place editor is open
};
ClickAction Click(CXTreeModel& tree, CXTreeNode* node, int part, const CXClickContext& c);

// The edit F2 (Ctrl+F2) or F3 opens on the current node; false when the key opens none.
bool EditForKey(const CXTreeNode* current, int key, bool ctrl, int& kind, bool& selectAll);
constexpr int KEY_F2 = 0x71, KEY_F3 = 0x72;

// Where the in-place editor goes for a row and an edit kind, in client coordinates.
Rect EditorRect(const CXTreeNode& node, const CXRowGeometry& g, int editKind);
// The rectangle a row's tooltip is placed at (client coordinates): the label widened to the left.
Rect TipRect(const CXRowGeometry& g);

// The drawn row at height y (client coordinates), none below the last one.
CXTreeNode* DrawnRowAt(CXTreeModel& tree, int y);

// While the pointer is near the top or bottom during a rubber band or a drag: scroll by the row
// before or after the node under the pointer, and re-align. True when it scrolled.
bool AutoScroll(CXTreeModel& tree, CXTreeScrollBar& bar, CXTreeNode* node, int y);

// The rubber band: the selection becomes the rows under the band, or with Ctrl the rows under it
// toggled against the selection at the start. With Shift the rows under it join that selection.
class CXMarquee {
public:
    void Begin(const CXTreeModel& tree, bool shift, bool ctrl);
    // Applies the band (content coordinates) in one walk over the rows; true when a mark changed.
    bool Apply(CXTreeModel& tree, const Rect& band);
    static Rect Between(Point a, Point b);  // normalised

private:
    std::unordered_set<const CXTreeNode*> initial_;
    bool ctrl_ = false;
};

// Dragging a note's resize grip.
class CXNoteResize {
public:
    void Begin(CXTreeNode* node, int y) { node_ = node, anchor_ = y; }
    // The pointer is at y: the note's new height, between one text line and the drawing height.
    int Move(const CXTreeModel& tree, int y);
    CXTreeNode* node() const { return node_; }

private:
    CXTreeNode* node_ = nullptr;
    int anchor_ = 0;
};

}  // namespace lc
