#include "dialogs/settings_export.h"

#include "dialogs/edit_file_link.h"
#include <ctime>

#include "exchange/bookmarks_writer.h"
#include "exchange/export_writer.h"
#include "exchange/outside_link.h"
#include "resources/dialogs_ids.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "util/file.h"
#include "win/clipboard.h"
#include "win/known_folders.h"
#include "win/wtext.h"

namespace lc {

CDlgSettingsExport::CDlgSettingsExport(CDlgSettings& owner) : CXSettingsPage(IDD_SETTINGS_EXPORT, owner) {}

bool CDlgSettingsExport::OnInitDialog() {
    CXSettingsPage::OnInitDialog();
    // Empty settings show the defaults an export with empty fields writes to.
    folder_.SetText(ExportFolderShown(state().exportFolder, ShellKnownFolders()));
    folder_.AttachItem(hwnd(), IDC_SE_FOLDER);
    file_.SetText(ExportNameShown(state().exportFile));
    file_.AttachItem(hwnd(), IDC_SE_FILE);
    view_.AttachItem(hwnd(), IDC_SE_VIEW);
    view_.SetCheck(1);
    AttachPageList(pages_, IDC_SE_PAGE, "- All Pages -", kAllPages);
    pages_.SelectByValue(host().CurrentPage());
    format_.AttachItem(hwnd(), IDC_SE_HTML);
    format_.SetValue(kFormatHtml);
    format_.Write();
    AttachButton(browse_, IDC_SE_BROWSE, -1);
    AttachButton(export_, IDOK, kImageTick);
    AttachButton(bookmarklet_, IDC_SE_BOOKMARKLET, -1);
    return false;
}

namespace {

const char16_t* ExtensionOf(int format) {
    // The name browsers give the bookmarks files they write.
    return format == CDlgSettingsExport::kFormatBookmarks ? u".html" : u".htm";
}

}  // namespace

void CDlgSettingsExport::CopyBookmarklet() {
    if (CopyTextToClipboard(hwnd(), kKeepBookmarklet))
        CXMessageBox::Show(Text(u"The bookmarklet Keep in Linkcellar is on the clipboard: paste it as the address of a "
                                u"new bookmark in the browser"),
                           kBoxOk, kIconInfo);
    else
        CXMessageBox::Show(Text(u"Cannot copy to the clipboard"), kBoxOk, kIconError);
}

void CDlgSettingsExport::Export() {
    const int format = format_.Read();
    Text path;
    if (!ExportPathOfPage(folder_.GetText(), file_.GetText(), ShellKnownFolders(), path, ExtensionOf(format))) {
        CXMessageBox::Show(ExportFolderNotFullMessage(folder_.GetText()), kBoxOk, kIconError);
        return;
    }
    if (FileExists(path) &&
        CXMessageBox::Show(FileExistsQuestion(path), kBoxYesNo, kIconWarning) != kResultYes)
        return;
    const int page = pages_.SelectedValue();
    BookmarksExportCounts counts;
    const bool written =
        format == kFormatBookmarks
            ? WriteBookmarksFile(path, ExportPagesOf(host().Pages(), page), static_cast<long long>(std::time(nullptr)),
                                 counts)
            : WriteExport(path, ExportPagesOf(host().Pages(), page), ExportTitleOf(host().Pages(), page));
    if (!written) {
        CXMessageBox::Show(u"Cannot create file '" + path + u"'", kBoxOk, kIconError);
        return;
    }
    CloseSettings(format == kFormatBookmarks ? BookmarksExportReport(counts) : Text(u"Export done"), kIconInfo,
                  view_.value() ? path : Text());
}

LRESULT CDlgSettingsExport::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == IDC_SE_BROWSE && HIWORD(wp) == BN_CLICKED) {
        Text folder;
        if (BrowseForFolder(hwnd(), u"Select folder", folder)) folder_.SetText(folder);
        return 0;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
        if (LOWORD(wp) == IDC_SE_HTML || LOWORD(wp) == IDC_SE_BOOKMARKS) {
            SetWindowTextW(GetDlgItem(hwnd(), IDC_SE_EXTENSION), W(Text(ExtensionOf(format_.Read()))));
            return 0;
        }
        if (LOWORD(wp) == IDC_SE_BOOKMARKLET) {
            CopyBookmarklet();
            return 0;
        }
    }
    return CXSettingsPage::OnMessage(msg, wp, lp);
}

}  // namespace lc
