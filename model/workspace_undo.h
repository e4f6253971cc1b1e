// Undo and redo over the workspace document. A step keeps only what its change touched: one entry
// a change record, each able to turn the document back and forth over that change. What a step
// removed (a subtree, a panel, a page) is kept alive in it, parked out of the document, and goes
// back as it was; every node, panel and page keeps its identity through undo and redo, so a view
// keeps its expanded groups, selection and scroll place. Whatever changes the document brackets
// its change with CXUndoStep; steps inside a step are part of it, and a change the document reports
// outside a step is a step of its own. The steps live in memory only, for as long as the program runs.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "model/rect.h"
#include "model/workspace_change.h"
#include "util/text.h"

namespace lc {

class CXWorkspaceDoc;
struct CXDocPage;
struct CXNodeContent;

// One change as a step keeps it. Applying it turns the document over the change (back when it is
// done, forth when it is undone); `held` says whether what it took out is out of the document now.
struct CXUndoEntry {
    CXChangeKind kind;
    CXDocPage* page = nullptr;  // the page changed; a panel's page; a panel moved: where it came from
    CXDocPage* other = nullptr;  // a panel moved: where it went
    CXDocPanel* panel = nullptr;
    CXTreeNode* node = nullptr;
    CXTreeNode* parent = nullptr;
    CXTreeNode* after = nullptr;
    int index = 0, otherIndex = 0;  // pages and panels: the places before and after (moves, swaps)
    bool swap = false;              // pages traded places
    bool held = false;
    std::unique_ptr<CXDocPage> heldPage;
    std::unique_ptr<CXDocPanel> heldPanel;
    std::unique_ptr<CXNodeContent> content;  // the other content of a node changed
    Text name;                               // the other name of a page or panel
    Colour colour = 0;
    Rect rect;
    size_t bytes = 0;  // what it keeps alive, about

    CXUndoEntry();
    explicit CXUndoEntry(CXChangeKind k);
    ~CXUndoEntry();
    CXUndoEntry(CXUndoEntry&&) noexcept;
    CXUndoEntry& operator=(CXUndoEntry&&) noexcept;
};

class CXWorkspaceUndo {
public:
    // Older steps are forgotten beyond this many, or once what they keep passes this many bytes: a
    // program of 2 GB must not spend it on history.
    static constexpr size_t kMaxSteps = 100;
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    explicit CXWorkspaceUndo(CXWorkspaceDoc& doc) : doc_(doc) {}
    ~CXWorkspaceUndo();
    CXWorkspaceUndo(const CXWorkspaceUndo&) = delete;
    CXWorkspaceUndo& operator=(const CXWorkspaceUndo&) = delete;

    // Brackets one change; the outermost pair makes the step, and only when something saved
    // changed. Use CXUndoStep rather than calling these.
    void Begin();
    void End();

    bool CanUndo() const { return done_ > 0 && depth_ == 0 && !applying_; }
    bool CanRedo() const { return done_ < steps_.size() && depth_ == 0 && !applying_; }
    bool Undo();
    bool Redo();
    // Forgets every step; the workspace as it is now (as read from its files) is where undo starts.
    void Clear();
    size_t StepCount() const { return steps_.size(); }
    // About the bytes the steps keep alive.
    size_t HistoryBytes() const { return bytes_; }
    // Whether a step is being taken back or done again.
    bool applying() const { return applying_; }

    // ---- what the document tells
    // One change. True when the step keeps the entry (a removed subtree, panel or page then stays
    // alive in it); false when it is not recorded, and what the entry holds goes with it.
    bool Note(CXUndoEntry entry);
    // No memory to record the step under way: the history goes (the change stays).
    void Drop() {
        Forget();
        recording_ = false;
    }
    // Before each allocation the history makes for a change: the probe a test set may throw
    // std::bad_alloc there, as running out of memory would.
    void WillAllocate() const {
        if (allocationProbe_) allocationProbe_();
    }
    void SetAllocationProbe(std::function<void()> probe) { allocationProbe_ = std::move(probe); }
    // The page's origin moved by (dx, dy) under its panels (its view stopped being scrolled): the
    // places the steps keep for panels of that page move with it, so that a step taken back puts a
    // panel where it was among the others.
    void ShiftPlaces(const CXDocPage& page, int dx, int dy);
    // Whether anything was recorded since the outermost Begin, for the document's summary.
    int depth() const { return depth_; }

private:
    struct Step {
        std::vector<CXUndoEntry> entries;
        CXDocPage* currentBefore = nullptr;
        CXDocPage* currentAfter = nullptr;
        size_t bytes = 0;
    };
    // Frees what the step keeps out of the document, the entries in the order that leaves no
    // entry pointing into something freed already.
    void Release(Step& step, bool done);
    void Apply(Step& step, bool back);
    void Toggle(CXUndoEntry& e, bool back);
    // Whether the entry is covered by something the open step added (its panel or page, the
    // node's parent).
    bool Covered(const CXUndoEntry& e) const;
    // The outermost step opens and closes; a closed step with entries is pushed.
    void Open();
    void Close();
    // The step joins the history; on no memory for that, the history goes.
    void Push(Step&& step);
    void DropOldest();
    void Forget();

    CXWorkspaceDoc& doc_;
    std::deque<Step> steps_;
    size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
    size_t bytes_ = 0;
    int depth_ = 0;
    bool applying_ = false;
    bool recording_ = false;  // the outermost Begin came while no step was being applied
    bool started_ = false;    // a change outside a step is a step only after the first Clear
    Step open_;
    std::unordered_set<const void*> added_;  // pages, panels and nodes the open step added
    CXTreeNode* restored_ = nullptr;          // the node the last step applied brought back
    CXDocPanel* restoredPanel_ = nullptr;
    std::vector<CXDocPanel*> touched_;  // trees whose nodes the step applied took out or put back
    std::function<void()> allocationProbe_;
};

// One change of the user's, as a scope.
class CXUndoStep {
public:
    explicit CXUndoStep(CXWorkspaceUndo& undo) : undo_(undo) { undo_.Begin(); }
    ~CXUndoStep() { undo_.End(); }
    CXUndoStep(const CXUndoStep&) = delete;
    CXUndoStep& operator=(const CXUndoStep&) = delete;

private:
    CXWorkspaceUndo& undo_;
};

}  // namespace lc
