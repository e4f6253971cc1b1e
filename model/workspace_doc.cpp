#include "model/workspace_doc.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "model/snap_model.h"
#include "util/file.h"
#include "util/parallel.h"
#include "util/save_set.h"

namespace lc {
namespace {

// Page files loaded side by side; a bound, so that a folder with a page file numbered in the
// millions costs no more memory than a usual one.
constexpr int kPageFilesAtOnce = 64;
// With one page built at a time, a few threads reading keep the building busy (measured under Wine:
// three or four load 200,000 items as fast as sixteen); more would only hold more files at once.
constexpr size_t kLoadThreads = 4;

// The panel's rectangle snapped where its page shows it (scrolled by the page's offsets).
Rect SnappedOnPage(const Rect& r, const CXDocPage& page, int grid) {
    const int dx = page.horizontalOffset, dy = page.verticalOffset;
    return Rect{SnapToGrid(r.left - dx, grid) + dx, SnapToGrid(r.top - dy, grid) + dy,
                SnapToGrid(r.right - dx, grid) + dx, SnapToGrid(r.bottom - dy, grid) + dy};
}

PanelData DataOf(const CXDocPanel& panel) {
    PanelData data;
    data.name = panel.name;
    data.rect = panel.rect;
    data.colour = panel.colour;
    data.tree = &panel.tree();
    return data;
}

// An entry about one panel, on the page it lies on.
CXUndoEntry PanelEntry(CXChangeKind kind, CXDocPanel& panel) {
    CXUndoEntry entry(kind);
    entry.page = panel.page();
    entry.panel = &panel;
    return entry;
}

}  // namespace

// One page file read into a page that is not in the document yet. Page files are independent, so
// each is loaded on a worker; nothing here reaches the document, and its observers hear of the page
// only when the document adopts it on its own thread.
class CXWorkspaceDoc::PageLoad : public CXPageBuilder, private CXPageSource {
public:
    PageLoad(CXWorkspaceDoc& doc, const PanelSettings& settings) : doc_(doc), settings_(settings) {}

    // The file's text, decoded and split into its records.
    void Read(const Text& path) { opened_ = ReadPageFile(path, archive_); }
    // The page and its panels' trees from the records read; the records go.
    void Build() {
        if (!opened_) return;
        movedUp_ = ReadPage(archive_, *this);
        archive_ = CXArchive();
    }
    bool opened() const { return opened_; }
    int movedUp() const { return movedUp_; }
    CXDocPage* page() const { return page_.get(); }
    std::unique_ptr<CXDocPage> TakePage() { return std::move(page_); }

    // The files first ... first + count - 1, read and built side by side, the one at `lead` (when
    // among them) taken first; `done` hears of each file once it is loaded or could not be, on the
    // worker that loaded it.
    static std::vector<PageLoad> LoadFiles(CXWorkspaceDoc& doc, const PanelSettings& settings, int first,
                                           int count, int lead, const std::function<Text(int)>& pathOf,
                                           const std::function<void(int, PageLoad&)>& done) {
        std::vector<Text> paths;
        std::vector<PageLoad> loads;
        std::vector<int> order;
        loads.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            paths.push_back(pathOf(first + i));
            loads.emplace_back(doc, settings);
            order.push_back(i);
        }
        if (lead > first && lead < first + count)
            std::rotate(order.begin(), order.begin() + (lead - first), order.begin() + (lead - first) + 1);
        // Wine's heap turns allocations from several threads at once into waiting, and building
        // pages side by side measured no faster: one page is built at a time while others are read
        // or written.
        std::mutex building;
        RunInParallel(
            loads.size(),
            [&](size_t k) {
                const size_t i = size_t(order[k]);
                PageLoad& load = loads[i];
                load.Read(paths[i]);
                {
                    const std::lock_guard<std::mutex> hold(building);
                    load.Build();
                }
                done(first + int(i), load);
            },
            kLoadThreads);
        return loads;
    }

    void AddPage(TextView name, Colour colour) override {
        page_ = std::make_unique<CXDocPage>();
        page_->name = Text(name);
        page_->colour = colour & 0xFFFFFF;
    }

    CXTreeDoc* AddPanelFromData(const CXArchive& record, TextView name) override {
        if (!page_) return nullptr;
        Rect rect;
        Colour colour;
        ReadPanelRecord(record, rect, colour);
        page_->panels.push_back(doc_.MakePanel(Text(name), rect, colour, settings_));
        return &page_->panels.back()->tree();
    }

private:
    // The one page, as writing reads it.
    int PageCount() const override { return page_ ? 1 : 0; }
    Text PageName(int) const override { return page_->name; }
    Colour PageColour(int) const override { return page_->colour; }
    int PanelCount(int) const override { return int(page_->panels.size()); }
    PanelData Panel(int, int panel) const override { return DataOf(*page_->panels[size_t(panel)]); }

    CXWorkspaceDoc& doc_;
    PanelSettings settings_;
    CXArchive archive_;
    std::unique_ptr<CXDocPage> page_;
    bool opened_ = false;
    int movedUp_ = 0;
};

// The load itself: one thread walks the files as PageFileMap::LoadAll asks for them, a batch at a
// time, each file of a batch on a worker.
struct CXPageLoading::Impl {
    struct Loaded {
        std::unique_ptr<CXDocPage> page;
        int file;
    };

    // Written by the loading thread, read by the document's once the thread is joined.
    PageFileMap files;
    PageFileMap::Result result;
    std::vector<Loaded> pages;
    std::exception_ptr failure;

    std::thread thread;
    std::mutex mutex;
    std::condition_variable firstKnown;
    bool firstDone = false;  // under mutex
    CXDocPage* first = nullptr;

    void FirstIs(CXDocPage* page) {
        {
            const std::lock_guard<std::mutex> hold(mutex);
            if (firstDone) return;
            first = page;
            firstDone = true;
        }
        firstKnown.notify_all();
    }

    void Run(CXWorkspaceDoc& doc, const CXWorkspaceDoc::PanelSettings& settings, int count, int present,
             const std::function<Text(int)>& pathOf, int firstFile) {
        try {
            const int tried = PageFileMap::FilesTried(present);
            const auto done = [&](int file, CXWorkspaceDoc::PageLoad& load) {
                if (file == firstFile) FirstIs(load.page());
            };
            std::vector<CXWorkspaceDoc::PageLoad> batch;
            int begin = 0;
            result = files.LoadAll(
                count, present, [&](int i) { return PathExists(pathOf(i)); },
                [&](int i, PageFileMap::Result& r) {
                    if (size_t(i - begin) >= batch.size()) {
                        begin = i;
                        batch = CXWorkspaceDoc::PageLoad::LoadFiles(
                            doc, settings, i, std::min(tried - i, kPageFilesAtOnce), firstFile, pathOf, done);
                    }
                    CXWorkspaceDoc::PageLoad& load = batch[size_t(i - begin)];
                    if (!load.opened()) return false;
                    r.movedUp += load.movedUp();
                    if (std::unique_ptr<CXDocPage> page = load.TakePage())
                        pages.push_back(Loaded{std::move(page), i});
                    return true;
                });
        } catch (...) {
            failure = std::current_exception();
        }
        FirstIs(nullptr);
    }
};

CXPageLoading::CXPageLoading() : impl_(std::make_unique<Impl>()) {}

CXPageLoading::~CXPageLoading() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

CXDocPage* CXPageLoading::FirstPage() {
    std::unique_lock<std::mutex> hold(impl_->mutex);
    impl_->firstKnown.wait(hold, [this] { return impl_->firstDone; });
    return impl_->first;
}

// ---- panels

CXDocPanel::CXDocPanel(CXWorkspaceDoc& doc, int fontHeight) : doc_(doc), tree_(fontHeight) {
    tree_.SetWatcher(this);
}

CXDocPanel::~CXDocPanel() = default;

void CXDocPanel::OnNodeDeleting(CXTreeNode* node, bool) {
    // The change itself is reported with the removal.
    if (live_) doc_.NodeDeleting(node);
}

bool CXDocPanel::OnTreeChange(const CXTreeChange& change) {
    return live_ && doc_.TreeChanged(*this, change);
}

int CXDocPage::IndexOf(const CXDocPanel* panel) const {
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i].get() == panel) return int(i);
    }
    return -1;
}

// ---- the document

CXWorkspaceDoc::~CXWorkspaceDoc() {
    // The views go before the document; what is left needs telling no one. The steps let go of
    // what they keep while the pages it lies in are still there.
    observers_.clear();
    undo_.Clear();
    pages_.clear();
}

void CXWorkspaceDoc::AddObserver(CXWorkspaceObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void CXWorkspaceDoc::RemoveObserver(CXWorkspaceObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CXWorkspaceDoc::StepEnded() {
    if (!summaryPending_) return;
    summaryPending_ = false;
    Tell([](CXWorkspaceObserver& o) { o.OnWorkspaceChanged(); });
}

bool CXWorkspaceDoc::Report(CXUndoEntry entry, const CXChange& change, Record record) {
    if (entry.page) entry.page->unsaved = true;
    if (entry.other) entry.other->unsaved = true;
    const bool kept = record == Record::kUndoable && undo_.Note(std::move(entry));
    Tell([&change](CXWorkspaceObserver& o) { o.OnChange(change); });
    summaryPending_ = true;
    if (undo_.depth() == 0 && !undo_.applying()) StepEnded();
    return kept;
}

bool CXWorkspaceDoc::TreeChanged(CXDocPanel& panel, const CXTreeChange& change) {
    CXChangeKind kind = CXChangeKind::kNodeChanged;
    if (change.kind == CXTreeChangeKind::kAdded) kind = CXChangeKind::kNodesAdded;
    if (change.kind == CXTreeChangeKind::kRemoved) kind = CXChangeKind::kNodesRemoved;
    CXUndoEntry entry = PanelEntry(kind, panel);
    entry.node = change.node;
    entry.parent = change.parent;
    entry.after = change.after;
    Record record = Record::kUndoable;
    try {
        if (change.before) {
            undo_.WillAllocate();
            entry.content = std::make_unique<CXNodeContent>(*change.before);
            entry.bytes = entry.content->Bytes();
        }
        if (kind == CXChangeKind::kNodesRemoved) {
            entry.held = true;
            for (const CXTreeNode* n = change.node; n; n = NextInSubtree(n, change.node))
                entry.bytes += sizeof(CXTreeNode) + CXNodeStore::TextBytes(n);
        }
    } catch (const std::bad_alloc&) {
        // No memory to keep the node's old content: the history goes, the change stays, and it
        // is no step of its own either (a step without the old content could not be taken back).
        undo_.Drop();
        record = Record::kUnrecorded;
    }
    return Report(std::move(entry), CXChange{kind, IndexOf(panel.page()), &panel, change.node}, record);
}

void CXWorkspaceDoc::PanelEntered(CXDocPanel& panel, CXDocPage& page) {
    panel.page_ = &page;
    panel.live_ = true;
}

void CXWorkspaceDoc::TellNodesGoing(CXDocPanel& panel) {
    if (observers_.empty()) return;
    for (CXTreeNode* n : panel.tree().AllNodes()) Tell([n](CXWorkspaceObserver& o) { o.OnNodeDeleting(n); });
}

void CXWorkspaceDoc::EndBatch() {
    if (batch_ == 0 || --batch_ > 0) return;
    Tell([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    Tell([this](CXWorkspaceObserver& o) { o.OnPageSelected(current_); });
}

void CXWorkspaceDoc::NodeDeleting(CXTreeNode* node) {
    Tell([node](CXWorkspaceObserver& o) { o.OnNodeDeleting(node); });
}

CXDocPage* CXWorkspaceDoc::Page(int index) {
    return index >= 0 && index < PageCount() ? pages_[size_t(index)].get() : nullptr;
}

const CXDocPage* CXWorkspaceDoc::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[size_t(index)].get() : nullptr;
}

int CXWorkspaceDoc::AppendPage(TextView name, Colour colour) {
    auto page = std::make_unique<CXDocPage>();
    page->name = Text(name);
    page->colour = colour & 0xFFFFFF;
    return AdoptPage(std::move(page), true);
}

int CXWorkspaceDoc::AdoptPage(std::unique_ptr<CXDocPage> page, bool report) {
    CXDocPage* adopted = page.get();
    for (const auto& panel : page->panels) PanelEntered(*panel, *page);
    pages_.push_back(std::move(page));
    const int index = PageCount() - 1;
    if (report) {
        CXUndoEntry entry(CXChangeKind::kPageAdded);
        entry.page = adopted;
        entry.index = index;
        Report(std::move(entry), CXChange{CXChangeKind::kPageAdded, index});
    }
    TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    if (current_ < 0) {
        current_ = index;
        TellStructure([index](CXWorkspaceObserver& o) { o.OnPageSelected(index); });
    }
    // Told as if each panel had been added to the page in turn.
    for (size_t i = 0; i < pages_.back()->panels.size(); ++i)
        TellStructure([index](CXWorkspaceObserver& o) { o.OnPanelsChanged(index); });
    return index;
}

std::unique_ptr<CXDocPage> CXWorkspaceDoc::UnlinkPage(int index) {
    // Taken out first, so that no view finds the page while its nodes are announced.
    std::unique_ptr<CXDocPage> gone = std::move(pages_[size_t(index)]);
    pages_.erase(pages_.begin() + index);
    const int before = current_;
    if (current_ > index || current_ >= PageCount()) --current_;
    if (PageCount() == 0) current_ = -1;
    Tell([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    if (before == index || current_ != before)
        Tell([this](CXWorkspaceObserver& o) { o.OnPageSelected(current_); });
    for (const auto& panel : gone->panels) TellNodesGoing(*panel);
    return gone;
}

bool CXWorkspaceDoc::RemovePage(int index) {
    if (!Page(index)) return false;
    CXUndoEntry entry(CXChangeKind::kPageRemoved);
    entry.heldPage = UnlinkPage(index);
    entry.page = entry.heldPage.get();
    entry.index = index;
    entry.held = true;
    for (const auto& panel : entry.page->panels) entry.bytes += panel->tree().AllNodes().HeldBytes();
    // What the step does not keep is freed with the entry.
    Report(std::move(entry), CXChange{CXChangeKind::kPageRemoved, index});
    return true;
}

std::unique_ptr<CXDocPage> CXWorkspaceDoc::TakePage(int index) {
    if (!Page(index)) return nullptr;
    std::unique_ptr<CXDocPage> page = UnlinkPage(index);
    CXUndoEntry entry(CXChangeKind::kPageRemoved);
    entry.page = page.get();
    Report(std::move(entry), CXChange{CXChangeKind::kPageRemoved, index});
    return page;
}

void CXWorkspaceDoc::InsertPage(int index, std::unique_ptr<CXDocPage> page) {
    if (!page) return;
    index = std::clamp(index, 0, PageCount());
    CXDocPage* p = page.get();
    pages_.insert(pages_.begin() + index, std::move(page));
    if (current_ >= index) ++current_;
    if (current_ < 0) current_ = index;
    Tell([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    for (size_t i = 0; i < p->panels.size(); ++i) Tell([index](CXWorkspaceObserver& o) { o.OnPanelsChanged(index); });
    CXUndoEntry entry(CXChangeKind::kPageAdded);
    entry.page = p;
    Report(std::move(entry), CXChange{CXChangeKind::kPageAdded, index});
}

void CXWorkspaceDoc::MovePage(int from, int to) {
    if (!Page(from) || !Page(to) || from == to) return;
    CXDocPage* shown = Page(current_);
    std::unique_ptr<CXDocPage> page = std::move(pages_[size_t(from)]);
    CXDocPage* moved = page.get();
    pages_.erase(pages_.begin() + from);
    pages_.insert(pages_.begin() + to, std::move(page));
    for (int i = 0; i < PageCount(); ++i) {
        if (pages_[size_t(i)].get() == shown) current_ = i;
    }
    TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    CXUndoEntry entry(CXChangeKind::kPageMoved);
    entry.page = moved;
    entry.index = from;
    entry.otherIndex = to;
    Report(std::move(entry), CXChange{CXChangeKind::kPageMoved, to});
}

void CXWorkspaceDoc::SwapPages(int a, int b) {
    if (!Page(a) || !Page(b) || a == b) return;
    std::swap(pages_[size_t(a)], pages_[size_t(b)]);
    if (current_ == a)
        current_ = b;
    else if (current_ == b)
        current_ = a;
    TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    CXUndoEntry entry(CXChangeKind::kPageMoved);
    entry.page = Page(a);
    entry.other = Page(b);
    entry.index = a;
    entry.otherIndex = b;
    entry.swap = true;
    Report(std::move(entry), CXChange{CXChangeKind::kPageMoved, b});
}

int CXWorkspaceDoc::IndexOf(const CXDocPage* page) const {
    for (int i = 0; i < PageCount(); ++i) {
        if (pages_[size_t(i)].get() == page) return i;
    }
    return -1;
}

void CXWorkspaceDoc::SetPageName(int index, const Text& name) {
    CXDocPage* page = Page(index);
    if (!page || page->name == name) return;
    CXUndoEntry entry(CXChangeKind::kPageName);
    entry.page = page;
    entry.name = std::move(page->name);
    entry.bytes = entry.name.capacity() * sizeof(char16_t);
    page->name = name;
    TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    Report(std::move(entry), CXChange{CXChangeKind::kPageName, index});
}

void CXWorkspaceDoc::SetPageColour(int index, Colour colour) {
    CXDocPage* page = Page(index);
    if (!page || page->colour == (colour & 0xFFFFFF)) return;
    CXUndoEntry entry(CXChangeKind::kPageColour);
    entry.page = page;
    entry.colour = page->colour;
    page->colour = colour & 0xFFFFFF;
    TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    Report(std::move(entry), CXChange{CXChangeKind::kPageColour, index});
}

void CXWorkspaceDoc::SelectPage(int index) {
    if (!Page(index)) return;
    current_ = index;
    TellStructure([index](CXWorkspaceObserver& o) { o.OnPageSelected(index); });
}

std::unique_ptr<CXDocPanel> CXWorkspaceDoc::MakePanel(const Text& name, const Rect& rect, Colour colour,
                                                      const PanelSettings& settings) {
    // Reads nothing of the document, so page loads may call it at the same time. The panel
    // reaches the document only when one of its nodes is deleted, which loading never does.
    auto panel = std::make_unique<CXDocPanel>(*this, settings.fontHeight);
    panel->name = name;
    panel->colour = colour & 0xFFFFFF;
    panel->rect = rect;
    return panel;
}

CXDocPanel* CXWorkspaceDoc::AddPanel(int page, const Text& name, const Rect& rect, Colour colour) {
    const CXDocPage* p = Page(page);
    if (!p) return nullptr;
    return AddPanelAt(page, name, grid_ >= 1 ? SnappedOnPage(rect, *p, grid_) : rect, colour);
}

CXDocPanel* CXWorkspaceDoc::AddPanelAt(int page, const Text& name, const Rect& rect, Colour colour) {
    CXDocPage* p = Page(page);
    if (!p) return nullptr;
    p->panels.push_back(MakePanel(name, rect, colour, panelSettings()));
    CXDocPanel* panel = p->panels.back().get();
    PanelEntered(*panel, *p);
    TellStructure([page](CXWorkspaceObserver& o) { o.OnPanelsChanged(page); });
    CXUndoEntry entry(CXChangeKind::kPanelAdded);
    entry.page = p;
    entry.panel = panel;
    entry.index = int(p->panels.size()) - 1;
    Report(std::move(entry), CXChange{CXChangeKind::kPanelAdded, page, panel});
    return panel;
}

int CXWorkspaceDoc::PageOf(const CXDocPanel* panel, int* index) const {
    for (int i = 0; i < PageCount(); ++i) {
        const int at = pages_[size_t(i)]->IndexOf(panel);
        if (at < 0) continue;
        if (index) *index = at;
        return i;
    }
    return -1;
}

std::unique_ptr<CXDocPanel> CXWorkspaceDoc::UnlinkPanel(CXDocPanel& panel, int* at) {
    int index = -1;
    const int page = PageOf(&panel, &index);
    if (page < 0) return nullptr;
    auto& panels = pages_[size_t(page)]->panels;
    std::unique_ptr<CXDocPanel> gone = std::move(panels[size_t(index)]);
    panels.erase(panels.begin() + index);
    // The view lets go of the panel's windows before its nodes go.
    Tell([page](CXWorkspaceObserver& o) { o.OnPanelsChanged(page); });
    TellNodesGoing(*gone);
    if (at) *at = index;
    return gone;
}

bool CXWorkspaceDoc::RemovePanel(CXDocPanel* panel) {
    const int page = panel ? PageOf(panel) : -1;
    if (page < 0) return false;
    CXUndoEntry entry = PanelEntry(CXChangeKind::kPanelRemoved, *panel);
    entry.heldPanel = UnlinkPanel(*panel, &entry.index);
    entry.held = true;
    entry.bytes = panel->tree().AllNodes().HeldBytes();
    Report(std::move(entry), CXChange{CXChangeKind::kPanelRemoved, page, panel});
    return true;
}

std::unique_ptr<CXDocPanel> CXWorkspaceDoc::TakePanel(CXDocPanel& panel) {
    const int page = PageOf(&panel);
    std::unique_ptr<CXDocPanel> taken = UnlinkPanel(panel, nullptr);
    if (!taken) return nullptr;
    CXUndoEntry entry = PanelEntry(CXChangeKind::kPanelRemoved, panel);
    Report(std::move(entry), CXChange{CXChangeKind::kPanelRemoved, page, &panel});
    return taken;
}

void CXWorkspaceDoc::InsertPanel(CXDocPage& page, int index, std::unique_ptr<CXDocPanel> panel) {
    const int at = IndexOf(&page);
    if (!panel || at < 0) return;
    CXDocPanel* p = panel.get();
    index = std::clamp(index, 0, int(page.panels.size()));
    page.panels.insert(page.panels.begin() + index, std::move(panel));
    PanelEntered(*p, page);
    Tell([at](CXWorkspaceObserver& o) { o.OnPanelsChanged(at); });
    CXUndoEntry entry(CXChangeKind::kPanelAdded);
    entry.page = &page;
    entry.panel = p;
    Report(std::move(entry), CXChange{CXChangeKind::kPanelAdded, at, p});
}

void CXWorkspaceDoc::PlacePanel(CXDocPanel& panel, CXDocPage& page, int index) {
    int fromIndex = -1;
    const int from = PageOf(&panel, &fromIndex);
    const int to = IndexOf(&page);
    if (from < 0 || to < 0) return;
    CXDocPage* fromPage = pages_[size_t(from)].get();
    auto& panels = fromPage->panels;
    std::unique_ptr<CXDocPanel> moving = std::move(panels[size_t(fromIndex)]);
    panels.erase(panels.begin() + fromIndex);
    Tell([from](CXWorkspaceObserver& o) { o.OnPanelsChanged(from); });
    index = std::clamp(index, 0, int(page.panels.size()));
    page.panels.insert(page.panels.begin() + index, std::move(moving));
    panel.page_ = &page;
    Tell([to](CXWorkspaceObserver& o) { o.OnPanelsChanged(to); });
    CXUndoEntry entry(CXChangeKind::kPanelMoved);
    entry.page = fromPage;
    entry.index = fromIndex;
    entry.other = &page;
    entry.otherIndex = index;
    entry.panel = &panel;
    Report(std::move(entry), CXChange{CXChangeKind::kPanelMoved, to, &panel});
}

bool CXWorkspaceDoc::MovePanelToPage(CXDocPanel* panel, int page) {
    const int from = panel ? PageOf(panel) : -1;
    if (from < 0 || !Page(page) || from == page) return false;
    PlacePanel(*panel, *pages_[size_t(page)], int(pages_[size_t(page)]->panels.size()));
    return true;
}

void CXWorkspaceDoc::SetPanelRect(CXDocPanel& panel, const Rect& rect) {
    if (panel.rect == rect) return;
    CXUndoEntry entry = PanelEntry(CXChangeKind::kPanelRect, panel);
    entry.rect = panel.rect;
    panel.rect = rect;
    const int page = IndexOf(panel.page());
    // A view that placed the panel itself finds it where it is already.
    Report(std::move(entry), CXChange{CXChangeKind::kPanelRect, page, &panel});
}

void CXWorkspaceDoc::SetPanelName(CXDocPanel& panel, const Text& name) {
    if (panel.name == name) return;
    CXUndoEntry entry = PanelEntry(CXChangeKind::kPanelName, panel);
    entry.name = std::move(panel.name);
    entry.bytes = entry.name.capacity() * sizeof(char16_t);
    panel.name = name;
    Report(std::move(entry), CXChange{CXChangeKind::kPanelName, IndexOf(panel.page()), &panel});
}

void CXWorkspaceDoc::SetPanelColour(CXDocPanel& panel, Colour colour) {
    colour &= 0xFFFFFF;
    if (panel.colour == colour) return;
    CXUndoEntry entry = PanelEntry(CXChangeKind::kPanelColour, panel);
    entry.colour = panel.colour;
    panel.colour = colour;
    Report(std::move(entry), CXChange{CXChangeKind::kPanelColour, IndexOf(panel.page()), &panel});
}

void CXWorkspaceDoc::ShiftPanels(int page, int dx, int dy) {
    CXDocPage* p = Page(page);
    if (!p || (dx == 0 && dy == 0)) return;
    CXUndoStep step(undo_);
    for (const auto& panel : p->panels) {
        const Rect& r = panel->rect;
        Rect moved{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        if (grid_ >= 1) moved = SnappedOnPage(moved, *p, grid_);
        SetPanelRect(*panel, moved);
    }
    Tell([page](CXWorkspaceObserver& o) { o.OnPanelsMoved(page); });
}

bool CXWorkspaceDoc::ResetScroll(CXDocPage& page, bool horizontal, bool vertical) {
    const int dx = horizontal ? page.horizontalOffset : 0, dy = vertical ? page.verticalOffset : 0;
    if (horizontal) page.horizontalOffset = 0;
    if (vertical) page.verticalOffset = 0;
    if (dx == 0 && dy == 0) return false;
    // Shown at rect - offset before, at rect' - 0 after: the same place. One summary for all.
    const int index = IndexOf(&page);
    CXUndoStep step(undo_);
    for (const auto& panel : page.panels) {
        const Rect& r = panel->rect;
        CXUndoEntry entry = PanelEntry(CXChangeKind::kPanelRect, *panel);
        panel->rect = Rect{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy};
        Report(std::move(entry), CXChange{CXChangeKind::kPanelRect, index, panel.get()}, Record::kUnrecorded);
    }
    undo_.ShiftPlaces(page, -dx, -dy);
    return !page.panels.empty();
}

void CXWorkspaceDoc::ForEachPanel(const std::function<void(CXDocPanel&)>& f) {
    for (const auto& page : pages_) {
        for (const auto& panel : page->panels) f(*panel);
    }
}

bool CXWorkspaceDoc::SnapPanels() {
    if (grid_ < 1) return false;
    bool moved = false;
    CXUndoStep step(undo_);
    for (const auto& page : pages_) {
        for (const auto& panel : page->panels) {
            const Rect snapped = SnappedOnPage(panel->rect, *page, grid_);
            if (snapped == panel->rect) continue;
            SetPanelRect(*panel, snapped);
            moved = true;
        }
    }
    return moved;
}

// ---- page files

PageFileMap::Result CXWorkspaceDoc::LoadPages(int count, int present,
                                              const std::function<Text(int)>& pathOf) {
    // Nothing to do meanwhile: the load runs on this thread and its workers.
    std::unique_ptr<CXPageLoading> loading(new CXPageLoading);
    loading->impl_->Run(*this, panelSettings(), count, present, pathOf, 0);
    return FinishLoadingPages(std::move(loading));
}

std::unique_ptr<CXPageLoading> CXWorkspaceDoc::StartLoadingPages(int count, int present,
                                                                 std::function<Text(int)> pathOf,
                                                                 int firstFile) {
    std::unique_ptr<CXPageLoading> loading(new CXPageLoading);
    CXPageLoading::Impl& impl = *loading->impl_;
    const auto run = [this, &impl, settings = panelSettings(), count, present, pathOf = std::move(pathOf),
                      firstFile] { impl.Run(*this, settings, count, present, pathOf, firstFile); };
    try {
        impl.thread = std::thread(run);
    } catch (const std::system_error&) {
        // Without a thread to spare the load happens now, on the caller's thread.
        run();
    }
    return loading;
}

PageFileMap::Result CXWorkspaceDoc::FinishLoadingPages(std::unique_ptr<CXPageLoading> loading) {
    CXPageLoading::Impl& impl = *loading->impl_;
    if (impl.thread.joinable()) impl.thread.join();
    if (impl.failure) std::rethrow_exception(impl.failure);
    // The pages join in file order, as if each file had been loaded in turn.
    files_ = std::move(impl.files);
    for (CXPageLoading::Impl::Loaded& loaded : impl.pages) {
        // The file a page was read from; it is written again at the first save all the same, so
        // that from then on every file is what writing its page gives.
        loaded.page->savedFile = loaded.file;
        AdoptPage(std::move(loaded.page), false);
    }
    impl.pages.clear();
    undo_.Clear();
    return impl.result;
}

bool CXWorkspaceDoc::SavePages(SaveSet& set, const std::function<Text(int)>& pathOf) {
    written_.clear();
    writtenFiles_.clear();
    pagesWritten_ = 0;
    if (!files_.loaded()) return false;
    const std::vector<int> files = files_.FilesOf(PageCount());
    for (int i = 0; i < PageCount(); ++i) {
        CXDocPage& page = *pages_[size_t(i)];
        const int file = files[size_t(i)];
        // A page whose number moved (a page before it deleted or moved) goes to its new file.
        if (!page.unsaved && page.savedFile == file) continue;
        CXArchive archive;
        WritePage(*this, i, archive);
        if (!set.Write(pathOf(file), TextFileBytes(archive.text()))) return false;
        written_.push_back(&page);
        writtenFiles_.push_back(file);
    }
    for (int file : files_.FilesUnused(PageCount())) set.Remove(pathOf(file));
    pagesWritten_ = int(written_.size());
    return true;
}

void CXWorkspaceDoc::PagesSaved() {
    for (size_t i = 0; i < written_.size(); ++i) {
        // Only pages still here; a page taken out meanwhile is written when it comes back.
        if (IndexOf(written_[i]) < 0) continue;
        written_[i]->unsaved = false;
        written_[i]->savedFile = writtenFiles_[i];
    }
    written_.clear();
    writtenFiles_.clear();
}

bool CXWorkspaceDoc::SavePages(const std::function<Text(int)>& pathOf) {
    const Text first = pathOf(0);
    const size_t slash = first.find_last_of(u"\\/");
    SaveSet set(slash == Text::npos ? Text() : first.substr(0, slash + 1));
    if (!SavePages(set, pathOf) || !set.Commit()) return false;
    PagesSaved();
    return true;
}

int CXWorkspaceDoc::StoredPageCount() const {
    return files_.StoredPageCount(PageCount());
}

// ---- CXPageCollection

Text CXWorkspaceDoc::PageName(int page) const {
    const CXDocPage* p = Page(page);
    return p ? p->name : Text();
}

Colour CXWorkspaceDoc::PageColour(int page) const {
    const CXDocPage* p = Page(page);
    return p ? p->colour : kDefaultPageColour;
}

int CXWorkspaceDoc::PanelCount(int page) const {
    const CXDocPage* p = Page(page);
    return p ? int(p->panels.size()) : 0;
}

PanelData CXWorkspaceDoc::Panel(int page, int panel) const {
    PanelData data;
    const CXDocPage* p = Page(page);
    if (!p || panel < 0 || panel >= int(p->panels.size())) return data;
    return DataOf(*p->panels[size_t(panel)]);
}

CXTreeDoc* CXWorkspaceDoc::AddPanelFromData(const CXArchive& record, TextView name) {
    if (pages_.empty()) return nullptr;
    Rect rect;
    Colour colour;
    ReadPanelRecord(record, rect, colour);
    // A stored place was chosen where it was made (maybe on another machine's grid): kept as it is.
    CXDocPanel* panel = AddPanelAt(PageCount() - 1, Text(name), rect, colour);
    return panel ? &panel->tree() : nullptr;
}

std::vector<Text> CXWorkspaceDoc::PageTexts() const {
    std::vector<Text> texts;
    for (int i = 0; i < PageCount(); ++i) {
        CXArchive archive;
        WritePage(*this, i, archive);
        texts.push_back(archive.text());
    }
    return texts;
}

}  // namespace lc
