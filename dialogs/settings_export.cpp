#include "dialogs/settings_export.h"

#include "dialogs/edit_file_link.h"
#include "exchange/export_writer.h"
#include "resources/dialogs_ids.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "util/file.h"
#include "win/known_folders.h"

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
    AttachButton(browse_, IDC_SE_BROWSE, -1);
    AttachButton(export_, IDOK, kImageTick);
    return false;
}

void CDlgSettingsExport::Export() {
    Text path;
    if (!ExportPathOfPage(folder_.GetText(), file_.GetText(), ShellKnownFolders(), path)) {
        CXMessageBox::Show(ExportFolderNotFullMessage(folder_.GetText()), kBoxOk, kIconError);
        return;
    }
    if (FileExists(path) &&
        CXMessageBox::Show(FileExistsQuestion(path), kBoxYesNo, kIconWarning) != kResultYes)
        return;
    const int page = pages_.SelectedValue();
    if (!WriteExport(path, ExportPagesOf(host().Pages(), page), ExportTitleOf(host().Pages(), page))) {
        CXMessageBox::Show(u"Cannot create file '" + path + u"'", kBoxOk, kIconError);
        return;
    }
    CloseSettings(u"Export done", kIconInfo, view_.value() ? path : Text());
}

LRESULT CDlgSettingsExport::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == IDC_SE_BROWSE && HIWORD(wp) == BN_CLICKED) {
        Text folder;
        if (BrowseForFolder(hwnd(), u"Select folder", folder)) folder_.SetText(folder);
        return 0;
    }
    return CXSettingsPage::OnMessage(msg, wp, lp);
}

}  // namespace lc
