#include "dialogs/find_dlg.h"

#include <algorithm>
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
    return GetKeyState(VK_CONTROL) < 0;
}

constexpr char16_t kCheckText[] = u"Check links";
constexpr char16_t kStopText[] = u"Stop";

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
    for (CXButton* button : {&duplicates_, &checkButton_}) {
        button->AttachItem(hwnd(), button == &duplicates_ ? IDC_FD_DUPLICATES : IDC_FD_CHECK);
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
    for (CXButton* button : {&checkButton_, &duplicates_}) {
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
    if (host_) host_->RefreshToolbarButtons();
}

void CDlgFind::ShowFind(bool show) {
    if (!hwnd()) return;
    ShowWindowOnly(show);
    if (show) SetSearchText(edit_.GetText(), kSourceShow);
}

void CDlgFind::FocusEdit() {
    SetFocus(edit_.hwnd());
    const int end = GetWindowTextLengthW(edit_.hwnd());
    edit_.Send(EM_SETSEL, WPARAM(end), LPARAM(end));
}

void CDlgFind::KeepAboveOwner() {
    if (!shown_ || !hwnd()) return;
    const HWND owner = GetWindow(hwnd(), GW_OWNER);
    for (HWND w = GetWindow(owner, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        if (w == hwnd()) return;
    }
    SetWindowPos(hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CDlgFind::BringToFront() {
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
    std::vector<CXFindRow> rows;
    if (host_)
        results_.Search(*host_, text, rows);
    else
        results_.Clear();
    const size_t found = rows.size();
    CXFindRow launch;
    if (host_ && KeywordRow(*host_, results_, text, launch)) rows.insert(rows.begin(), std::move(launch));
    FillRows(rows);
    SetWindowTextOf(GetDlgItem(hwnd(), IDC_FD_RESULT), FindResultLine(text, found));
}

bool CDlgFind::LaunchKeyword(const Text& text) {
    CXKeywordLaunch launch;
    if (!host_ || !FindKeywordLaunch(*host_, text, launch)) return false;
    host_->OpenTarget(launch.target);
    return true;
}

void CDlgFind::OnWorkspaceChanged() {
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
    if (!selected) return;
    for (int i = 0; i < list_.RowCount(); ++i) {
        if (list_.rows()[i].pinned == keyword && results_.NodeAt(int(list_.GetUserValue(i))) == selected) {
            list_.SelectOnly(i);
            break;
        }
    }
}

void CDlgFind::FillRows(const std::vector<CXFindRow>& rows) {
    list_.Send(WM_SETREDRAW, FALSE);
    list_.DeleteAll();
    for (const CXFindRow& row : rows) {
        const int i = list_.AddRow(row.name, row.icon);
        list_.SetCellText(i, 1, row.window);
        list_.SetCellText(i, 2, row.page);
        list_.SetCellText(i, 3, row.link);
        list_.SetCellText(i, kReasonColumn, row.reason);
        list_.SetUserValue(i, row.entry);
        if (row.keyword) list_.PinRow(i, kKeywordRowColour);
    }
    if (list_.sortColumn() >= 0) list_.Sort(list_.sortColumn(), list_.ascending());
    list_.UpdateCount();
    list_.Send(WM_SETREDRAW, TRUE);
    InvalidateRect(list_.hwnd(), nullptr, TRUE);
}

Text CDlgFind::ResultText() const {
    return GetWindowTextOf(GetDlgItem(hwnd(), IDC_FD_RESULT));
}

void CDlgFind::BeginList(Mode mode) {
    StopLinkCheck();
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
    SetWindowTextOf(GetDlgItem(hwnd(), IDC_FD_RESULT),
                    FromInt((long long)rows.size()) + u" link(s) with a duplicate target");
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
    if (!checking_) return;
    check_.Stop();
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
    return row >= 0 && list_.rows()[row].pinned;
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
    switch (mode_) {
        case kModeSearch: Search(lastSearch_); break;
        case kModeDuplicates: ShowDuplicates(); break;
        case kModeLinkCheck: ListFailures(); break;
    }
    return true;
}

bool CDlgFind::LocateSelected() {
    const int entry = SelectedEntry();
    if (entry < 0 || !host_ || !LocateMatch(*host_, results_, entry)) return false;
    ShowFind(false);
    return true;
}

void CDlgFind::BuildRowMenu(CXMenu& menu, Text& title) const {
    const int row = list_.SelectedRow();
    title.clear();
    if (row >= 0) {
        CXFindResults::Live live;
        title = host_ && results_.Resolve(*host_, int(list_.GetUserValue(row)), live)
                    ? live.panel.tree->GetNodeText(live.node, TK_NAME)
                    : list_.rows()[row].TextAt(0);
        title = CutMenuTitle(title);
    }
    menu.LoadImages();
    menu.AddItem("Open\tDouble Click, Enter", kMenuOpen, true, kImageOpen);
    menu.AddItem("Locate Item\tCtrl+Enter", kMenuLocate, true, kImageFindShown);
    menu.AddItem("Delete\tDel", kMenuDelete, true, kImageDelete);
}

void CDlgFind::ShowRowMenu() {
    // Only over a selected row.
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(list_.hwnd(), &p);
    LVHITTESTINFO hit{};
    hit.pt = p;
    const int row = int(list_.Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row < 0 || !(list_.Send(LVM_GETITEMSTATE, WPARAM(row), LVIS_SELECTED) & LVIS_SELECTED)) return;
    CXMenu menu;
    Text title;
    BuildRowMenu(menu, title);
    const int chosen = ShowContextMenu(title, menu, hwnd());
    // The menu switches the item tips back on; they stay off while the dialog is up.
    if (shown_) Kit().toolTip().SetEnabled(false);
    switch (chosen) {
        case kMenuOpen: OpenSelected(); break;
        case kMenuLocate: LocateSelected(); break;
        case kMenuDelete: DeleteSelected(); break;
    }
}

bool CDlgFind::OnListNotify(const NMHDR& header) {
    switch (header.code) {
        case NM_DBLCLK: OpenSelected(); return true;
        case NM_RCLICK: ShowRowMenu(); return true;
    }
    return false;
}

bool CDlgFind::PreTranslateMessage(MSG& msg) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && list_.hwnd() && msg.hwnd == list_.hwnd()) {
        if (ControlHeld())
            LocateSelected();
        else
            OpenSelected();
        return true;
    }
    // Enter in the edit launches a keyword, as in the toolbar's box; other texts are left alone.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && edit_.hwnd() && msg.hwnd == edit_.hwnd() &&
        !ControlHeld() && LaunchKeyword(edit_.GetText()))
        return true;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_DELETE && list_.hwnd() && msg.hwnd == list_.hwnd()) {
        DeleteSelected();
        return true;
    }
    return CXDialogBase::PreTranslateMessage(msg);
}

LRESULT CDlgFind::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE: LayOut(LOWORD(lp), HIWORD(lp)); break;
        case kWorkspaceChangedMessage: Refresh(); return 0;
        case WM_EXITSIZEMOVE:
            if (host_) host_->OnPlaceChanged();
            break;
        case WM_TIMER:
            if (wp == kLinkCheckTimer) {
                TakeCheckAnswers();
                return 0;
            }
            if (wp != kKeepAboveTimer) break;
            KeepAboveOwner();
            return 0;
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
    if (config.findPosRead) place = config.findPos;
    SetWindowPos(hwnd(), nullptr, place.left, place.top, place.Width(), place.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (config.findOn) ShowFind(true);
}

void CDlgFind::StoreSettings(FindPlacement& config) const {
    config.findOn = shown_ ? 1 : 0;
    if (!hwnd()) return;
    const RECT r = WindowRect();
    config.findPos = {r.left, r.top, r.right, r.bottom};
    config.findPosRead = true;
}

}  // namespace lc
