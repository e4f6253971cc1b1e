#include "dialogs/settings_import.h"

#include <atomic>
#include <system_error>

#include "dialogs/edit_file_link.h"
#include "exchange/import_tree.h"
#include "resources/dialogs_ids.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "win/known_folders.h"
#include "win/wtext.h"

namespace lc {

struct CDlgSettingsImport::ImportJob {
    HWND page = nullptr;
    std::atomic<bool> cancelled{false};
    ImportRead read;  // written by the reader before it posts kImportDone
};

CDlgSettingsImport::CDlgSettingsImport(CDlgSettings& owner) : CXSettingsPage(IDD_SETTINGS_IMPORT, owner) {}

CDlgSettingsImport::~CDlgSettingsImport() {
    Cancel();
}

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
    request_ = request;
    auto job = std::make_shared<ImportJob>();
    job->page = hwnd();
    // What is there already is taken here, on the window's thread; the reader touches no page.
    ExistingLinks existing = ExistingLinksOf(host().Pages());
    try {
        reader_ = std::thread([job, request = std::move(request), existing = std::move(existing)]() mutable {
            try {
                job->read = ReadImport(request, std::move(existing), [&job](size_t source) {
                    if (job->cancelled) return false;
                    PostMessageW(job->page, kImportProgress, source, 0);
                    return true;
                });
            } catch (...) {
                job->read = ImportRead();
                job->read.failed = true;
                job->read.message = u"Import failed (not enough memory)\n";
            }
            if (!job->cancelled) PostMessageW(job->page, kImportDone, 0, 0);
        });
    } catch (const std::system_error&) {
        CXMessageBox::Show(u"Import failed (no thread could be started)", kBoxOk, kIconError);
        return;
    }
    job_ = std::move(job);
    ShowImporting(true);
}

void CDlgSettingsImport::Cancel() {
    if (!job_) return;
    // The reader finishes what it reads on its own and drops it; nothing of it reaches the pages.
    job_->cancelled = true;
    job_.reset();
    if (reader_.joinable()) reader_.detach();
    if (hwnd()) {
        ShowImporting(false);
        SetDlgItemTextW(hwnd(), IDC_SI_PROGRESS, L"Import cancelled");
    }
}

void CDlgSettingsImport::OnImportDone() {
    if (!job_) return;
    if (reader_.joinable()) reader_.join();
    const std::shared_ptr<ImportJob> job = std::move(job_);
    ShowImporting(false);
    const ImportOutcome outcome = ApplyImport(request_, job->read, host());
    CloseSettings(outcome.message, outcome.failed ? kIconWarning : kIconInfo);
}

void CDlgSettingsImport::ShowImporting(bool on) {
    for (HWND child = GetWindow(hwnd(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id != IDOK && id != IDC_SI_PROGRESS && id != IDC_SET_HEADING) EnableWindow(child, !on);
    }
    import_.SetText(on ? u"Cancel" : u"Import");
    import_.SetLook(&ButtonImages(), on ? kImageCross : kImageTick, DefaultButtonSkin());
    SetDlgItemTextW(hwnd(), IDC_SI_PROGRESS, on ? L"Reading..." : L"");
}

LRESULT CDlgSettingsImport::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case kImportProgress:
            if (job_ && wp < request_.sources.size())
                SetDlgItemTextW(hwnd(), IDC_SI_PROGRESS,
                                W(u"Reading " + request_.sources[wp].name + u" (" + FromInt(int(wp) + 1) + u" of " +
                                  FromInt(int(request_.sources.size())) + u")..."));
            return 0;
        case kImportDone: OnImportDone(); return 0;
        case WM_DESTROY: Cancel(); break;
    }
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
