#include "dialogs/find_dlg.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "dialogs/keyword_model.h"
#include "dialogs/link_check_inet.h"
#include "model/item.h"
#include "model/tree_model.h"
#include "resources/dialogs_ids.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/menu.h"
#include "uikit/menu_model.h"
#include "uikit/tooltip.h"
#include "win/wtext.h"

namespace lc {
namespace {

bool ControlHeld() {
    // The high bit of the result marks a held key, which makes the signed value negative.
    return GetKeyState(VK_CONTROL) < 0;
}

constexpr char16_t kCheckText[] = u"Check links";
constexpr char16_t kStopText[] = u"Stop";

double NowMs() {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart ? frequency.QuadPart : 1);
}

}  // namespace

CDlgFind::CDlgFind() : CXDialogBase(IDD_FIND) {}

CDlgFind::~CDlgFind() = default;

bool CDlgFind::Create(HWND mainWindow) {
    return Dialog::Create(mainWindow);
}

bool CDlgFind::OnInitDialog() {
    edit_.AttachItem(hwnd(), IDC_FD_TEXT);
    list_.AttachItem(hwnd(), IDC_FD_LIST);
    list_.SetStyles();
    list_.AddColumns({"Name", "Window", "Page", "Link", "Reason"});
    list_.SetColumnWidths({kFirstColumnMinimum, 100, 100, 200, 0});
    list_.SetImageStrip(&ButtonImages());
    list_.Sort(0, true);
    const std::pair<CXButton*, int> buttons[] = {
        {&review_, IDC_FD_REVIEW}, {&duplicates_, IDC_FD_DUPLICATES}, {&checkButton_, IDC_FD_CHECK}};
    for (const auto& [button, id] : buttons) {
        button->AttachItem(hwnd(), id);
        button->SetLook(nullptr, -1, DefaultButtonSkin());
    }
    const RECT client = ClientRect();
    LayOut(client.right, client.bottom);
    return false;
}

void CDlgFind::LayOut(int width, int height) {
    if (!list_.hwnd() || !edit_.hwnd()) return;
    RECT edit{};
    GetWindowRect(edit_.hwnd(), &edit);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&edit), 2);
    const int top = edit.bottom + kListGap;
    MoveWindow(list_.hwnd(), 0, top, width, height > top ? height - top : 0, TRUE);
    // The two buttons keep to the right edge; the result line takes the room up to them.
    int right = width - kButtonGap;
    for (CXButton* button : {&checkButton_, &duplicates_, &review_}) {
        if (!button->hwnd()) continue;
        RECT r{};
        GetWindowRect(button->hwnd(), &r);
        MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
        const int w = r.right - r.left;
        MoveWindow(button->hwnd(), right - w, r.top, w, r.bottom - r.top, TRUE);
        right -= w + kButtonGap;
    }
    if (const HWND result = GetDlgItem(hwnd(), IDC_FD_RESULT)) {
        RECT r{};
        GetWindowRect(result, &r);
        MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(result, r.left, r.top, right > r.left ? right - r.left : 0, r.bottom - r.top, TRUE);
    }
    list_.StretchFirstColumn(kFirstColumnMinimum);
}

// Changes the visibility and what depends on it, but does not search. ShowFind adds the search;
// SetSearchText calls this directly because it searches by itself.
void CDlgFind::ShowWindowOnly(bool show) {
    if (host_ && shown_ != show) host_->OnPlaceChanged();
    shown_ = show;
    if (!show) StopLinkCheck();
    ShowWindow(hwnd(), show ? SW_SHOW : SW_HIDE);
    if (show)
        StartTimer(kKeepAboveTimer, kKeepAboveInterval);
    else
        StopTimer(kKeepAboveTimer);
    // No item tips over the trees while the dialog is up.
    if (show) Kit().toolTip().Hide();
    Kit().toolTip().SetEnabled(!show);
    // Runs after shown_ has changed, so a host that asks IsShown() gets the new state.
    if (host_) host_->RefreshToolbarButtons();
}

void CDlgFind::ShowFind(bool show) {
    if (!hwnd()) return;
    ShowWindowOnly(show);
    // Items may have changed while the dialog was hidden; kSourceShow makes the search run even
    // for the text searched last.
    if (show) SetSearchText(edit_.GetText(), kSourceShow);
}

void CDlgFind::FocusEdit() {
    SetFocus(edit_.hwnd());
    const int end = GetWindowTextLengthW(edit_.hwnd());
    // Equal start and end select nothing and put the caret behind the last character, so typing
    // continues the text.
    edit_.Send(EM_SETSEL, WPARAM(end), LPARAM(end));
}

void CDlgFind::KeepAboveOwner() {
    if (!shown_ || !hwnd()) return;
    const HWND owner = GetWindow(hwnd(), GW_OWNER);
    // Walks from the owner towards the top of the stacking order. Meeting the dialog on the way
    // means that it is above already and nothing has to move.
    for (HWND w = GetWindow(owner, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        if (w == hwnd()) return;
    }
    // SWP_NOACTIVATE leaves the focus where the user is working, which matters because a timer
    // repeats this call.
    SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CDlgFind::BringToFront() {
    // Unlike KeepAboveOwner, this takes activation and focus as well, since the user asked for the
    // dialog.
    SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
    SetForegroundWindow(hwnd());
    SetActiveWindow(hwnd());
    FocusEdit();
}

void CDlgFind::SetSearchText(const Text* text, Source source) {
    if (!hwnd()) return;
    if (!text) {
        // Shown already, the dialog only comes forward with its text as it was.
        if (shown_)
            BringToFront();
        else
            ShowFind(true);
        return;
    }
    if (source == kSourceShow) lastSearch_.clear();
    if (*text == lastSearch_) {
        FocusEdit();
        return;
    }
    lastSearch_ = *text;
    reselect_ = nullptr;
    if (!shown_ && !text->empty()) ShowWindowOnly(true);
    if (source == kSourceToolbar) {
        if (edit_.GetText() != *text) {
            edit_.SetText(*text);
            FocusEdit();
        }
    } else if (source == kSourceDialog) {
        if (host_ && host_->ToolbarText() != *text) host_->SetToolbarText(*text);
    }
    if (!shown_) return;
    FocusEdit();
    Search(*text);
}

void CDlgFind::Search(const Text& text) {
    StopLinkCheck();
    mode_ = kModeSearch;
    ShowReasonColumn(false);
    // A search under way for an earlier text ends here.
    pending_.StartSearch(text);
    searchRunning_ = true;
    ContinueSearch();
}

void CDlgFind::ContinueSearch() {
    if (!searchRunning_) return;
    if (!host_) {
        pending_.Clear();
        FinishSearch();
        return;
    }
    const double start = NowMs();
    bool done = false;
    for (int step = 1; !(done = pending_.SearchStep(*host_, sliceNodes_)); ++step) {
        if (NowMs() - start >= sliceMs_ || (step % kInputLookSteps == 0 && GetInputState())) break;
    }
    if (done) {
        FinishSearch();
        return;
    }
    // Posted messages come before input: with input waiting, the next slice waits for a timer.
    if (GetInputState()) {
        StartTimer(kSearchTimer, 1);
    } else if (!slicePosted_) {
        slicePosted_ = PostMessageW(hwnd(), kSearchSliceMessage, 0, 0) != FALSE;
        if (!slicePosted_) StartTimer(kSearchTimer, 1);
    }
}

void CDlgFind::FinishSearch() {
    searchRunning_ = false;
    StopTimer(kSearchTimer);
    const Text text = pending_.searchText();
    std::swap(results_, pending_);
    pending_.Clear();
    const size_t found = results_.Count();
    listRows_.Clear();
    listRows_.AddEntries(found);
    CXFindRow launch;
    if (host_ && KeywordRow(*host_, results_, text, launch)) {
        const int row = listRows_.AddRow(std::move(launch));
        listRows_.Pin(row, kKeywordRowColour);
    }
    ShowRows();
    SetWindowTextOf(GetDlgItem(hwnd(), IDC_FD_RESULT), FindResultLine(text, found));
    ++searchesListed_;
    ApplyReselect();
}

void CDlgFind::ShowRows() {
    // No WM_SETREDRAW around it: the view (Wine's) goes over every row when redrawing is switched
    // back on, and a list of owned rows draws nothing before it is asked to paint anyway.
    list_.DeleteAll();
    list_.SetSource(&listRows_);
    list_.UpdateCount();
}

void CDlgFind::ApplyReselect() {
    const CXTreeNode* node = reselect_;
    reselect_ = nullptr;
    if (!node) return;
    for (int r = 0; r < listRows_.Count(); ++r) {
        if (listRows_.RowPinned(r) == reselectKeyword_ && results_.NodeAt(listRows_.EntryOf(r)) == node) {
            list_.SelectOnly(list_.RowOfSource(r));
            return;
        }
    }
}

void CDlgFind::OnNodeDeleting(const CXTreeNode* node) {
    results_.ForgetNode(node);
    // The search under way may stand on the node: it starts again.
    if (searchRunning_) pending_.RestartSearch();
    if (node == reselect_) reselect_ = nullptr;
}

bool CDlgFind::LaunchKeyword(const Text& text) {
    CXKeywordLaunch launch;
    if (!host_ || !FindKeywordLaunch(*host_, text, launch)) return false;
    host_->OpenTarget(launch.target);
    return true;
}

void CDlgFind::OnWorkspaceChanged() {
    if (searchRunning_) pending_.RestartSearch();
    if (!hwnd() || refreshPosted_) return;
    refreshPosted_ = PostMessageW(hwnd(), kWorkspaceChangedMessage, 0, 0) != FALSE;
}

void CDlgFind::Refresh() {
    refreshPosted_ = false;
    // A hidden dialog searches again when it is shown.
    if (!shown_) return;
    const bool keyword = KeywordRowSelected();
    const CXTreeNode* selected = results_.NodeAt(SelectedEntry());
    switch (mode_) {
        case kModeSearch: Search(lastSearch_); break;
        case kModeDuplicates: ShowDuplicates(); break;
        case kModeLinkCheck: ListFailures(); break;
    }
    // A search still going finds it when it is through.
    reselect_ = selected;
    reselectKeyword_ = keyword;
    if (!searchRunning_) ApplyReselect();
}

void CDlgFind::FillRows(const std::vector<CXFindRow>& rows) {
    listRows_.Clear();
    int head = -1;
    for (const CXFindRow& row : rows) {
        if (row.groupLine) {
            head = listRows_.AddRow(row);
            listRows_.SetBackground(head, kGroupLineColour);
        } else {
            const int i = listRows_.AddRow(row, head);
            if (row.keyword) listRows_.Pin(i, kKeywordRowColour);
        }
    }
    ShowRows();
}

Text CDlgFind::ResultText() const {
    return GetWindowTextOf(GetDlgItem(hwnd(), IDC_FD_RESULT));
}

void CDlgFind::BeginList(Mode mode) {
    StopLinkCheck();
    searchRunning_ = false;
    StopTimer(kSearchTimer);
    pending_.Clear();
    mode_ = mode;
    ShowReasonColumn(mode == kModeLinkCheck);
    // The next search runs even when its text is the one searched last.
    lastSearch_.clear();
}

void CDlgFind::ShowDuplicates() {
    if (!hwnd()) return;
    BeginList(kModeDuplicates);
    std::vector<CXFindRow> rows;
    if (host_)
        results_.SearchDuplicates(*host_, rows);
    else
        results_.Clear();
    FillRows(rows);
    size_t sets = 0;
    for (const CXFindRow& row : rows) sets += row.groupLine ? 1 : 0;
    SetWindowTextOf(GetDlgItem(hwnd(), IDC_FD_RESULT), FromInt((long long)(rows.size() - sets)) +
                                                           u" link(s) in " + FromInt((long long)sets) +
                                                           u" set(s) of duplicates");
}

void CDlgFind::ShowReasonColumn(bool show) {
    if (!list_.hwnd()) return;
    const LRESULT width = list_.Send(LVM_GETCOLUMNWIDTH, kReasonColumn);
    if ((width > 0) == show) return;
    list_.Send(LVM_SETCOLUMNWIDTH, kReasonColumn, show ? kReasonWidth : 0);
    // Beside the name, where the dialog's first width shows it.
    int order[] = {0, 1, 2, 3, kReasonColumn};
    if (show) std::rotate(order + 1, order + kReasonColumn, order + kReasonColumn + 1);
    list_.Send(LVM_SETCOLUMNORDERARRAY, kReasonColumn + 1, reinterpret_cast<LPARAM>(order));
    list_.StretchFirstColumn(kFirstColumnMinimum);
}

void CDlgFind::StartLinkCheck(std::shared_ptr<CXLinkFetcher> fetcher, CXLinkCheck::Limits limits) {
    if (!hwnd()) return;
    BeginList(kModeLinkCheck);
    failures_.clear();
    std::vector<Text> addresses;
    if (host_)
        results_.CollectWebLinks(*host_, addresses);
    else
        results_.Clear();
    FillRows({});
    check_.Start(std::move(addresses), fetcher ? std::move(fetcher) : MakeInternetLinkFetcher(), limits);
    checking_ = true;
    checkButton_.SetText(kStopText);
    StartTimer(kLinkCheckTimer, kLinkCheckInterval);
    TakeCheckAnswers();
}

void CDlgFind::StopLinkCheck() {
    // Tests checking_ and not check_.Running(), because a check whose requests have ended may
    // still have answers that the dialog has not listed.
    if (!checking_) return;
    check_.Stop();
    // Failures found before the stop still reach the list, and the same call resets the timer and
    // the button.
    TakeCheckAnswers();
}

void CDlgFind::TakeCheckAnswers() {
    // The failures and the end of the check come in one step, so the last answers are never lost.
    const CXLinkCheck::Progress progress = check_.Take();
    failures_.insert(failures_.end(), progress.failures.begin(), progress.failures.end());
    if (!progress.failures.empty()) ListFailures();
    if (!progress.running) {
        checking_ = false;
        StopTimer(kLinkCheckTimer);
        checkButton_.SetText(kCheckText);
    }
    ShowCheckProgress(progress);
}

void CDlgFind::ListFailures() {
    std::vector<CXFindRow> rows;
    for (const CXLinkCheck::Failure& failure : failures_) {
        CXFindRow row;
        if (!host_ || !results_.RowOf(*host_, int(failure.index), row)) continue;
        row.reason = LinkFailureText(failure.status, failure.error);
        rows.push_back(std::move(row));
    }
    FillRows(rows);
}

void CDlgFind::ShowCheckProgress(const CXLinkCheck::Progress& progress) {
    Text line = LinkCheckProgressText(progress, failures_.size());
    if (!progress.running && progress.done < progress.total) line += u", stopped";
    SetWindowTextOf(GetDlgItem(hwnd(), IDC_FD_RESULT), line);
}

void CDlgFind::OnCheckButton() {
    if (checking_)
        StopLinkCheck();
    else
        StartLinkCheck();
}

int CDlgFind::SelectedEntry() const {
    const int row = list_.SelectedRow();
    return row < 0 ? -1 : int(list_.GetUserValue(row));
}

bool CDlgFind::KeywordRowSelected() const {
    const int row = list_.SelectedRow();
    return row >= 0 && list_.RowPinned(row);
}

bool CDlgFind::OpenSelected() {
    // The leading row opens what Enter in the edit opens.
    if (KeywordRowSelected()) return LaunchKeyword(lastSearch_);
    const int entry = SelectedEntry();
    return entry >= 0 && host_ && OpenMatch(*host_, results_, entry);
}

bool CDlgFind::DeleteSelected() {
    const int entry = SelectedEntry();
    CXFindResults::Live live;
    if (entry < 0 || !host_ || !results_.Resolve(*host_, entry, live)) return false;
    if (!host_->DeleteNode(live.panel, live.node)) return false;
    // Each list is made again from its own source. A new duplicate search also drops an item that
    // is now alone with its target, while the failures are only listed again, without new
    // requests.
    switch (mode_) {
        // Search gets lastSearch_ itself by reference, so neither it nor anything it calls may
        // change that member.
        case kModeSearch: Search(lastSearch_); break;
        case kModeDuplicates: ShowDuplicates(); break;
        case kModeLinkCheck: ListFailures(); break;
    }
    return true;
}

size_t CDlgFind::MoveToReview() {
    if (!host_ || !list_.hwnd()) return 0;
    // The selected rows, or every row; a set's line stands for its copies.
    std::vector<int> rows;
    for (int r = int(list_.Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); r >= 0;
         r = int(list_.Send(LVM_GETNEXTITEM, WPARAM(r), LVNI_SELECTED)))
        rows.push_back(list_.SourceRow(r));
    if (rows.empty())
        for (int r = 0; r < listRows_.Count(); ++r) rows.push_back(r);
    std::vector<std::pair<CXFindPanel, CXTreeNode*>> links;
    std::vector<char> taken(results_.Count(), 0);
    const auto take = [&](int source) {
        const int entry = listRows_.EntryOf(source);
        CXFindResults::Live live;
        if (entry < 0 || taken[size_t(entry)] || !results_.Resolve(*host_, entry, live)) return;
        if (!IsShortcutTag(live.node->ItemTag())) return;
        taken[size_t(entry)] = 1;
        links.emplace_back(live.panel, live.node);
    };
    for (const int source : rows) {
        if (source < 0) continue;
        if (listRows_.GroupOf(source) == source) {
            for (int r = source + 1; r < listRows_.Count() && listRows_.GroupOf(r) == source; ++r) take(r);
        } else {
            take(source);
        }
    }
    if (links.empty()) return 0;
    const size_t moved = host_->MoveToReview(links);
    if (moved > 0) {
        switch (mode_) {
            case kModeSearch: Search(lastSearch_); break;
            case kModeDuplicates: ShowDuplicates(); break;
            case kModeLinkCheck: ListFailures(); break;
        }
        SetWindowTextOf(GetDlgItem(hwnd(), IDC_FD_RESULT),
                        FromInt((long long)moved) + u" link(s) moved to review");
    }
    return moved;
}

bool CDlgFind::LocateSelected() {
    const int entry = SelectedEntry();
    if (entry < 0 || !host_ || !LocateMatch(*host_, results_, entry)) return false;
    // Hidden only after success; when the item is gone the dialog stays open.
    ShowFind(false);
    return true;
}

namespace {

// clang-format off
const CXCommand<CXFindTarget> kFoundCommands[] = {
//   id                   text           gesture         key                    image            shown    enabled  checked  run
    {kCommandOpenFound,   "Open",        "Double Click", {VK_RETURN},           kImageOpen,      nullptr, nullptr, nullptr, [](const CXFindTarget& t) { t.find.OpenSelected(); }},
    {kCommandLocateFound, "Locate Item", nullptr,        {VK_RETURN, kKeyCtrl}, kImageFindShown, nullptr, nullptr, nullptr, [](const CXFindTarget& t) { t.find.LocateSelected(); }},
    {kCommandDeleteFound, "Delete",      nullptr,        {VK_DELETE},           kImageDelete,    nullptr, nullptr, nullptr, [](const CXFindTarget& t) { t.find.DeleteSelected(); }},
};
// clang-format on

}  // namespace

CXCommandTable<CXFindTarget> FoundCommands() {
    return kFoundCommands;
}

void CDlgFind::BuildRowMenu(CXMenu& menu, Text& title) {
    const int row = list_.SelectedRow();
    title.clear();
    if (row >= 0) {
        CXFindResults::Live live;
        title = host_ && results_.Resolve(*host_, int(list_.GetUserValue(row)), live)
                    ? live.panel.tree->GetNodeText(live.node, TK_NAME)
                    : list_.CellText(row, 0);
        title = CutMenuTitle(title);
    }
    menu.LoadImages();
    AddCommands(FoundCommands(), CXFindTarget{*this}, menu);
}

void CDlgFind::ShowRowMenu(bool fromKey) {
    // Only over a selected row.
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(list_.hwnd(), &p);
    LVHITTESTINFO hit{};
    hit.pt = p;
    int row = int(list_.Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (fromKey) row = list_.SelectedRow();
    if (row < 0 || !(list_.Send(LVM_GETITEMSTATE, WPARAM(row), LVIS_SELECTED) & LVIS_SELECTED)) return;
    // From the keyboard the menu opens at the row.
    RECT r{};
    r.left = LVIR_LABEL;
    list_.Send(LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r));
    POINT at{r.left, r.bottom};
    ClientToScreen(list_.hwnd(), &at);
    std::optional<CXMenuAnchor> anchor;
    if (fromKey) anchor.emplace(at);
    CXMenu menu;
    Text title;
    BuildRowMenu(menu, title);
    const int chosen = ShowContextMenu(title, menu, hwnd());
    // The menu switches the item tips back on; they stay off while the dialog is up.
    if (shown_) Kit().toolTip().SetEnabled(false);
    RunCommand(FoundCommands(), chosen, CXFindTarget{*this});
}

bool CDlgFind::OnListNotify(const NMHDR& header) {
    switch (header.code) {
        case NM_DBLCLK: OpenSelected(); return true;
        case NM_RCLICK: ShowRowMenu(); return true;
    }
    return false;
}

bool CDlgFind::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_KEYDOWN && list_.hwnd() && msg.hwnd == list_.hwnd() &&
        RunKey(FoundCommands(), KeyPressed(unsigned(msg.wParam)), CXFindTarget{*this}))
        return true;
    // Enter in the edit launches a keyword, as in the toolbar's box; other texts are left alone.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && edit_.hwnd() && msg.hwnd == edit_.hwnd() &&
        !ControlHeld() && LaunchKeyword(edit_.GetText()))
        return true;
    // The edit takes back its own typing; elsewhere in the dialog the keys are the workspace's.
    if (msg.message == WM_KEYDOWN && (msg.wParam == 'Z' || msg.wParam == 'Y') && ControlHeld() && host_ &&
        msg.hwnd != edit_.hwnd()) {
        host_->UndoStep(msg.wParam == 'Y');
        return true;
    }
    return CXDialogBase::PreTranslateMessage(msg);
}

LRESULT CDlgFind::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE: LayOut(LOWORD(lp), HIWORD(lp)); break;
        case kWorkspaceChangedMessage: Refresh(); return 0;
        case kSearchSliceMessage:
            slicePosted_ = false;
            ContinueSearch();
            return 0;
        case WM_EXITSIZEMOVE:
            if (host_) host_->OnPlaceChanged();
            break;
        case WM_TIMER:
            if (wp == kSearchTimer) {
                StopTimer(kSearchTimer);
                ContinueSearch();
                return 0;
            }
            if (wp == kLinkCheckTimer) {
                TakeCheckAnswers();
                return 0;
            }
            if (wp != kKeepAboveTimer) break;
            KeepAboveOwner();
            return 0;
        case WM_CONTEXTMENU:
            // The menu keys in the list (a click gives NM_RCLICK).
            if (reinterpret_cast<HWND>(wp) == list_.hwnd() && lp == -1) {
                ShowRowMenu(true);
                return 0;
            }
            break;
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lp);
            if (header.hwndFrom == list_.hwnd() && OnListNotify(header)) return 0;
            break;
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IDC_FD_TEXT && HIWORD(wp) == EN_CHANGE) {
                SetSearchText(edit_.GetText(), kSourceDialog);
                return 0;
            }
            if (LOWORD(wp) == IDC_FD_REVIEW && HIWORD(wp) == BN_CLICKED) {
                MoveToReview();
                return 0;
            }
            if (LOWORD(wp) == IDC_FD_DUPLICATES && HIWORD(wp) == BN_CLICKED) {
                ShowDuplicates();
                return 0;
            }
            if (LOWORD(wp) == IDC_FD_CHECK && HIWORD(wp) == BN_CLICKED) {
                OnCheckButton();
                return 0;
            }
            break;
    }
    return CXDialogBase::OnMessage(msg, wp, lp);
}

void CDlgFind::PlaceFromSettings(const FindPlacement& config) {
    if (!hwnd()) return;
    RECT main{};
    if (const HWND owner = GetWindow(hwnd(), GW_OWNER)) GetWindowRect(owner, &main);
    Rect place = DefaultFindRect({main.left, main.top, main.right, main.bottom});
    // Without a place read from the settings the centred default stands, whatever findPos holds.
    if (config.findPosRead) place = config.findPos;
    SetWindowPos(hwnd(), nullptr, place.left, place.top, place.Width(), place.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Shown only after it has been placed, so it does not appear elsewhere first.
    if (config.findOn) ShowFind(true);
}

void CDlgFind::StoreSettings(FindPlacement& config) const {
    config.findOn = shown_ ? 1 : 0;
    // Without a window only findOn is written, and the stored place survives.
    if (!hwnd()) return;
    const RECT r = WindowRect();
    config.findPos = {r.left, r.top, r.right, r.bottom};
    config.findPosRead = true;
}

}  // namespace lc
