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
    // The page's record stream as it is now, for the first step of undo.
    void WriteRecord() {
        if (!page_) return;
        CXArchive archive;
        WritePage(*this, 0, archive);
        record_ = std::move(archive.text());
    }
    bool opened() const { return opened_; }
    int movedUp() const { return movedUp_; }
    CXDocPage* page() const { return page_.get(); }
    std::unique_ptr<CXDocPage> TakePage() { return std::move(page_); }
    Text TakeRecord() { return std::move(record_); }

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
                load.WriteRecord();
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
        page_->panels.push_back(doc_.MakePanel(*page_, Text(name), rect, colour, settings_));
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
    Text record_;
    bool opened_ = false;
    int movedUp_ = 0;
};

// The load itself: one thread walks the files as PageFileMap::LoadAll asks for them, a batch at a
// time, each file of a batch on a worker.
struct CXPageLoading::Impl {
    struct Loaded {
        std::unique_ptr<CXDocPage> page;
        Text record;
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
            const int tried = PageFileMap::FilesTried(count, present);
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
                        pages.push_back(Loaded{std::move(page), load.TakeRecord()});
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

void CXDocPanel::OnNodeDeleting(CXTreeNode* node, bool treeGoing) {
    doc_.NodeDeleting(node, treeGoing);
}

int CXDocPage::IndexOf(const CXDocPanel* panel) const {
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i].get() == panel) return int(i);
    }
    return -1;
}

// ---- the document

CXWorkspaceDoc::~CXWorkspaceDoc() {
    // The views go before the document; what is left needs telling no one.
    observers_.clear();
    pages_.clear();
}

void CXWorkspaceDoc::AddObserver(CXWorkspaceObserver* observer) {
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void CXWorkspaceDoc::RemoveObserver(CXWorkspaceObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CXWorkspaceDoc::Changed() {
    undo_.Record();
    Tell([](CXWorkspaceObserver& o) { o.OnWorkspaceChanged(); });
}

void CXWorkspaceDoc::EndBatch() {
    if (batch_ == 0 || --batch_ > 0) return;
    Tell([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    Tell([this](CXWorkspaceObserver& o) { o.OnPageSelected(current_); });
}

void CXWorkspaceDoc::NodeDeleting(CXTreeNode* node, bool treeGoing) {
    Tell([node](CXWorkspaceObserver& o) { o.OnNodeDeleting(node); });
    // A node deleted from a living tree is a change; a tree going is noted by whoever removed it.
    // The node is still there: the step that holds its going is made at the next change told (a
    // drag that moves nodes deletes them before it tells of the whole move).
    if (!treeGoing) Tell([](CXWorkspaceObserver& o) { o.OnWorkspaceChanged(); });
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
    return AdoptPage(std::move(page));
}

int CXWorkspaceDoc::AdoptPage(std::unique_ptr<CXDocPage> page) {
    pages_.push_back(std::move(page));
    const int index = PageCount() - 1;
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

bool CXWorkspaceDoc::RemovePage(int index) {
    if (!Page(index)) return false;
    // Taken out first, so that no view finds the page while its nodes are announced.
    std::unique_ptr<CXDocPage> gone = std::move(pages_[size_t(index)]);
    pages_.erase(pages_.begin() + index);
    const int before = current_;
    if (current_ > index || current_ >= PageCount()) --current_;
    if (PageCount() == 0) current_ = -1;
    Tell([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    if (before == index || current_ != before)
        Tell([this](CXWorkspaceObserver& o) { o.OnPageSelected(current_); });
    gone.reset();
    return true;
}

void CXWorkspaceDoc::MovePage(int from, int to) {
    if (!Page(from) || !Page(to) || from == to) return;
    CXDocPage* shown = Page(current_);
    std::unique_ptr<CXDocPage> page = std::move(pages_[size_t(from)]);
    pages_.erase(pages_.begin() + from);
    pages_.insert(pages_.begin() + to, std::move(page));
    for (int i = 0; i < PageCount(); ++i) {
        if (pages_[size_t(i)].get() == shown) current_ = i;
    }
    TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
}

void CXWorkspaceDoc::SwapPages(int a, int b) {
    if (!Page(a) || !Page(b) || a == b) return;
    std::swap(pages_[size_t(a)], pages_[size_t(b)]);
    if (current_ == a)
        current_ = b;
    else if (current_ == b)
        current_ = a;
    TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
}

int CXWorkspaceDoc::IndexOf(const CXDocPage* page) const {
    for (int i = 0; i < PageCount(); ++i) {
        if (pages_[size_t(i)].get() == page) return i;
    }
    return -1;
}

void CXWorkspaceDoc::SetPageName(int index, const Text& name) {
    if (CXDocPage* page = Page(index)) {
        page->name = name;
        TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    }
}

void CXWorkspaceDoc::SetPageColour(int index, Colour colour) {
    if (CXDocPage* page = Page(index)) {
        page->colour = colour & 0xFFFFFF;
        TellStructure([](CXWorkspaceObserver& o) { o.OnPagesChanged(); });
    }
}

void CXWorkspaceDoc::SelectPage(int index) {
    if (!Page(index)) return;
    current_ = index;
    TellStructure([index](CXWorkspaceObserver& o) { o.OnPageSelected(index); });
}

std::unique_ptr<CXDocPanel> CXWorkspaceDoc::MakePanel(const CXDocPage& page, const Text& name,
                                                      const Rect& rect, Colour colour,
                                                      const PanelSettings& settings) {
    // Reads nothing of the document, so page loads may call it at the same time. The panel
    // reaches the document only when one of its nodes is deleted, which loading never does.
    auto panel = std::make_unique<CXDocPanel>(*this, settings.fontHeight);
    panel->name = name;
    panel->colour = colour & 0xFFFFFF;
    panel->rect = settings.grid >= 1 ? SnappedOnPage(rect, page, settings.grid) : rect;
    return panel;
}

CXDocPanel* CXWorkspaceDoc::AddPanel(int page, const Text& name, const Rect& rect, Colour colour) {
    CXDocPage* p = Page(page);
    if (!p) return nullptr;
    p->panels.push_back(MakePanel(*p, name, rect, colour, panelSettings()));
    TellStructure([page](CXWorkspaceObserver& o) { o.OnPanelsChanged(page); });
    return p->panels.back().get();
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

bool CXWorkspaceDoc::RemovePanel(CXDocPanel* panel) {
    int index = -1;
    const int page = PageOf(panel, &index);
    if (page < 0) return false;
    auto& panels = pages_[size_t(page)]->panels;
    std::unique_ptr<CXDocPanel> gone = std::move(panels[size_t(index)]);
    panels.erase(panels.begin() + index);
    // The view lets go of the panel's windows before its nodes are freed.
    Tell([page](CXWorkspaceObserver& o) { o.OnPanelsChanged(page); });
    gone.reset();
    Changed();
    return true;
}

bool CXWorkspaceDoc::MovePanelToPage(CXDocPanel* panel, int page) {
    int index = -1;
    const int from = PageOf(panel, &index);
    if (from < 0 || !Page(page) || from == page) return false;
    auto& panels = pages_[size_t(from)]->panels;
    std::unique_ptr<CXDocPanel> moving = std::move(panels[size_t(index)]);
    panels.erase(panels.begin() + index);
    Tell([from](CXWorkspaceObserver& o) { o.OnPanelsChanged(from); });
    pages_[size_t(page)]->panels.push_back(std::move(moving));
    Tell([page](CXWorkspaceObserver& o) { o.OnPanelsChanged(page); });
    Changed();
    return true;
}

void CXWorkspaceDoc::ShiftPanels(int page, int dx, int dy) {
    CXDocPage* p = Page(page);
    if (!p || (dx == 0 && dy == 0)) return;
    for (const auto& panel : p->panels) {
        Rect& r = panel->rect;
        r = Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        if (grid_ >= 1) r = SnappedOnPage(r, *p, grid_);
    }
    Tell([page](CXWorkspaceObserver& o) { o.OnPanelsMoved(page); });
}

void CXWorkspaceDoc::ForEachPanel(const std::function<void(CXDocPanel&)>& f) {
    for (const auto& page : pages_) {
        for (const auto& panel : page->panels) f(*panel);
    }
}

bool CXWorkspaceDoc::SnapPanels() {
    if (grid_ < 1) return false;
    bool moved = false;
    for (const auto& page : pages_) {
        for (const auto& panel : page->panels) {
            const Rect snapped = SnappedOnPage(panel->rect, *page, grid_);
            if (snapped == panel->rect) continue;
            panel->rect = snapped;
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
    const bool onlyThese = pages_.empty();
    std::vector<Text> records;
    records.reserve(impl.pages.size());
    for (CXPageLoading::Impl::Loaded& loaded : impl.pages) {
        records.push_back(std::move(loaded.record));
        AdoptPage(std::move(loaded.page));
    }
    impl.pages.clear();
    // The pages as their files hold them now were written on the workers.
    if (onlyThese)
        undo_.Clear(std::move(records));
    else
        undo_.Clear();
    return impl.result;
}

bool CXWorkspaceDoc::SavePages(SaveSet& set, const std::function<Text(int)>& pathOf) const {
    if (!files_.loaded()) return false;
    const std::vector<int> files = files_.FilesOf(PageCount());
    for (int i = 0; i < PageCount(); ++i) {
        CXArchive archive;
        WritePage(*this, i, archive);
        if (!set.Write(pathOf(files[size_t(i)]), TextFileBytes(archive.text()))) return false;
    }
    for (int file : files_.FilesUnused(PageCount())) set.Remove(pathOf(file));
    return true;
}

bool CXWorkspaceDoc::SavePages(const std::function<Text(int)>& pathOf) const {
    const Text first = pathOf(0);
    const size_t slash = first.find_last_of(u"\\/");
    SaveSet set(slash == Text::npos ? Text() : first.substr(0, slash + 1));
    return SavePages(set, pathOf) && set.Commit();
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
    CXDocPanel* panel = AddPanel(PageCount() - 1, Text(name), rect, colour);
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
