// The find dialog without windows: the search across every page and panel, the match table behind
// the result rows, and Open and Locate on a row, which recognise a row whose panel or item is gone.
//
// The match table refers to panels and nodes that the user may delete after the search. A row is
// used only when its panel is still one of the workspace's panels and its node is still one of that
// panel's nodes; nodes reported by ForgetNode (the trees report every node they free) are never
// looked at again, so a new node that happens to take a freed node's address is not mistaken for it.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "model/rect.h"
#include "util/text.h"

namespace lc {

class CXTreeModel;
class CXTreeNode;

// A panel as the search sees it.
struct CXFindPanel {
    const void* key = nullptr;  // the panel's identity while it lives
    Text name;
    const CXTreeModel* tree = nullptr;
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
    int entry = 0;         // index in the match table
    bool keyword = false;  // the shortcut Enter opens for the search text, shown first
};

class CXFindResults {
public:
    static constexpr size_t kGrowthStep = 1024;

    // Empties the table, then adds every node whose search text contains the text (A to Z folded),
    // page by page and panel by panel; an empty text finds nothing. The rows come in table order.
    void Search(const CXFindHost& host, TextView text, std::vector<CXFindRow>& rows);
    // Empties the table, then adds every web, file and folder shortcut whose target is stored more
    // than once across all pages (compared A to Z folded and without one trailing slash or
    // backslash), the shortcuts of one target together, targets in the order they first appear.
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

    // The node is about to be freed: its row is dead from now on.
    void ForgetNode(const CXTreeNode* node);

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
    size_t AddEntry(const CXFindPanel& panel, CXTreeNode* node);
    struct Entry {
        const void* panel = nullptr;
        CXTreeNode* node = nullptr;  // null once forgotten
    };
    std::vector<Entry> entries_;
    std::unordered_map<const CXTreeNode*, size_t> byNode_;  // a node is found once per search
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
