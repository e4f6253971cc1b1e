#include "dialogs/settings_sync.h"

#include "dialogs/edit_file_link.h"
#include "resources/dialogs_ids.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "win/protect.h"
#include "win/wtext.h"

namespace lc {
namespace {

const char* const kIntervalTexts[] = {"Every 5 minutes", "Every 15 minutes", "Every 60 minutes",
                                      "Only by hand"};

bool IsPlainHttp(const Text& address) {
    return address.size() >= 7 && EqualsNoCaseAZ(TextView(address).substr(0, 7), u"http://");
}

}  // namespace

CDlgSettingsSync::CDlgSettingsSync(CDlgSettings& owner) : CXSettingsPage(IDD_SETTINGS_SYNC, owner) {}

bool CDlgSettingsSync::OnInitDialog() {
    CXSettingsPage::OnInitDialog();
    const SyncSettings& now = state().sync;
    kind_.AttachItem(hwnd(), IDC_SS_WEBDAV);
    kind_.SetValue(now.kind == SyncSettings::kFolder ? 1 : now.kind == SyncSettings::kWebDav ? 0 : -1);
    kind_.Write();
    address_.SetText(now.address);
    address_.AttachItem(hwnd(), IDC_SS_ADDRESS);
    user_.SetText(now.user);
    user_.AttachItem(hwnd(), IDC_SS_USER);
    // The stored password is never shown: the edit stays empty and untouched keeps it.
    password_.AttachItem(hwnd(), IDC_SS_PASSWORD);
    folder_.SetText(now.folder);
    folder_.AttachItem(hwnd(), IDC_SS_FOLDER);
    machine_.SetText(now.machine.empty() ? state().computerName : now.machine);
    machine_.AttachItem(hwnd(), IDC_SS_MACHINE);
    every_.AttachItem(hwnd(), IDC_SS_EVERY);
    for (int i = 0; i < 4; ++i) every_.AddEntry(kIntervalTexts[i], kIntervals[i]);
    every_.SelectByValue(now.every);
    AttachButton(browse_, IDC_SS_BROWSE, -1);
    AttachButton(syncNow_, IDC_SS_SYNC_NOW, -1);
    ShowSyncState();
    StartTimer(kSyncStateTimer, kSyncStateCheck);
    ShowHttpWarning();
    return false;
}

void CDlgSettingsSync::ShowHttpWarning() {
    // Once, here, where the address is typed: over http the password travels readable.
    const Text warning = IsPlainHttp(address_.GetText())
                             ? Text(u"Over http the password can be read on the way: use https")
                             : Text();
    SetDlgItemTextW(hwnd(), IDC_SS_HTTP_WARNING, W(warning));
}

SyncSettings CDlgSettingsSync::Values() {
    SyncSettings values = state().sync;
    const int kind = kind_.Read();
    values.kind = kind == 0 ? SyncSettings::kWebDav : kind == 1 ? SyncSettings::kFolder : SyncSettings::kNone;
    values.address = address_.GetText();
    values.user = user_.GetText();
    if (SendMessageW(password_.hwnd(), EM_GETMODIFY, 0, 0)) {
        const Text typed = password_.GetText();
        values.password = typed.empty() ? Text() : ProtectForUser(typed);
    }
    values.folder = folder_.GetText();
    values.machine = machine_.GetText() == state().computerName ? Text() : machine_.GetText();
    const int every = every_.SelectedValue();
    values.every = every < 0 ? SyncSettings::kByHandOnly : every;
    return values;
}

void CDlgSettingsSync::ShowSyncState() {
    const Text text = host().SyncRunning() ? u"Stop sync" : u"Sync now";
    if (syncNow_.text() != text) syncNow_.SetText(text);
    const Text last = host().LastSync();
    if (last != shownLast_ || !lastShown_) {
        shownLast_ = last;
        lastShown_ = true;
        SetDlgItemTextW(hwnd(), IDC_SS_LAST, W(last.empty() ? Text(u"Not synced yet") : u"Last sync: " + last));
    }
}

void CDlgSettingsSync::SyncNow() {
    if (host().SyncRunning()) {
        // The page stays; its button reads "Sync now" again once the sync is through.
        host().StopSync();
        return;
    }
    // The values as they stand now, then the sync; what it says shows when the dialog is gone.
    host().SetSync(Values());
    CloseSettings(host().SyncNow(), kIconInfo);
}

LRESULT CDlgSettingsSync::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kSyncStateTimer) {
        ShowSyncState();
        return 0;
    }
    if (msg == WM_DESTROY) StopTimer(kSyncStateTimer);
    if (msg == WM_COMMAND) {
        switch (LOWORD(wp)) {
            case IDC_SS_BROWSE: {
                Text path = folder_.GetText();
                if (BrowseForFolder(hwnd(), u"Select folder", path)) folder_.SetText(path);
                return 0;
            }
            case IDC_SS_SYNC_NOW: SyncNow(); return 0;
            case IDC_SS_ADDRESS:
                if (HIWORD(wp) == EN_CHANGE) ShowHttpWarning();
                break;
        }
    }
    return CXSettingsPage::OnMessage(msg, wp, lp);
}

}  // namespace lc
