// Undo and redo over the workspace document. A step is what the saved workspace looked like
// before and after one change of the user's; taking it back puts the pages it touched back as
// they were, nodes in their places with their items. Whatever changes the document (a command, a
// drag, an import, a restore) brackets its change with CXUndoStep; steps inside a step are part of
// it. A change made outside a step that the document is told of (CXWorkspaceDoc::Changed) is a step
// of its own, from the workspace as the last step left it. The steps live in memory only, for as
// long as the program runs.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "util/text.h"

namespace lc {

class CXWorkspaceDoc;

class CXWorkspaceUndo {
public:
    // Older steps are forgotten beyond this many, or once the page texts they keep (beside the
    // workspace as it is now) pass this many bytes: a program of 2 GB must not spend it on history.
    static constexpr size_t kMaxSteps = 100;
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    explicit CXWorkspaceUndo(CXWorkspaceDoc& doc) : doc_(doc) {}
    CXWorkspaceUndo(const CXWorkspaceUndo&) = delete;
    CXWorkspaceUndo& operator=(const CXWorkspaceUndo&) = delete;

    // Brackets one change; the outermost pair makes the step, and only when something saved
    // changed. Use CXUndoStep rather than calling these.
    void Begin();
    void End();
    // What CXWorkspaceDoc::Changed calls: outside a step, whatever changed since the last step is
    // one. Before any step or Clear it only notes the workspace as it is.
    void Record();

    bool CanUndo() const { return done_ > 0 && depth_ == 0; }
    bool CanRedo() const { return done_ < steps_.size() && depth_ == 0; }
    // Each tells the document's observers that the workspace changed, so it is saved.
    bool Undo();
    bool Redo();
    // Forgets every step; the workspace as it is now (as read from its files) is where undo starts.
    void Clear();
    // The same from every page's record stream, written already (as WriteEveryPage gives them).
    void Clear(std::vector<Text> records);
    size_t StepCount() const { return steps_.size(); }
    // The bytes of page text the steps keep that the workspace as it is now does not share.
    size_t HistoryBytes() const;

    // One page as the step keeps it: its record stream, and what the view left in it that the
    // page file does not hold.
    struct PageState {
        Text record;
        int horizontalOffset = 0, verticalOffset = 0;
        std::vector<Text> filterTexts;
    };
    // Unchanged pages are shared between the states of neighbouring steps.
    struct State {
        std::vector<std::shared_ptr<const PageState>> pages;
        int current = -1;
    };

private:
    struct Step {
        State before, after;
    };
    // The document now, reusing the pages of `like` that are the same; `records` are the pages'
    // record streams when they are written already.
    State Capture(const State& like) const;
    State Capture(const State& like, std::vector<Text> records) const;
    void Apply(const State& target);
    // A step from before to after, when they differ; after is where the next one starts.
    void Push(State before, State after);
    // No memory left to record a step: the history goes, the change stays.
    void Forget();

    CXWorkspaceDoc& doc_;
    std::deque<Step> steps_;
    size_t done_ = 0;  // steps_[0, done_) are done, the rest undone
    int depth_ = 0;
    bool applying_ = false;
    bool recording_ = false;  // the outermost Begin came while no step was being applied
    State opening_;           // the document when the outermost Begin came
    State last_;              // the state last captured or applied, to share pages with
    bool hasLast_ = false;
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
