// The settings dialog: a vertical tab list at the left with one page at a time beside it, "Ok" and
// "Cancel" below. "Ok" applies the general and the sync page; the import, export and backup pages
// act through their own buttons and may close the dialog themselves.
#pragma once

#include <memory>

#include "dialogs/settings_model.h"
#include "model/sync.h"
#include "uikit/button.h"
#include "uikit/combo_box.h"
#include "uikit/dialog_base.h"
#include "uikit/edit.h"
#include "uikit/tab_left.h"

namespace lc {

// The program's state as the dialog opens with it.
struct SettingsSnapshot {
    bool editMode = true;
    bool gridSnap = true;
    int gridSize = 15;
    int taskbarMode = 1;
    Text hotKey = kDefaultHotKeyText;
    Text exportFolder;
    Text exportFile;
    Text backupFolder;  // with its closing backslash
    Text configFile;    // copied into every backup
    SyncSettings sync;
    Text computerName;  // this machine's name when the Sync page names none
};

// What the dialog reads and changes: the main window in the program, a stand-in in tests.
class CXSettingsHost : public CXSettingsWorkspace, public CXGeneralSettingsTarget {
public:
    virtual SettingsSnapshot Current() const = 0;
    // Hands an exported file to the shell's "open" verb.
    virtual void OpenFile(const Text& path) = 0;
    // The first start of a day writes its backup in the background, which may still go on while
    // the dialog is open: whether its file is still being written, and waiting until it is through.
    virtual bool DailyBackupWriting() const { return false; }
    virtual void FinishDailyBackup() {}
    // The Sync page's values, taken by "Ok" and before "Sync now".
    virtual void SetSync(const SyncSettings&) {}
    // Syncs now with the place set; what to tell once the dialog is gone (nothing when the sync
    // tells its own progress).
    virtual Text SyncNow() { return Text(); }
    // While a sync runs, the Sync page offers to stop it.
    virtual bool SyncRunning() const { return false; }
    virtual void StopSync() {}
    // The time and result of the last sync as they stand now ("" before the first): a sync may end
    // while the dialog is open.
    virtual Text LastSync() const { return Current().sync.last; }
};

class CDlgSettings;

// A page of the dialog: a child dialog of the tab list that can close the dialog.
class CXSettingsPage : public CXDialogBase {
public:
    CXSettingsPage(int templateId, CDlgSettings& owner) : CXDialogBase(templateId), owner_(owner) {}
    // Made as a child of the tab list, after the dialog has its values.
    bool CreatePage(HWND tabs);

protected:
    bool OnInitDialog() override;
    // Enter and Escape never close a page by itself.
    void OnOK() override {}
    void OnCancel() override {}
    // Closes the dialog with the result of "Ok", without applying the general page; the message
    // shows once it is gone.
    void CloseSettings(const Text& message, int icon, const Text& openAfter = Text());
    CXSettingsHost& host();
    const SettingsSnapshot& state() const;
    // A "..." button without an image, an action button with the kit's image.
    void AttachButton(CXButton& button, int id, int image);
    // A list of the first entry and then every page's name in tab order (values: the indexes).
    void AttachPageList(CXComboBox& list, int id, const std::string& first, int firstValue);

    CDlgSettings& owner_;
};

class CDlgSettingsGeneral : public CXSettingsPage {
public:
    explicit CDlgSettingsGeneral(CDlgSettings& owner);
    GeneralPageValues Values();

protected:
    bool OnInitDialog() override;

private:
    CXCheckBox snap_;
    CXCheckBox editMode_;
    CXEdit gridSize_;
    CXRadio taskbar_;
    CXComboBox hotKey_;
    std::vector<Text> hotKeys_;  // the list's entries; an entry's value is its index here
};

class CDlgSettings : public CXDialogBase {
public:
    static constexpr int kTabMargin = 10;
    static constexpr int kTabGap = 5;  // between the tab list and the Ok button
    static constexpr int kTabColumn = 115;
    enum Tab { kTabGeneral, kTabImport, kTabExport, kTabBackup, kTabSync, kTabCount };

    explicit CDlgSettings(CXSettingsHost& host);
    ~CDlgSettings() override;

    CXSettingsHost& host() { return host_; }
    const SettingsSnapshot& state() const { return state_; }
    CXTabLeft& tabs() { return tabs_; }
    CXSettingsPage* page(int tab) const;
    // Ends the dialog as "Ok" does, without applying the general page. The message (information,
    // or a warning) shows once the dialog is gone, then the file (when given) is opened.
    void CloseWithoutApplying(const Text& message = Text(), int icon = 0, const Text& openAfter = Text());
    // What the closing page left to show and to open; RunSettingsDialog does it.
    void FinishClosing();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnTabSelected(int tab);

    CXSettingsHost& host_;
    SettingsSnapshot state_;
    CXTabLeft tabs_;
    CXButton ok_;
    CXButton cancel_;
    std::unique_ptr<CXSettingsPage> pages_[kTabCount];
    Text closingMessage_;
    int closingIcon_ = 0;
    Text openAfter_;
};

// Runs the dialog modally over the owner.
void RunSettingsDialog(HWND owner, CXSettingsHost& host);

}  // namespace lc
