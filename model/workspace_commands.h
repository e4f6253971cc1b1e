// The item, panel and page commands as code over the workspace document. What they need of the
// screen (the property dialogs, the yes/no question, the shell) comes through CXCommandUi, so the
// commands run the same under a window and in a native test. A window calls a command and then
// does its own part (the in-place editor on a new item, the focus).
#pragma once

#include <utility>
#include <vector>

#include "model/link_edit.h"
#include "model/rect.h"
#include "model/workspace_doc.h"

namespace lc {

class CXCommandUi {
public:
    virtual ~CXCommandUi() = default;
    // The page properties dialog in kEditModeAdd or kEditModeModify: name and colour in and out;
    // true on "Ok".
    virtual bool EditPage(int mode, Text& name, Colour& colour) = 0;
    // The window (panel) properties dialog; adding, the colour comes in as the page's own.
    virtual bool EditPanel(int mode, Text& name, Colour& colour) = 0;
    // The internet or file shortcut dialog, chosen by link.kind (and link.folder).
    virtual bool EditLink(int mode, CXLinkProperties& link) = 0;
    // A question with the warning icon and Yes and No; true on Yes.
    virtual bool AskYesNo(const Text& question) = 0;
    // Hands a launch target to the shell; OpenAll opens them one after another without waiting.
    virtual void Open(const Text& target) = 0;
    virtual void OpenAll(const std::vector<Text>& targets) = 0;
};

// Where a panel of width x height goes inside `view` without meeting any of `taken`: the first such
// place row by row from the top left, in steps of `step`; in a view without one, the place that
// covers the least of the others, hiding no more than half of any where it can (the view's top
// left for a view too small for the panel).
Rect FreePlaceInView(const std::vector<Rect>& taken, const Rect& view, int width, int height, int step);
// The part `visible` of the page as shown, in the document's terms: panels are kept as if their
// page were not scrolled.
Rect UnscrolledOnPage(const Rect& visible, const CXDocPage& page);

class CXWorkspaceCommands {
public:
    static constexpr int kNewPanelWidth = 300, kNewPanelHeight = 200;
    static constexpr int kNewNoteHeight = 150;
    static constexpr const char16_t* kInboxName = u"Inbox";
    static constexpr const char16_t* kReviewGroupName = u"To review";
    static constexpr Colour kInboxColour = 0x99E5FF;  // #ffe599

    CXWorkspaceCommands(CXWorkspaceDoc& doc, CXCommandUi& ui) : doc_(doc), ui_(ui) {}

    CXWorkspaceDoc& document() { return doc_; }
    CXCommandUi& ui() { return ui_; }

    // ---- pages
    // The dialog in add mode; the new page goes last and is shown. Its index, or -1.
    int AddPage(Colour offered);
    bool EditPage(int index);
    // Asks first; the last page is never deleted. The page before it (the first: the new first)
    // is shown after.
    bool DeletePage(int index);
    bool RenamePage(int index, const Text& name);
    // A tab dragged over another: the two pages trade places.
    bool SwapPages(int a, int b);

    // ---- panels
    // The dialog in add mode; the panel goes at `at` of the page as shown (scrolled by its
    // offsets), 300 x 200.
    CXDocPanel* AddPanel(int page, Point at);
    bool EditPanel(CXDocPanel& panel);
    bool RenamePanel(CXDocPanel& panel, const Text& name);
    // Asks first when `ask`.
    bool DeletePanel(CXDocPanel& panel, bool ask);

    // ---- items. `node` is where the command was given: a node of the panel's tree, or none.
    // A group or note named "new" as the last child of node (the root without one), the node
    // expanded; the window then opens the editor on it.
    CXTreeNode* AddGroup(CXDocPanel& panel, CXTreeNode* node);
    CXTreeNode* AddText(CXDocPanel& panel, CXTreeNode* node);
    // The shortcut dialog in add mode; web, file or folder.
    CXTreeNode* AddLink(CXDocPanel& panel, CXTreeNode* node, EditDialogKind kind, bool folder);
    // The dialog of a web, file or folder shortcut with its values; nothing for other items.
    bool EditProperties(CXDocPanel& panel, CXTreeNode* node);
    // Asks first; nodes the quick filter hides stay.
    bool DeleteSelected(CXDocPanel& panel);
    // One node with its subtree (a row of the find dialog), after the same question.
    bool DeleteNode(CXDocPanel& panel, CXTreeNode* node);
    // The in-place editor's text into the node (a name, a parameter, a note body), as one step;
    // false when nothing changed.
    bool RenameItem(CXDocPanel& panel, CXTreeNode* node, int kind, TextView text);
    // A note's extra height, as its grip left it.
    bool ResizeNote(CXDocPanel& panel, CXTreeNode* node, int size);
    // The panel where its window was dragged or sized to, in the page's unscrolled coordinates.
    bool PlacePanel(CXDocPanel& panel, const Rect& rect);
    // A web, file or folder shortcut through the shell (a web one with its parameter filled in).
    bool Open(const CXTreeNode* node);
    // Every selected top node, one after another.
    void OpenSelected(CXDocPanel& panel);

    // ---- drag and drop (workspace_drop.cpp). Record archives come parsed (LoadText).
    // The selected tops of the panel's tree as record text, each from level 0, marked dragged.
    Text BeginSelectionDrag(CXDocPanel& panel);
    // The drag ended: a move deletes the dragged items (what the filter hides below them stays) and
    // filters again; the marks go either way.
    void EndSelectionDrag(CXDocPanel& panel, bool moved);
    // The panel record with every item below it, the whole tree marked dragged.
    Text BeginPanelDrag(CXDocPanel& panel);
    // A move deletes the panel without asking; otherwise the marks go.
    void EndPanelDrag(CXDocPanel& panel, bool moved);
    // Inserts the records where the drag over the panel's tree left its drop mark. False, with
    // nothing inserted, without a mark or when the records cannot be inserted whole.
    bool DropIntoTree(CXDocPanel& panel, CXArchive& records);
    // A new panel from the records at `at` of the page as shown (scrolled by its offsets): a dragged
    // panel keeps its name, colour and size; a single group gives its name and its children;
    // anything else makes "New window", 300 x 200, of colour `plain`. None, and nothing added, when
    // the records hold no item or cannot be inserted whole.
    CXDocPanel* DropAsNewWindow(int page, Point at, CXArchive& records, Colour plain);
    // A panel let go over another page's tab: it moves there (with `copy` a copy goes, name, colour,
    // size and items), where it lay when that is inside `visible` (the part of that page on screen,
    // as shown), else moved in as little as it takes, its top left first; that page is shown. One
    // step to undo. The panel there, or none when nothing changed.
    CXDocPanel* SendPanelToPage(CXDocPanel& panel, int page, const Rect& visible, bool copy);

    // ---- links from outside (workspace_inbox.cpp)
    // The first panel named "Inbox" on the first page, or none.
    CXDocPanel* Inbox();
    // A link from outside (already checked) as the newest, first item of the inbox, which is made
    // the first time, of colour `colour`, at a free place of the first page as shown in a view of
    // `viewSize` (width, height). The first page is shown. One step to undo. The node, or none.
    CXTreeNode* AddToInbox(EditDialogKind kind, bool folder, const Text& name, const Text& target, Point viewSize,
                           Colour colour);
    // ---- link care (workspace_inbox.cpp)
    // The inbox: the panel named "Inbox" on the first page. Made when missing (and `make`), 300 x
    // 200, at the first free place of `visible` (the first page's part on screen, as shown), or at
    // its top left when none is free. None without it.
    CXDocPanel* Inbox(const Rect& visible, bool make);
    // Moves the links (web, file and folder shortcuts, each with whatever is below it) to the end
    // of the group "To review" at the top of the inbox, both made when missing, as one step to
    // take back. Links gone meanwhile, and those in that group already, stay. How many moved.
    size_t MoveToReview(const std::vector<std::pair<CXDocPanel*, CXTreeNode*>>& links, const Rect& visible);

private:
    // The inbox, made at a free place of `visible` (as shown) of colour `colour` when missing.
    CXDocPanel* FindOrMakeInbox(const Rect& visible, Colour colour);
    CXTreeNode* AddNamedItem(CXDocPanel& panel, CXTreeNode* node, std::unique_ptr<CXObject> item);

    CXWorkspaceDoc& doc_;
    CXCommandUi& ui_;
};

}  // namespace lc
