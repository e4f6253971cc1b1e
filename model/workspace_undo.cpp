#include "model/workspace_undo.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "model/archive.h"
#include "model/page_file.h"
#include "model/workspace_doc.h"

namespace lc {
namespace {

bool SameRecord(const std::shared_ptr<const CXWorkspaceUndo::PageState>& a,
                const std::shared_ptr<const CXWorkspaceUndo::PageState>& b) {
    return a == b || a->record == b->record;
}

// What a step compares: the pages as their files would hold them.
bool SameSaved(const CXWorkspaceUndo::State& a, const CXWorkspaceUndo::State& b) {
    if (a.pages.size() != b.pages.size()) return false;
    for (size_t i = 0; i < a.pages.size(); ++i) {
        if (!SameRecord(a.pages[i], b.pages[i])) return false;
    }
    return true;
}

bool SamePage(const CXWorkspaceUndo::PageState& a, const CXWorkspaceUndo::PageState& b) {
    return a.record == b.record && a.horizontalOffset == b.horizontalOffset &&
           a.verticalOffset == b.verticalOffset && a.filterTexts == b.filterTexts;
}

}  // namespace

CXWorkspaceUndo::State CXWorkspaceUndo::Capture(const State& like) const {
    return Capture(like, WriteEveryPage(doc_));
}

CXWorkspaceUndo::State CXWorkspaceUndo::Capture(const State& like, std::vector<Text> records) const {
    State state;
    state.current = doc_.current();
    for (size_t i = 0; i < records.size(); ++i) {
        auto page = std::make_shared<PageState>();
        page->record = std::move(records[i]);
        const CXDocPage& docPage = *doc_.Page(int(i));
        page->horizontalOffset = docPage.horizontalOffset;
        page->verticalOffset = docPage.verticalOffset;
        for (const auto& panel : docPage.panels) page->filterTexts.push_back(panel->filterText);
        // The same page at the same place is the usual case; a page moved is found elsewhere.
        std::shared_ptr<const PageState> shared;
        if (i < like.pages.size() && SamePage(*like.pages[i], *page)) {
            shared = like.pages[i];
        } else {
            for (const auto& other : like.pages) {
                if (SamePage(*other, *page)) shared = other;
            }
        }
        state.pages.push_back(shared ? shared : std::move(page));
    }
    return state;
}

void CXWorkspaceUndo::Apply(const State& target) {
    applying_ = true;
    const State now = Capture(target);
    const size_t n = now.pages.size(), m = target.pages.size();
    // Only the pages between an equal start and an equal end are rebuilt.
    size_t first = 0;
    while (first < std::min(n, m) && SameRecord(now.pages[first], target.pages[first])) ++first;
    size_t tail = 0;
    while (tail < std::min(n, m) - first && SameRecord(now.pages[n - 1 - tail], target.pages[m - 1 - tail]))
        ++tail;

    // The views hear once of the pages that came and of the one shown.
    doc_.BeginBatch();
    for (size_t k = n - tail; k-- > first;) doc_.RemovePage(int(k));
    for (size_t j = first; j < m - tail; ++j) {
        const PageState& page = *target.pages[j];
        CXArchive archive;
        archive.SetText(page.record);
        archive.LoadText();
        ReadPage(archive, doc_);
        doc_.MovePage(doc_.PageCount() - 1, int(j));
        CXDocPage* rebuilt = doc_.Page(int(j));
        if (!rebuilt) continue;
        rebuilt->horizontalOffset = page.horizontalOffset;
        rebuilt->verticalOffset = page.verticalOffset;
        for (size_t p = 0; p < rebuilt->panels.size() && p < page.filterTexts.size(); ++p)
            rebuilt->panels[p]->filterText = page.filterTexts[p];
    }
    if (doc_.PageCount() > 0) doc_.SelectPage(std::clamp(target.current, 0, doc_.PageCount() - 1));
    doc_.EndBatch();
    last_ = target;
    hasLast_ = true;
    // Saved like any other change.
    doc_.Changed();
    applying_ = false;
}

void CXWorkspaceUndo::Begin() {
    if (depth_++ > 0) return;
    recording_ = !applying_;
    if (!recording_) return;
    try {
        opening_ = Capture(last_);
    } catch (const std::bad_alloc&) {
        Forget();
        recording_ = false;
    }
}

void CXWorkspaceUndo::End() {
    if (depth_ == 0 || --depth_ > 0) return;
    if (!recording_) return;
    try {
        State after = Capture(opening_);
        Push(std::move(opening_), std::move(after));
    } catch (const std::bad_alloc&) {
        Forget();
    }
    opening_ = State();
}

void CXWorkspaceUndo::Record() {
    if (depth_ > 0 || applying_) return;
    try {
        State now = Capture(last_);
        if (hasLast_) {
            Push(std::move(last_), std::move(now));
        } else {
            last_ = std::move(now);
            hasLast_ = true;
        }
    } catch (const std::bad_alloc&) {
        Forget();
    }
}

void CXWorkspaceUndo::Forget() {
    steps_.clear();
    done_ = 0;
    opening_ = State();
    last_ = State();
    hasLast_ = false;
}

size_t CXWorkspaceUndo::HistoryBytes() const {
    std::unordered_set<const PageState*> now;
    for (const auto& page : last_.pages) now.insert(page.get());
    std::unordered_set<const PageState*> counted;
    size_t bytes = 0;
    for (const Step& step : steps_) {
        for (const State* state : {&step.before, &step.after}) {
            for (const auto& page : state->pages) {
                if (now.count(page.get()) || !counted.insert(page.get()).second) continue;
                bytes += page->record.size() * sizeof(char16_t);
            }
        }
    }
    return bytes;
}

void CXWorkspaceUndo::Push(State before, State after) {
    if (!SameSaved(before, after)) {
        // A new step drops the steps that were taken back.
        steps_.erase(steps_.begin() + std::ptrdiff_t(done_), steps_.end());
        steps_.push_back(Step{std::move(before), after});
        last_ = std::move(after);
        hasLast_ = true;
        // The newest step is always kept, however large.
        while (steps_.size() > kMaxSteps || (steps_.size() > 1 && HistoryBytes() > kMaxBytes)) steps_.pop_front();
        done_ = steps_.size();
        return;
    }
    last_ = std::move(after);
    hasLast_ = true;
}

bool CXWorkspaceUndo::Undo() {
    if (!CanUndo() || applying_) return false;
    --done_;
    Apply(steps_[done_].before);
    return true;
}

bool CXWorkspaceUndo::Redo() {
    if (!CanRedo() || applying_) return false;
    Apply(steps_[done_].after);
    ++done_;
    return true;
}

void CXWorkspaceUndo::Clear() {
    Clear(WriteEveryPage(doc_));
}

void CXWorkspaceUndo::Clear(std::vector<Text> records) {
    steps_.clear();
    done_ = 0;
    last_ = Capture(State(), std::move(records));
    hasLast_ = true;
}

}  // namespace lc
