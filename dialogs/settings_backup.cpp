#include "dialogs/settings_backup.h"

#include <commctrl.h>

#include "dialogs/edit_file_link.h"
#include "model/backup.h"
#include "resources/dialogs_ids.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "util/file.h"

namespace lc {

CDlgSettingsBackup::CDlgSettingsBackup(CDlgSettings& owner) : CXSettingsPage(IDD_SETTINGS_BACKUP, owner) {}

bool CDlgSettingsBackup::OnInitDialog() {
    CXSettingsPage::OnInitDialog();
    folder_.SetText(state().backupFolder);
    folder_.AttachItem(hwnd(), IDC_SB_FOLDER);
    name_.SetText(BackupFileName(false));
    name_.AttachItem(hwnd(), IDC_SB_NAME);
    list_.AttachItem(hwnd(), IDC_SB_LIST);
    list_.SetStyles();
    list_.AddColumns({"Name"});
    list_.StretchFirstColumn(100);
    AttachButton(browse_, IDC_SB_BROWSE, -1);
    AttachButton(backup_, IDC_SB_BACKUP, kImageBackup);
    AttachButton(restore_, IDC_SB_RESTORE, kImageRestore);
    FillList();
    // The list was filled just above, so it needs a second look only if a file is still being
    // written at this point.
    if (host().DailyBackupWriting()) StartTimer(kDailyBackupTimer, kDailyBackupCheck);
    return false;
}

void CDlgSettingsBackup::FillList() {
    list_.DeleteAll();
    for (const Text& name : ListBackupFiles(folder_.GetText())) list_.AddRow(name);
    list_.UpdateCount();
    InvalidateRect(list_.hwnd(), nullptr, TRUE);
    selected_ = -2;  // so that the state below is set whatever it was
    OnSelectionChanged();
}

// Only adds: a row whose file has gone from the folder stays until FillList rebuilds the list.
void CDlgSettingsBackup::AddNewFiles() {
    // Appended, so that the rows and the selection stay where they are.
    bool added = false;
    for (const Text& name : ListBackupFiles(folder_.GetText())) {
        bool listed = false;
        for (int row = 0; row < list_.RowCount() && !listed; ++row)
            listed = list_.rows()[row].TextAt(0) == name;
        if (listed) continue;
        list_.AddRow(name);
        added = true;
    }
    if (!added) return;
    list_.UpdateCount();
    InvalidateRect(list_.hwnd(), nullptr, TRUE);
}

// The list control can send several item notifications for one click, so a row equal to the
// remembered one is ignored. With no row selected, Restore is disabled but the name box keeps its
// text.
void CDlgSettingsBackup::OnSelectionChanged() {
    const int row = list_.SelectedRow();
    if (row == selected_) return;
    selected_ = row;
    restore_.Enable(row >= 0);
    if (row >= 0) name_.SetText(list_.rows()[row].TextAt(0));
}

void CDlgSettingsBackup::Backup() {
    // After the day's backup: it may have the same name, and then the question below is asked.
    host().FinishDailyBackup();
    // Built from the name box, not from the selected row, so a name typed over a selected one
    // makes a new file.
    const Text path = BackupFilePath(folder_.GetText(), name_.GetText());
    if (FileExists(path) &&
        CXMessageBox::Show(FileExistsQuestion(path), kBoxYesNo, kIconWarning) != kResultYes)
        return;
    const bool done = WriteBackup(host().Pages(), path, state().configFile);
    CloseSettings(done ? u"Backup done" : u"Backup failed", done ? kIconInfo : kIconError);
}

void CDlgSettingsBackup::Restore() {
    const int row = list_.SelectedRow();
    if (row < 0) return;
    const Text path = BackupFilePath(folder_.GetText(), list_.rows()[row].TextAt(0));
    const Text question = u"This will DELETE all your current pages!\nDo you want to continue?";
    if (CXMessageBox::Show(question, kBoxYesNo, kIconWarning) != kResultYes) return;
    bool done = false;
    Text why;
    {
        const CXSettingsStep step(host());
        done = RestoreBackup(host().Pages(), path, &why);
        if (done) host().PagesChanged();
    }
    const Text failed = why.empty() ? Text(u"Restore failed") : u"Restore failed (" + why + u")";
    CloseSettings(done ? Text(u"Restore done") : failed, done ? kIconInfo : kIconError);
}

LRESULT CDlgSettingsBackup::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            if (HIWORD(wp) != BN_CLICKED) break;
            switch (LOWORD(wp)) {
                case IDC_SB_BROWSE: {
                    Text folder;
                    if (BrowseForFolder(hwnd(), u"Select folder", folder)) {
                        folder_.SetText(folder);
                        FillList();
                    }
                    return 0;
                }
                case IDC_SB_BACKUP: Backup(); return 0;
                case IDC_SB_RESTORE: Restore(); return 0;
            }
            break;
        case WM_TIMER:
            // Timers other than this page's own go on to the base class.
            if (wp != kDailyBackupTimer) break;
            if (!host().DailyBackupWriting()) {
                StopTimer(kDailyBackupTimer);
                AddNewFiles();
            }
            return 0;
        case WM_NOTIFY: {
            const auto& header = *reinterpret_cast<const NMHDR*>(lp);
            if (header.hwndFrom == list_.hwnd() && header.code == LVN_ITEMCHANGED) OnSelectionChanged();
            break;
        }
    }
    return CXSettingsPage::OnMessage(msg, wp, lp);
}

}  // namespace lc
