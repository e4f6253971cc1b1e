#include "model/workspace_undo.h"

#include <algorithm>
#include <new>

#include "model/workspace_doc.h"

namespace lc {

CXUndoEntry::CXUndoEntry() : kind(CXChangeKind::kNodeChanged) {}
CXUndoEntry::CXUndoEntry(CXChangeKind k) : kind(k) {}
CXUndoEntry::~CXUndoEntry() = default;
CXUndoEntry::CXUndoEntry(CXUndoEntry&&) noexcept = default;
CXUndoEntry& CXUndoEntry::operator=(CXUndoEntry&&) noexcept = default;

CXWorkspaceUndo::~CXWorkspaceUndo() {
    Forget();
}

// ---- recording

void CXWorkspaceUndo::Begin() {
    if (depth_++ > 0) return;
    Open();
}

void CXWorkspaceUndo::End() {
    if (depth_ == 0 || --depth_ > 0) return;
    Close();
    doc_.StepEnded();
}

void CXWorkspaceUndo::Open() {
    recording_ = !applying_;
    open_ = Step();
    open_.currentBefore = doc_.Page(doc_.current());
    added_.clear();
}

void CXWorkspaceUndo::Close() {
    if (recording_ && !open_.entries.empty()) {
        open_.currentAfter = doc_.Page(doc_.current());
        try {
            Push(std::move(open_));
        } catch (const std::bad_alloc&) {
            // The step ends in a destructor: nothing may leave here. The step goes with the rest.
            Drop();
        }
    }
    open_ = Step();
    added_.clear();
    recording_ = false;
}

bool CXWorkspaceUndo::Covered(const CXUndoEntry& e) const {
    const auto added = [this](const void* p) { return p && added_.count(p) != 0; };
    switch (e.kind) {
    case CXChangeKind::kNodesAdded:
        return added(e.panel) || added(e.page) || added(e.parent);
    case CXChangeKind::kNodeChanged:
        return added(e.panel) || added(e.page) || added(e.node);
    case CXChangeKind::kNodesRemoved:
    case CXChangeKind::kPanelRect:
    case CXChangeKind::kPanelName:
    case CXChangeKind::kPanelColour:
        return added(e.panel) || added(e.page);
    case CXChangeKind::kPanelAdded:
    case CXChangeKind::kPanelRemoved:
    case CXChangeKind::kPageName:
    case CXChangeKind::kPageColour:
        return added(e.page);
    case CXChangeKind::kPanelMoved:
        return added(e.page) && added(e.other);
    case CXChangeKind::kPageAdded:
    case CXChangeKind::kPageRemoved:
    case CXChangeKind::kPageMoved:
        return false;
    }
    return false;
}

bool CXWorkspaceUndo::Note(CXUndoEntry entry) {
    if (applying_) return false;
    const bool alone = depth_ == 0;
    if (alone && !started_) return false;
    if (alone) {
        ++depth_;
        Open();
    }
    bool kept = false;
    if (recording_) {
        try {
            WillAllocate();
            // What the open step added covers what happens inside it: taking the addition back
            // takes all of that with it.
            const void* came = entry.kind == CXChangeKind::kNodesAdded   ? static_cast<const void*>(entry.node)
                               : entry.kind == CXChangeKind::kPanelAdded ? static_cast<const void*>(entry.panel)
                               : entry.kind == CXChangeKind::kPageAdded  ? static_cast<const void*>(entry.page)
                                                                         : nullptr;
            const bool covered = Covered(entry);
            // Nodes inside a panel or page the step added need no place of their own.
            const bool inAdded = entry.kind == CXChangeKind::kNodesAdded &&
                                 (added_.count(entry.panel) != 0 || added_.count(entry.page) != 0);
            if (came && !inAdded) added_.insert(came);
            if (!covered) {
                entry.bytes += sizeof(CXUndoEntry);
                const size_t bytes = entry.bytes;
                open_.entries.push_back(std::move(entry));
                open_.bytes += bytes;
                bytes_ += bytes;
                kept = true;
            }
        } catch (const std::bad_alloc&) {
            // No memory to record the step: the history goes, the change stays.
            Drop();
        }
    }
    if (alone) {
        --depth_;
        Close();
    }
    return kept;
}

void CXWorkspaceUndo::Push(Step&& step) {
    // A new step drops the steps that were taken back, the newest first.
    while (steps_.size() > done_) {
        Release(steps_.back(), false);
        steps_.pop_back();
    }
    WillAllocate();
    // Takes the step only once there is room for it; until then it stays the open one.
    steps_.push_back(std::move(step));
    // The newest step is always kept, however large.
    while (steps_.size() > kMaxSteps || (steps_.size() > 1 && bytes_ > kMaxBytes)) DropOldest();
    done_ = steps_.size();
}

void CXWorkspaceUndo::DropOldest() {
    Release(steps_.front(), true);
    steps_.pop_front();
}

void CXWorkspaceUndo::Release(Step& step, bool done) {
    // A done step holds what it removed, an undone one what it added; what an earlier entry of a
    // done step parked may lie in a panel a later one holds, and the other way round when undone.
    const auto release = [](CXUndoEntry& e) {
        if (e.held && e.node && e.panel &&
            (e.kind == CXChangeKind::kNodesAdded || e.kind == CXChangeKind::kNodesRemoved))
            e.panel->tree().FreeDetached(e.node);
        e.heldPanel.reset();
        e.heldPage.reset();
    };
    if (done) {
        for (CXUndoEntry& e : step.entries) release(e);
    } else {
        for (auto it = step.entries.rbegin(); it != step.entries.rend(); ++it) release(*it);
    }
    step.entries.clear();
    bytes_ -= std::min(bytes_, step.bytes);
    step.bytes = 0;
}

void CXWorkspaceUndo::Forget() {
    for (size_t i = 0; i < done_ && i < steps_.size(); ++i) Release(steps_[i], true);
    Release(open_, true);
    for (size_t i = steps_.size(); i-- > done_;) Release(steps_[i], false);
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    added_.clear();
}

void CXWorkspaceUndo::ShiftPlaces(const CXDocPage& page, int dx, int dy) {
    const auto shift = [dx, dy](Rect& r) { r = Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; };
    const auto follow = [&](Step& step) {
        for (CXUndoEntry& e : step.entries) {
            if (!e.panel || e.panel->page() != &page) continue;
            if (e.kind == CXChangeKind::kPanelRect) shift(e.rect);
            // A panel the step keeps out of the document comes back into the page as it is now.
            if (e.heldPanel) shift(e.heldPanel->rect);
        }
    };
    for (Step& step : steps_) follow(step);
    follow(open_);
}

void CXWorkspaceUndo::Clear() {
    Forget();
    started_ = true;
}

// ---- applying

void CXWorkspaceUndo::Toggle(CXUndoEntry& e, bool back) {
    switch (e.kind) {
    case CXChangeKind::kNodesAdded:
    case CXChangeKind::kNodesRemoved:
        touched_.push_back(e.panel);
        if (e.held) {
            e.panel->tree().RelinkSubtree(e.node, e.parent, e.after);
            e.held = false;
            restored_ = e.node;
            restoredPanel_ = e.panel;
        } else {
            e.panel->tree().DetachSubtree(e.node);
            e.held = true;
        }
        break;
    case CXChangeKind::kNodeChanged: {
        CXNodeContent now = e.panel->tree().ContentOf(e.node);
        e.panel->tree().SetContent(e.node, *e.content);
        *e.content = std::move(now);
        break;
    }
    case CXChangeKind::kPanelAdded:
    case CXChangeKind::kPanelRemoved:
        if (e.held) {
            doc_.InsertPanel(*e.page, e.index, std::move(e.heldPanel));
            e.held = false;
        } else {
            e.heldPanel = doc_.TakePanel(*e.panel);
            e.held = true;
        }
        break;
    case CXChangeKind::kPanelMoved:
        if (back)
            doc_.PlacePanel(*e.panel, *e.page, e.index);
        else
            doc_.PlacePanel(*e.panel, *e.other, e.otherIndex);
        break;
    case CXChangeKind::kPanelRect: {
        const Rect now = e.panel->rect;
        doc_.SetPanelRect(*e.panel, e.rect);
        e.rect = now;
        break;
    }
    case CXChangeKind::kPanelName: {
        Text now = e.panel->name;
        doc_.SetPanelName(*e.panel, e.name);
        e.name = std::move(now);
        break;
    }
    case CXChangeKind::kPanelColour: {
        const Colour now = e.panel->colour;
        doc_.SetPanelColour(*e.panel, e.colour);
        e.colour = now;
        break;
    }
    case CXChangeKind::kPageAdded:
    case CXChangeKind::kPageRemoved:
        if (e.held) {
            doc_.InsertPage(e.index, std::move(e.heldPage));
            e.held = false;
        } else {
            e.heldPage = doc_.TakePage(doc_.IndexOf(e.page));
            e.held = true;
        }
        break;
    case CXChangeKind::kPageMoved:
        if (e.swap)
            doc_.SwapPages(e.index, e.otherIndex);
        else if (back)
            doc_.MovePage(e.otherIndex, e.index);
        else
            doc_.MovePage(e.index, e.otherIndex);
        break;
    case CXChangeKind::kPageName: {
        const int index = doc_.IndexOf(e.page);
        Text now = e.page->name;
        doc_.SetPageName(index, e.name);
        e.name = std::move(now);
        break;
    }
    case CXChangeKind::kPageColour: {
        const int index = doc_.IndexOf(e.page);
        const Colour now = e.page->colour;
        doc_.SetPageColour(index, e.colour);
        e.colour = now;
        break;
    }
    }
}

void CXWorkspaceUndo::Apply(Step& step, bool back) {
    applying_ = true;
    restored_ = nullptr;
    restoredPanel_ = nullptr;
    touched_.clear();
    if (back) {
        for (auto it = step.entries.rbegin(); it != step.entries.rend(); ++it) Toggle(*it, true);
    } else {
        for (CXUndoEntry& e : step.entries) Toggle(e, false);
    }
    // Nodes that came back carry the filter marks of when they went: a filtered tree is filtered again.
    std::sort(touched_.begin(), touched_.end());
    touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
    for (CXDocPanel* panel : touched_) {
        CXTreeModel& tree = panel->tree();
        if (doc_.PageOf(panel) >= 0 && tree.FilterActive()) tree.ApplyFilter(Text(tree.FilterText()));
    }
    touched_.clear();
    // The page the step left or found is shown, and a node it brought back is selected there.
    const int shown = doc_.IndexOf(back ? step.currentBefore : step.currentAfter);
    if (shown >= 0 && shown != doc_.current()) doc_.SelectPage(shown);
    if (restored_ && doc_.PageOf(restoredPanel_) >= 0 && restoredPanel_->tree().HoldsNode(restored_))
        restoredPanel_->tree().SelectOnly(restored_, true);
    applying_ = false;
    doc_.StepEnded();
}

bool CXWorkspaceUndo::Undo() {
    if (!CanUndo()) return false;
    --done_;
    Apply(steps_[done_], true);
    return true;
}

bool CXWorkspaceUndo::Redo() {
    if (!CanRedo()) return false;
    Apply(steps_[done_], false);
    ++done_;
    return true;
}

}  // namespace lc
