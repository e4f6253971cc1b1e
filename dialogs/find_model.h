// The find dialog without windows: the search across every page and panel, the match table behind
// the result rows, and Open and Locate on a row, which recognise a row whose panel or item is gone.
//
// The match table refers to panels and nodes that the user may delete after the search. A row is
// used only when its panel is still one of the workspace's panels and its node is still one of that
// panel's nodes; nodes reported by ForgetNode (the trees report every node they free) are never
// looked at again, so a new node that happens to take a freed node's address is not mistaken for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

#include "model/rect.h"
#include "model/tree_find.h"
#include "model/tree_store.h"
#include "uikit/list_model.h"
#include "util/text.h"

namespace lc {

class CXDocPanel;
class CXTreeModel;
class CXTreeNode;

// A panel as the search sees it.
struct CXFindPanel {
    CXDocPanel* panel = nullptr;  // the document's; none from a host that has only trees
    Text name;
    CXTreeModel* tree = nullptr;  // read by the search; the host's actions change it

    // The same panel, while it lives.
    bool SameAs(const CXFindPanel& other) const { return panel == other.panel && tree == other.tree; }
};

// The workspace as the find dialog reads it and acts on it; the page collection provides it.
class CXFindHost {
public:
    virtual ~CXFindHost() = default;
    // Pages in tab order, panels in each page's order.
    virtual int PageCount() const = 0;
    virtual Text PageText(int page) const = 0;
    virtual int PanelCount(int page) const = 0;
    virtual CXFindPanel PanelAt(int page, int index) const = 0;
    // OpenItem of the panel for the node.
    virtual void OpenNode(const CXFindPanel& panel, CXTreeNode* node) = 0;
    // Hands a launch target to the shell as the items' opener does (a keyword launch).
    virtual void OpenTarget(const Text&) {}
    virtual void SelectPage(int page) = 0;
    // Brings the main window to the foreground and the panel to the top, gives its tree the focus
    // and makes the node the only selected and current node, expanded to and scrolled into view.
    virtual void RevealNode(const CXFindPanel& panel, CXTreeNode* node) = 0;
    // Asks, then deletes the node with its subtree as one step the user can take back; true when
    // it went.
    virtual bool DeleteNode(const CXFindPanel&, CXTreeNode*) { return false; }
    // Moves the links into the group "To review" of the inbox panel, as one step the user can take
    // back; how many went.
    virtual size_t MoveToReview(const std::vector<std::pair<CXFindPanel, CXTreeNode*>>&) { return 0; }
    // Ctrl+Z and Ctrl+Y in the dialog's list: the workspace's undo and redo.
    virtual void UndoStep(bool /*redo*/) {}
    // The toolbar's find box, which mirrors the dialog's search text, and its buttons (the Find
    // button shows whether the dialog is up).
    virtual Text ToolbarText() const { return Text(); }
    virtual void SetToolbarText(const Text&) {}
    virtual void RefreshToolbarButtons() {}
    // The dialog was shown, hidden, moved or sized: what the configuration keeps of it changed.
    virtual void OnPlaceChanged() {}
};

// One result row's columns and icon.
struct CXFindRow {
    Text name;    // the name part of the node
    Text window;  // the panel's name
    Text page;    // the page's tab text
    Text link;    // the target of a web, file or folder shortcut; empty for other items
    Text reason;  // why its link failed, in a link check's list
    int icon = -1;
    int entry = 0;         // index in the match table; -1 for a group line
    bool keyword = false;  // the shortcut Enter opens for the search text, shown first
    bool groupLine = false;  // heads the rows of one target in the list of duplicates
};

class CXFindResults {
public:
    static constexpr size_t kGrowthStep = 1024;

    // Empties the table, then adds every node whose search text contains the text (A to Z folded),
    // page by page and panel by panel; an empty text finds nothing. The rows come in table order.
    void Search(const CXFindHost& host, TextView text, std::vector<CXFindRow>& rows);
    // The same search in slices, so that a long one never holds up the window: StartSearch empties
    // the table, each SearchStep looks at about `nodes` more nodes and is true once the search is
    // through. Between two steps the trees must not change: whoever changes them calls
    // RestartSearch, which begins again from the first page (a new text calls StartSearch).
    void StartSearch(TextView text);
    bool SearchStep(const CXFindHost& host, size_t nodes);
    void RestartSearch();
    bool Searching() const { return searching_; }
    const Text& searchText() const { return searchText_; }
    // Empties the table, then adds every web, file and folder shortcut whose target is stored more
    // than once across all pages (compared A to Z folded and without one trailing slash or
    // backslash), targets in the order they first appear, each as a group line (the target as
    // first stored, entry -1) followed by the rows of its shortcuts.
    void SearchDuplicates(const CXFindHost& host, std::vector<CXFindRow>& rows);
    // Empties the table, then puts every internet shortcut into it without making rows: `addresses`
    // gets each one's address (a parameter placeholder left empty), entry by entry, for a check
    // whose failures become rows later through RowOf.
    void CollectWebLinks(const CXFindHost& host, std::vector<Text>& addresses);
    // The row of a live entry; false for a dead one.
    bool RowOf(const CXFindHost& host, int entry, CXFindRow& row) const;
    // Puts the node into the table (its entry again when it is there already) and gives its row;
    // false when the panel is on no page or does not hold the node.
    bool AddRow(const CXFindHost& host, const CXFindPanel& panel, CXTreeNode* node, CXFindRow& row);
    void Clear();
    size_t Count() const { return entries_.size(); }

    // The node of an entry; none when it is out of range or its node was forgotten.
    const CXTreeNode* NodeAt(int entry) const {
        return entry >= 0 && size_t(entry) < entries_.size() ? entries_[size_t(entry)].node : nullptr;
    }

    // The node is about to be freed: its row is dead from now on, showing what it showed.
    void ForgetNode(const CXTreeNode* node);

    // A column of an entry's row (0 name, 1 window, 2 page, 3 link) as the list asks for it: live
    // from the item, or as the item was when it went. Its icon, the first eight characters as a
    // sort key, and the order of two entries by a column.
    Text Cell(int entry, int column) const;
    int Icon(int entry) const;
    std::uint64_t CellPrefix(int entry, int column) const;
    // CellPrefix of the entries [0, prefixes.size()).
    void CellPrefixes(int column, std::vector<std::uint64_t>& prefixes) const;
    int CompareCells(int a, int b, int column) const;

    // A live row: the page that holds its panel, the panel and the node. False for an entry that
    // is out of range, whose node was forgotten, whose panel is on no page, or whose node is no
    // longer in the panel's tree.
    struct Live {
        int page = -1;
        CXFindPanel panel;
        CXTreeNode* node = nullptr;
    };
    bool Resolve(const CXFindHost& host, int entry, Live& live) const;

private:
    // The panel as this table saw it; `page` is its page's tab text.
    struct PanelSeen {
        CXFindPanel panel;  // its tree is used only for live entries, whose tree lives
        Text page;
    };
    size_t AddEntry(uint32_t panel, CXTreeNode* node);
    uint32_t SeePanel(const CXFindPanel& panel, const Text& pageText);
    uint32_t SeePanel(const CXFindHost& host, const CXFindPanel& panel);
    // The node index, made when first needed: a search of many matches does not pay for it.
    void IndexNodes();
    // The row of a live entry, from the panel as it was seen.
    CXFindRow EntryRow(size_t entry) const;
    struct Entry {
        uint32_t panel = 0;          // in panels_
        CXTreeNode* node = nullptr;  // null once forgotten
        std::uint64_t namePrefix = 0;
    };
    std::vector<Entry> entries_;
    std::vector<PanelSeen> panels_;
    std::unordered_map<const CXTreeNode*, size_t> byNode_;  // a node is found once per search
    bool indexed_ = true;
    std::unordered_map<size_t, CXFindRow> gone_;  // rows of forgotten entries as they were

    // The search under way: the page and panel it is in and, inside a large panel, where.
    Text searchText_;
    bool searching_ = false;
    int page_ = 0, panel_ = 0;
    bool inPanel_ = false;
    CXFindPanel panelIn_;
    uint32_t panelSeen_ = 0;
    std::optional<CXNodeStore::Iterator> at_;
    std::unique_ptr<CXSearchText> matcher_;
    std::vector<CXTreeNode*> found_;
};

// The rows of the find dialog's list as the list asks for them: entries of the match table shown
// live, and rows made whole (the keyword row, duplicates and their group lines, a check's failures).
class CXFindList : public CXListSource {
public:
    explicit CXFindList(const CXFindResults& results) : results_(results) {}
    void Clear();
    // The table's entries [0, count) as the first rows (a search: one call, nothing a row).
    void AddEntries(size_t count) { entryRows_ = count; }
    // A row made whole, after them; it heads its group when `groupLine`, or belongs to `group`
    // (a row number).
    int AddRow(CXFindRow row, int group = -1);
    // Its background, and that it stays first whatever the sort (rows made whole only).
    void Pin(int row, std::uint32_t background);
    void SetBackground(int row, std::uint32_t background);

    int Count() const { return int(entryRows_ + made_.size()); }
    int EntryOf(int row) const;
    int GroupOf(int row) const;

    int SourceRowCount() const override { return Count(); }
    Text CellText(int row, int column) const override;
    int RowImage(int row) const override;
    std::intptr_t RowValue(int row) const override { return EntryOf(row); }
    bool RowPinned(int row) const override;
    bool RowBackground(int row, std::uint32_t& colour) const override;
    int RowGroup(int row) const override { return GroupOf(row); }
    std::uint64_t SortPrefix(int row, int column) const override;
    int CompareCells(int a, int b, int column) const override;
    void SortPrefixes(int column, std::vector<std::uint64_t>& prefixes) const override;
    bool AnyPinnedOrGrouped() const override;

private:
    struct Made {
        CXFindRow row;
        int group = -1;  // the head row of its group
        bool pinned = false;
        bool coloured = false;
        std::uint32_t background = 0;
    };
    // The made row of a list row, none for an entry's row.
    const Made* MadeAt(int row) const {
        return row >= int(entryRows_) && row < Count() ? &made_[size_t(row) - entryRows_] : nullptr;
    }
    const CXFindResults& results_;
    size_t entryRows_ = 0;
    std::vector<Made> made_;
};

// Open on a row: the panel's OpenItem for a live row; false (nothing done) for a dead one.
bool OpenMatch(CXFindHost& host, const CXFindResults& results, int entry);
// Locate on a row: select the page that holds the panel, find the panel among its panels again and
// reveal the node. False when the row is dead (nothing is selected) or the panel is no longer on
// the page after selecting it (the page stays selected).
bool LocateMatch(CXFindHost& host, const CXFindResults& results, int entry);

// "%d item(s) found", or empty for an empty search text.
Text FindResultLine(TextView searchText, size_t count);
// Where the dialog opens without a stored place: 550 x 250 centred on the main window.
Rect DefaultFindRect(const Rect& mainWindow);

// What the dialog keeps of itself in the configuration.
struct FindPlacement {
    int findOn = 0;
    Rect findPos;
    bool findPosRead = false;  // false: centre a 550 x 250 rectangle on the main window
};

}  // namespace lc
