#include "dialogs/settings_import.h"

#include "dialogs/edit_file_link.h"
#include "resources/dialogs_ids.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "win/known_folders.h"
#include "win/wtext.h"

namespace lc {

CDlgSettingsImport::CDlgSettingsImport(CDlgSettings& owner) : CXSettingsPage(IDD_SETTINGS_IMPORT, owner) {}

bool CDlgSettingsImport::OnInitDialog() {
    CXSettingsPage::OnInitDialog();
    const ShellKnownFolders known;
    for (size_t i = 0; i < std::size(kSources); ++i) {
        const SourceIds& ids = kSources[i];
        SourceRow& row = rows_[i];
        const ImportRowDefault found = DefaultImportRow(ids.browser, known);
        row.folder.SetText(found.folder);
        row.folder.AttachItem(hwnd(), ids.folder);
        if (!found.found) {
            // The folder stays for the user to correct; the label says why nothing is ticked.
            const HWND check = GetDlgItem(hwnd(), ids.check);
            SetWindowTextOf(check, GetWindowTextOf(check) + kSourceNotFound);
        }
        row.check.AttachItem(hwnd(), ids.check);
        row.check.SetCheck(found.found ? 1 : 0);
        AttachButton(row.browse, ids.browse, -1);
    }
    chromium_ = FindChromiumSources(known);
    Text found;
    for (const BookmarkSource& source : chromium_) found += (found.empty() ? u"" : u", ") + source.name;
    SetDlgItemTextW(hwnd(), IDC_SI_CHROMIUM_LIST, W(found.empty() ? Text(u"None found") : found));
    chromiumCheck_.AttachItem(hwnd(), IDC_SI_CHROMIUM);
    chromiumCheck_.SetCheck(chromium_.empty() ? 0 : 1);
    file_.folder.AttachItem(hwnd(), IDC_SI_FILE_PATH);
    file_.check.AttachItem(hwnd(), IDC_SI_FILE);
    AttachButton(file_.browse, IDC_SI_FILE_BROWSE, -1);
    exclude_.AttachItem(hwnd(), IDC_SI_EXCLUDE);
    exclude_.SetCheck(1);
    AttachPageList(target_, IDC_SI_TARGET, "- New Page -", kNewPage);
    target_.SelectByValue(kNewPage);
    AttachButton(import_, IDOK, kImageTick);
    return false;
}

void CDlgSettingsImport::Import() {
    ImportRequest request;
    for (size_t i = 0; i < std::size(kSources); ++i) {
        const Text folder = rows_[i].folder.GetText();
        if (rows_[i].check.value() && !folder.empty())
            request.sources.push_back(BrowserFolderSource(kSources[i].browser, folder));
    }
    if (chromiumCheck_.value())
        request.sources.insert(request.sources.end(), chromium_.begin(), chromium_.end());
    const Text file = file_.folder.GetText();
    if (file_.check.value() && !file.empty()) request.sources.push_back(BookmarksFileSource(file));
    if (request.sources.empty()) {
        CXMessageBox::Show(std::string_view(kNothingToImport), kBoxOk, kIconError);
        return;
    }
    request.targetPage = target_.SelectedValue();
    request.excludeExisting = exclude_.value() != 0;
    ImportOutcome outcome;
    {
        const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        outcome = RunImport(request, host());
        SetCursor(previous);
    }
    CloseSettings(outcome.message, outcome.failed ? kIconWarning : kIconInfo);
}

LRESULT CDlgSettingsImport::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        for (size_t i = 0; i < std::size(kSources); ++i) {
            if (LOWORD(wp) != kSources[i].browse) continue;
            Text folder;
            if (BrowseForFolder(hwnd(), u"Select folder", folder)) rows_[i].folder.SetText(folder);
            return 0;
        }
        if (LOWORD(wp) == IDC_SI_FILE_BROWSE) {
            Text file;
            if (BrowseForFile(hwnd(), file)) {
                file_.folder.SetText(file);
                file_.check.SetCheck(1);
            }
            return 0;
        }
    }
    return CXSettingsPage::OnMessage(msg, wp, lp);
}

}  // namespace lc
