// The user's workspace as one document: pages in tab order, each with its name, colour, scroll
// offsets and panels; each panel with its name, rectangle, colour, quick-filter text and its tree.
// Page files, backups, export, import and find read and build it through the page collection;
// windows are views of the page on screen and hear of changes through CXWorkspaceObserver.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model/item.h"
#include "model/page_file.h"
#include "model/page_file_map.h"
#include "model/tree_model.h"
#include "model/workspace_change.h"
#include "model/workspace_undo.h"

namespace lc {

class CXWorkspaceDoc;
class SaveSet;

// What the document tells the program and its views. Each call is optional.
class CXWorkspaceObserver {
public:
    virtual ~CXWorkspaceObserver() = default;
    // One change to what is saved, as it happens (during an undo or redo too).
    virtual void OnChange(const CXChange&) {}
    // Something that is saved changed (pages, panels, items, names, colours, places): told once
    // when the outermost step with changes ends, or after a change made outside a step.
    virtual void OnWorkspaceChanged() {}
    // A node of some panel is about to be freed (a page or panel going takes its nodes with it).
    virtual void OnNodeDeleting(CXTreeNode*) {}
    // Pages were added, removed or reordered, or a page's name or colour changed.
    virtual void OnPagesChanged() {}
    // Another page is the current one (or the current one was replaced).
    virtual void OnPageSelected(int) {}
    // A panel was added to or removed from the page.
    virtual void OnPanelsChanged(int) {}
    // The page's panels were moved by the document (not by a view).
    virtual void OnPanelsMoved(int) {}
};

// One panel. It is also the panel's item ("wnd"), so a panel dragged whole writes its own record.
class CXDocPanel : public CXObjWindow, private CXTreeWatcher {
public:
    CXDocPanel(CXWorkspaceDoc& doc, int fontHeight);
    ~CXDocPanel() override;
    CXDocPanel(const CXDocPanel&) = delete;
    CXDocPanel& operator=(const CXDocPanel&) = delete;

    CXTreeModel& tree() { return tree_; }
    const CXTreeModel& tree() const { return tree_; }
    CXWorkspaceDoc& document() const { return doc_; }
    // The page the panel is on (or was on, while a step keeps it out of the document).
    CXDocPage* page() const { return page_; }

    // In the page's coordinates as if it were not scrolled, as the page file stores it. A view may
    // show the panel elsewhere (larger than a stored size too small to use, say) without changing it.
    Rect rect;
    // The quick filter's text as the user left it; applied while edit mode is on.
    Text filterText;

private:
    friend class CXWorkspaceDoc;
    void OnNodeDeleting(CXTreeNode* node, bool treeGoing) override;
    bool OnTreeChange(const CXTreeChange& change) override;

    CXWorkspaceDoc& doc_;
    CXTreeModel tree_;
    CXDocPage* page_ = nullptr;
    // Its tree's changes are the document's once the document has it (not while a page loads on
    // a worker).
    bool live_ = false;
};

struct CXDocPage {
    Text name;
    Colour colour = 0;
    // What the page's view was scrolled by when it was last shown.
    int horizontalOffset = 0;
    int verticalOffset = 0;
    std::vector<std::unique_ptr<CXDocPanel>> panels;
    // Saving: whether the page changed since it was last written or read (a page read is written
    // once, so that its file is what writing it gives), and the file it was written to.
    bool unsaved = true;
    int savedFile = -1;

    int IndexOf(const CXDocPanel* panel) const;
};

// Page files being loaded on worker threads while the thread that started the load goes on; see
// CXWorkspaceDoc::StartLoadingPages. Releasing it waits for the workers and drops what they loaded.
class CXPageLoading {
public:
    ~CXPageLoading();
    CXPageLoading(const CXPageLoading&) = delete;
    CXPageLoading& operator=(const CXPageLoading&) = delete;

    // Waits until the file asked to come first is loaded and gives its page, complete but not in
    // the document yet, so that its view can be made while the other files load; none when that
    // file is not loaded (it does not exist, cannot be opened or is not tried). The page stays as
    // it is until the document adopts it: nothing but the caller's thread touches it after this.
    CXDocPage* FirstPage();

private:
    friend class CXWorkspaceDoc;
    CXPageLoading();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class CXWorkspaceDoc : public CXPageCollection {
public:
    static constexpr Colour kDefaultPageColour = 0xE0CBB0;  // red 176, green 203, blue 224

    CXWorkspaceDoc() = default;
    ~CXWorkspaceDoc() override;
    CXWorkspaceDoc(const CXWorkspaceDoc&) = delete;
    CXWorkspaceDoc& operator=(const CXWorkspaceDoc&) = delete;

    void AddObserver(CXWorkspaceObserver* observer);
    void RemoveObserver(CXWorkspaceObserver* observer);
    // The steps the user can take back; a change of several operations brackets them with a
    // CXUndoStep on it.
    CXWorkspaceUndo& undo() { return undo_; }
    // The outermost step ended (or an undo or redo): observers hear once that the workspace changed.
    void StepEnded();
    // Between the two, observers hear nothing of pages and panels added or of the page selected;
    // at the end they hear once that the pages changed and which is current (loading a whole
    // workspace). Whatever goes is always told at once, so no view keeps showing it.
    void BeginBatch() { ++batch_; }
    void EndBatch();

    // The text height of the trees' rows (the tree font's); trees made later take it.
    void SetFontHeight(int height) { fontHeight_ = height > 0 ? height : CXTreeModel::kDefaultFontHeight; }
    // The grid panels snap to (none below 1). Panels added later snap to it; panels read from page
    // files, backups or a sync keep the place they were stored with (another machine's grid is the
    // user's choice there). SnapPanels snaps every panel now and tells whether one moved.
    void SetGrid(int grid) { grid_ = grid < 1 ? -1 : grid; }
    int grid() const { return grid_; }
    bool SnapPanels();

    // ---- pages
    CXDocPage* Page(int index);
    const CXDocPage* Page(int index) const;
    int current() const { return current_; }
    // A page after the last one; it becomes current when it is the first. Returns its index.
    int AppendPage(TextView name, Colour colour);
    // Removes the page without asking; the current page stays current where it can, else the one
    // before takes its place. Every node of its panels is announced before it goes.
    bool RemovePage(int index);
    // The page moves to `to`, the pages between shift by one; the current page stays current.
    void MovePage(int from, int to);
    // Two pages trade places (a tab dragged over another); the current page stays current.
    void SwapPages(int a, int b);
    void SetPageName(int index, const Text& name);
    void SetPageColour(int index, Colour colour);

    // ---- panels
    // A new panel: snapped to the grid.
    CXDocPanel* AddPanel(int page, const Text& name, const Rect& rect, Colour colour);
    bool RemovePanel(CXDocPanel* panel);
    // The panel moves to the end of another page's panels, keeping its tree.
    bool MovePanelToPage(CXDocPanel* panel, int page);
    // Moves every panel of the page by (dx, dy), each snapped to the grid after; one step.
    void ShiftPanels(int page, int dx, int dy);
    void SetPanelRect(CXDocPanel& panel, const Rect& rect);
    void SetPanelName(CXDocPanel& panel, const Text& name);
    void SetPanelColour(CXDocPanel& panel, Colour colour);
    // The page's view no longer scrolls one way or both (its bar went): those offsets go to 0 and
    // every panel keeps the place it shows at, so its stored place takes in the offset. Not the
    // user's change: saved when a place changed, never a step to undo; the steps' places on the
    // page follow. True when a place changed.
    bool ResetScroll(CXDocPage& page, bool horizontal, bool vertical);

    // ---- what undo puts back and takes out again (each reported like any change)
    std::unique_ptr<CXDocPage> TakePage(int index);
    void InsertPage(int index, std::unique_ptr<CXDocPage> page);
    std::unique_ptr<CXDocPanel> TakePanel(CXDocPanel& panel);
    void InsertPanel(CXDocPage& page, int index, std::unique_ptr<CXDocPanel> panel);
    // The panel to the page at index, from whichever page has it.
    void PlacePanel(CXDocPanel& panel, CXDocPage& page, int index);
    // The page holding the panel, or -1; the panel's index there in `index` when asked.
    int PageOf(const CXDocPanel* panel, int* index = nullptr) const;
    int IndexOf(const CXDocPage* page) const;
    // Calls f(panel) for every panel of every page.
    void ForEachPanel(const std::function<void(CXDocPanel&)>& f);

    // ---- page files. pathOf gives the file of a file index (0: page01.ini).
    // Loads the page files (PageFileMap::LoadAll: count from config.ini, present from the folder).
    // A file that exists but cannot be opened keeps its number and is never written in this session.
    PageFileMap::Result LoadPages(int count, int present, const std::function<Text(int)>& pathOf);
    // LoadPages in two halves, so that the caller can go on while the files load on worker threads
    // (file `firstFile` before the others). The document stays as it is until FinishLoadingPages
    // adopts the pages, which gives what LoadPages gives; in between nothing may load or change
    // pages, and the panels take the font height and grid the document has now.
    std::unique_ptr<CXPageLoading> StartLoadingPages(int count, int present, std::function<Text(int)> pathOf,
                                                     int firstFile = 0);
    PageFileMap::Result FinishLoadingPages(std::unique_ptr<CXPageLoading> loading);
    // The pages that changed since they were last written, or whose file number changed, each to
    // its file, into the set that replaces them (and config.ini) as one; files of pages deleted
    // since they were loaded go with the same set. False when a page could not be written.
    // Nothing before LoadPages. Once the set is committed, PagesSaved notes the pages as written.
    bool SavePages(SaveSet& set, const std::function<Text(int)>& pathOf);
    void PagesSaved();
    // The same as a set of its own, committed: the page files alone.
    bool SavePages(const std::function<Text(int)>& pathOf);
    // How many pages the last SavePages wrote.
    int PagesWritten() const { return pagesWritten_; }
    // The page count to keep in the configuration for the files SavePages writes.
    int StoredPageCount() const;
    bool loaded() const { return files_.loaded(); }

    // ---- CXPageCollection
    int PageCount() const override { return int(pages_.size()); }
    Text PageName(int page) const override;
    Colour PageColour(int page) const override;
    int PanelCount(int page) const override;
    PanelData Panel(int page, int panel) const override;
    void AddPage(TextView name, Colour colour) override { AppendPage(name, colour); }
    CXTreeDoc* AddPanelFromData(const CXArchive& record, TextView name) override;
    void DeletePage(int index) override { RemovePage(index); }
    void SelectPage(int index) override;

    // The record stream of every page, for comparing whole workspaces.
    std::vector<Text> PageTexts() const;

private:
    friend class CXDocPanel;
    friend class CXPageLoading;
    class PageLoad;
    // What a new panel takes from the document.
    struct PanelSettings {
        int fontHeight;
    };
    PanelSettings panelSettings() const { return PanelSettings{fontHeight_}; }
    // A panel not added to a page yet, at the place given, with the tree font's height.
    std::unique_ptr<CXDocPanel> MakePanel(const Text& name, const Rect& rect, Colour colour,
                                          const PanelSettings& settings);
    // AddPanel without the snapping: for a place that was stored.
    CXDocPanel* AddPanelAt(int page, const Text& name, const Rect& rect, Colour colour);
    // Appends a page made outside the document, telling what AppendPage and AddPanel would have;
    // `report`: as a change (not when the page was read from its file).
    int AdoptPage(std::unique_ptr<CXDocPage> page, bool report);
    void NodeDeleting(CXTreeNode* node);
    bool TreeChanged(CXDocPanel& panel, const CXTreeChange& change);
    // Every change ends here: the page is marked for saving, undo records the entry (unless the
    // change is `unrecorded`), observers hear the record. True when undo keeps the entry.
    enum class Record : uint8_t { kUndoable, kUnrecorded };
    bool Report(CXUndoEntry entry, const CXChange& change, Record record = Record::kUndoable);
    void PanelEntered(CXDocPanel& panel, CXDocPage& page);
    // The page and panel out of the document, told to the views (their nodes as going too).
    std::unique_ptr<CXDocPage> UnlinkPage(int index);
    std::unique_ptr<CXDocPanel> UnlinkPanel(CXDocPanel& panel, int* index);
    void TellNodesGoing(CXDocPanel& panel);
    // Page structure: kept back while a batch runs.
    template <class F>
    void TellStructure(F&& f) {
        if (batch_ == 0) Tell(f);
    }
    template <class F>
    void Tell(F&& f) {
        const std::vector<CXWorkspaceObserver*> observers = observers_;
        for (CXWorkspaceObserver* o : observers) f(*o);
    }

    std::vector<std::unique_ptr<CXDocPage>> pages_;
    int current_ = -1;
    int fontHeight_ = CXTreeModel::kDefaultFontHeight;
    int grid_ = -1;
    std::vector<CXWorkspaceObserver*> observers_;
    int batch_ = 0;
    bool summaryPending_ = false;
    PageFileMap files_;
    std::vector<CXDocPage*> written_;  // by the last SavePages, noted saved by PagesSaved
    std::vector<int> writtenFiles_;
    int pagesWritten_ = 0;
    CXWorkspaceUndo undo_{*this};
};

}  // namespace lc
