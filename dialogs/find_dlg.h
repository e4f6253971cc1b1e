// The find dialog: a modeless tool window owned by the main window, created once and then only
// shown and hidden. Every change of the search text, typed in its own edit or in the toolbar's
// find box (the two mirror each other), lists the matching items of every page and panel; a row
// opens its item (double click, Enter) or locates it (Ctrl+Enter), also from the row's menu.
//
// The main window creates it at start and hands it the workspace:
//   findDialog.Create(hwnd());
//   findDialog.SetHost(&pageCollectionAdapter);
//   findDialog.PlaceFromSettings(windowConfig);      // and StoreSettings when it saves
// The toolbar's box calls SetSearchText(text, kSourceToolbar), its Find button ShowFind(!IsShown()),
// Ctrl+F SetSearchText(nullptr, kSourceShow), which also brings a shown dialog to the front; the
// dialog keeps itself above the main window while shown. Every tree node about to be freed is reported with
// OnNodeDeleting, so that a row of a deleted item is never followed, and every change of the
// workspace with OnWorkspaceChanged, so that the list follows it.
//
// Enter in the dialog's edit on a text "keyword words" opens the shortcut of the keyword with the
// words (keyword_model.h), as Enter in the toolbar's box does; while the text does so, the row of
// that shortcut leads the list, saying so.
//
// Beside the search, "Duplicates" lists every shortcut whose target is stored more than once, and
// "Check links" requests every internet shortcut's address on worker threads and lists those that
// fail as their answers come, each with its reason in a column of its own, the progress in the
// result line; the button reads "Stop" meanwhile. A shortcut with a parameter is checked with it
// empty.
// Typing a search, hiding the dialog or Stop ends a check. Rows of either list open, locate and
// delete their items as search rows do. Duplicates come in sets, a line for each target with its
// copies under it. "Move to review" moves the selected links of the list (none selected: every
// link listed) into the group "To review" of the inbox panel, as one step to take back.
//
// Ctrl+Z and Ctrl+Y outside the edit take back and redo the workspace's last step, as in the main
// window, so that a move or a delete from the list is undone where it was made.
//
// The list asks for the rows it shows, so many matches cost little more than the search. A search
// that takes longer than a slice goes on in slices between the window's messages, on its thread
// (the trees are read as they are, so they must not change under a worker): a key typed meanwhile
// is handled before the next slice and starts its own search in place of the one under way. A
// change of the workspace while a search runs starts it again.
#pragma once

#include "dialogs/find_model.h"
#include "dialogs/link_check_model.h"
#include "uikit/button.h"
#include "uikit/dialog_base.h"
#include "uikit/edit.h"
#include "uikit/list_ctrl.h"
#include "util/text.h"
#include "workspace/command_table.h"

namespace lc {

class CXMenu;
class CDlgFind;

// The list's row menu and its keys in the list: Open, Locate Item, Delete on the selected row.
struct CXFindTarget {
    CDlgFind& find;
};
CXCommandTable<CXFindTarget> FoundCommands();

class CDlgFind : public CXDialogBase {
public:
    enum Source { kSourceShow, kSourceToolbar, kSourceDialog };
    // What the list shows.
    enum Mode { kModeSearch, kModeDuplicates, kModeLinkCheck };
    static constexpr int kFirstColumnMinimum = 300;
    static constexpr int kListGap = 5;  // between the edit and the list
    static constexpr UINT_PTR kKeepAboveTimer = 1;
    static constexpr UINT kKeepAboveInterval = 200;
    static constexpr UINT_PTR kLinkCheckTimer = 2;  // takes the check's answers in
    static constexpr UINT kLinkCheckInterval = 100;
    static constexpr int kButtonGap = 4;
    // Posted to itself once a change of the workspace is through.
    static constexpr UINT kWorkspaceChangedMessage = WM_APP + 1;
    static constexpr COLORREF kKeywordRowColour = RGB(0xdd, 0xf0, 0xd8);
    static constexpr int kReasonColumn = 4;  // shown only while the list holds a check's failures
    static constexpr int kReasonWidth = 150;
    static constexpr COLORREF kGroupLineColour = RGB(0xe4, 0xec, 0xf7);
    // A search goes on in slices of about this long, looking at this many nodes between two looks
    // at the clock and the input queue.
    static constexpr int kSearchSliceMs = 15;
    static constexpr size_t kSearchSliceNodes = 8192;
    // Input waiting is looked for every this many steps of a slice (about 2 ms): the look is a
    // call to the window system's server under Wine (about 50 microseconds).
    static constexpr int kInputLookSteps = 4;
    static constexpr UINT_PTR kSearchTimer = 3;  // the next slice once the input waiting is handled
    static constexpr UINT kSearchSliceMessage = WM_APP + 2;

    CDlgFind();
    ~CDlgFind() override;

    // The hidden dialog, owned by the main window.
    bool Create(HWND mainWindow);
    void SetHost(CXFindHost* host) { host_ = host; }

    // The one entry for every change of the search text; no text: show the dialog when hidden.
    void SetSearchText(const Text* text, Source source);
    void SetSearchText(const Text& text, Source source) { SetSearchText(&text, source); }
    // Shows or hides the dialog; showing searches again with the edit's text.
    void ShowFind(bool show);
    // Puts a shown dialog back above the main window. Wine, without a window manager, restacks a
    // clicked owner over its owned windows a moment after the click and tells neither window, so
    // a timer runs this while the dialog is shown; on Windows it finds nothing to do.
    void KeepAboveOwner();
    bool IsShown() const { return shown_; }

    // At start: the stored place (or 550 x 250 centred on the main window), shown when it was.
    void PlaceFromSettings(const FindPlacement& config);
    void StoreSettings(FindPlacement& config) const;

    void OnNodeDeleting(const CXTreeNode* node);
    // The list is made again once the change is through (it may be told while a node that goes is
    // still in its tree, or in the middle of a restore); changes told together make it once.
    void OnWorkspaceChanged();

    // A keyword launch for the text: false, with nothing opened, when the text has no keyword and
    // words or no shortcut carries the keyword.
    bool LaunchKeyword(const Text& text);

    // Open and Locate on the first selected row; false when there is none or its item is gone.
    bool OpenSelected();
    bool LocateSelected();
    // Delete on the first selected row, through the host; the list is made again after.
    bool DeleteSelected();

    // The two other lists. The check's requests go through `fetcher` (none: the Internet layer).
    void ShowDuplicates();
    void StartLinkCheck(std::shared_ptr<CXLinkFetcher> fetcher = nullptr, CXLinkCheck::Limits limits = {});
    void StopLinkCheck();
    // Until the dialog has listed the last answer, or Stop.
    bool LinkCheckRunning() const { return checking_; }
    // Moves the selected (or every listed) link to review; how many went.
    size_t MoveToReview();
    // A search typed is still going on in slices; how many searches have been listed.
    bool SearchRunning() const { return searchRunning_; }
    int searchesListed() const { return searchesListed_; }
    // For tests: a shorter slice, so that a small workspace takes many.
    void SetSearchSlice(int ms, size_t nodes) {
        sliceMs_ = ms;
        sliceNodes_ = nodes;
    }
    Mode mode() const { return mode_; }
    Text ResultText() const;

    // The row menu's entries for the first selected row (FoundCommands), titled with its name.
    void BuildRowMenu(CXMenu& menu, Text& title);

    const Text& lastSearch() const { return lastSearch_; }
    Text EditText() const { return edit_.GetText(); }
    CXListCtrlU& list() { return list_; }
    const CXFindResults& results() const { return results_; }
    HWND editWindow() const { return edit_.hwnd(); }

    bool PreTranslateMessage(MSG& msg) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override {}  // Enter never closes the dialog
    void OnCancel() override { ShowFind(false); }
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void ShowWindowOnly(bool show);
    void FocusEdit();
    void BringToFront();
    void Search(const Text& text);
    // One slice of the search under way; the next comes after whatever input waits.
    void ContinueSearch();
    void FinishSearch();
    // The list shows listRows_ again, sorted as before.
    void ShowRows();
    void ApplyReselect();
    void LayOut(int width, int height);
    int SelectedEntry() const;
    bool OnListNotify(const NMHDR& header);
    // At the mouse pointer over a selected row, or (fromKey) at the selected row.
    void ShowRowMenu(bool fromKey = false);
    void FillRows(const std::vector<CXFindRow>& rows);
    // The list again for what changed, the selected item kept selected when it is still listed.
    void Refresh();
    bool KeywordRowSelected() const;
    // Another list than the search: a check under way stops.
    void BeginList(Mode mode);
    void TakeCheckAnswers();
    void ListFailures();
    void ShowCheckProgress(const CXLinkCheck::Progress& progress);
    void ShowReasonColumn(bool show);
    void OnCheckButton();

    CXEdit edit_;
    CXListCtrlU list_;
    CXFindResults results_;  // of the rows shown
    CXFindResults pending_;  // of the search under way
    CXFindList listRows_{results_};
    bool searchRunning_ = false;
    bool slicePosted_ = false;
    int searchesListed_ = 0;
    int sliceMs_ = kSearchSliceMs;
    size_t sliceNodes_ = kSearchSliceNodes;
    // Selected when the list was made again for a change; found again once it is listed.
    const CXTreeNode* reselect_ = nullptr;
    bool reselectKeyword_ = false;
    CXButton review_;
    CXButton duplicates_;
    CXButton checkButton_;
    CXLinkCheck check_;
    std::vector<CXLinkCheck::Failure> failures_;  // of the check shown, in the order they came
    Mode mode_ = kModeSearch;
    bool checking_ = false;
    CXFindHost* host_ = nullptr;
    Text lastSearch_;
    bool shown_ = false;
    bool refreshPosted_ = false;
};

}  // namespace lc
