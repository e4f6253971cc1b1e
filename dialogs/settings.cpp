#include "dialogs/settings.h"

#include "dialogs/settings_backup.h"
#include "dialogs/settings_export.h"
#include "dialogs/settings_import.h"
#include "dialogs/settings_sync.h"
#include "resources/dialogs_ids.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr const char* kTabTexts[CDlgSettings::kTabCount] = {"General", "Import / Update", "Export into HTML",
                                                            "Backup & Restore", "Sync"};

}  // namespace

// ---- pages

bool CXSettingsPage::CreatePage(HWND tabs) {
    return Dialog::Create(tabs);
}

bool CXSettingsPage::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    if (const HWND heading = GetDlgItem(hwnd(), IDC_SET_HEADING)) {
        if (const FontRef bold = Kit().fonts().Get(kFontActiveCaption)) SetWindowFont(heading, bold);
    }
    return false;
}

void CXSettingsPage::CloseSettings(const Text& message, int icon, const Text& openAfter) {
    owner_.CloseWithoutApplying(message, icon, openAfter);
}

CXSettingsHost& CXSettingsPage::host() {
    return owner_.host();
}

const SettingsSnapshot& CXSettingsPage::state() const {
    return owner_.state();
}

void CXSettingsPage::AttachButton(CXButton& button, int id, int image) {
    button.AttachItem(hwnd(), id);
    // A negative image number gives a button without the image list.
    button.SetLook(image >= 0 ? &ButtonImages() : nullptr, image, DefaultButtonSkin());
}

void CXSettingsPage::AttachPageList(CXComboBox& list, int id, const std::string& first, int firstValue) {
    list.AttachItem(hwnd(), id);
    // Page entries carry their indices from 0 up, so firstValue must lie outside that range to be
    // told apart.
    list.AddEntry(first, firstValue);
    const CXPageCollection& pages = host().Pages();
    for (int i = 0; i < pages.PageCount(); ++i) list.AddEntry(pages.PageName(i), i);
}

CDlgSettingsGeneral::CDlgSettingsGeneral(CDlgSettings& owner) : CXSettingsPage(IDD_SETTINGS_GENERAL, owner) {}

bool CDlgSettingsGeneral::OnInitDialog() {
    CXSettingsPage::OnInitDialog();
    const SettingsSnapshot& now = state();
    editMode_.AttachItem(hwnd(), IDC_SG_EDIT_MODE);
    editMode_.SetCheck(now.editMode ? 1 : 0);
    snap_.AttachItem(hwnd(), IDC_SG_SNAP);
    snap_.SetCheck(now.gridSnap ? 1 : 0);
    gridSize_.SetText(FromInt(now.gridSize));
    gridSize_.AttachItem(hwnd(), IDC_SG_GRID_SIZE);
    taskbar_.AttachItem(hwnd(), IDC_SG_TASKBAR);
    // The stored mode counts from 1 and the control from 0: mode 2 becomes 1, and a mode outside 1
    // to 3 becomes -1.
    taskbar_.SetValue(now.taskbarMode >= 1 && now.taskbarMode <= 3 ? now.taskbarMode - 1 : -1);
    taskbar_.Write();
    hotKey_.AttachItem(hwnd(), IDC_SG_HOTKEY);
    hotKeys_ = HotKeyChoices(now.hotKey);
    HotKey current;
    // The list holds usual spellings, so the stored text is brought to that form before comparing.
    // HotKeyChoices has added a key its standard entries lack, so a key that parses finds its
    // entry; text that does not parse selects "None".
    const Text shown = ParseHotKey(now.hotKey, current) ? FormatHotKey(current) : Text(kNoHotKeyText);
    for (size_t i = 0; i < hotKeys_.size(); ++i) {
        hotKey_.AddEntry(hotKeys_[i], int(i));
        if (hotKeys_[i] == shown) hotKey_.SelectByValue(int(i));
    }
    return false;
}

// The grid size is passed on as typed and the taskbar choice as the control's own value, not as
// the 1 to 3 mode; neither is checked here.
GeneralPageValues CDlgSettingsGeneral::Values() {
    GeneralPageValues values;
    values.editMode = editMode_.value() != 0;
    values.gridSnap = snap_.value() != 0;
    values.gridSize = gridSize_.GetText();
    values.taskbarChoice = taskbar_.Read();
    // Each entry's value is its index in hotKeys_, so that vector must stay unchanged while the
    // list is in use. A value outside it yields "None".
    const int chosen = hotKey_.SelectedValue();
    values.hotKey =
        chosen >= 0 && size_t(chosen) < hotKeys_.size() ? hotKeys_[size_t(chosen)] : Text(kNoHotKeyText);
    return values;
}

// ---- frame

CDlgSettings::CDlgSettings(CXSettingsHost& host)
    : CXDialogBase(IDD_SETTINGS), host_(host), state_(host.Current()) {
    pages_[kTabGeneral] = std::make_unique<CDlgSettingsGeneral>(*this);
    pages_[kTabImport] = std::make_unique<CDlgSettingsImport>(*this);
    pages_[kTabExport] = std::make_unique<CDlgSettingsExport>(*this);
    pages_[kTabBackup] = std::make_unique<CDlgSettingsBackup>(*this);
    pages_[kTabSync] = std::make_unique<CDlgSettingsSync>(*this);
}

CDlgSettings::~CDlgSettings() = default;

CXSettingsPage* CDlgSettings::page(int tab) const {
    return tab >= 0 && tab < kTabCount ? pages_[tab].get() : nullptr;
}

bool CDlgSettings::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    ok_.AttachItem(hwnd(), IDOK);
    ok_.SetLook(&ButtonImages(), kImageTick, DefaultButtonSkin());
    cancel_.AttachItem(hwnd(), IDCANCEL);
    cancel_.SetLook(&ButtonImages(), kImageCross, DefaultButtonSkin());
    const RECT client = ClientRect();
    const RECT ok = ChildRect(hwnd(), IDOK);
    tabs_.SetColumnWidth(kTabColumn);
    tabs_.Create(hwnd(), RECT{kTabMargin, kTabMargin, client.right - kTabMargin, ok.top - kTabGap},
                 IDC_SET_TABS);
    tabs_.SetCallback([this](int tab) { OnTabSelected(tab); });
    for (int i = 0; i < kTabCount; ++i) {
        pages_[i]->CreatePage(tabs_.hwnd());
        tabs_.AddTab(kTabTexts[i], pages_[i].get());
    }
    OnTabSelected(tabs_.current());
    return false;
}

void CDlgSettings::OnTabSelected(int tab) {
    // The other pages act through their own buttons.
    if (ok_.hwnd()) ShowWindow(ok_.hwnd(), tab == kTabGeneral || tab == kTabSync ? SW_SHOW : SW_HIDE);
}

void CDlgSettings::OnOK() {
    // Enter reaches the dialog from every page: only the general page is applied by it; the
    // others take it as their own button's click.
    const int tab = tabs_.current();
    if (tab != kTabGeneral && tab != kTabSync) {
        if (CXSettingsPage* shown = page(tab)) PostMessageW(shown->hwnd(), WM_COMMAND, IDOK, 0);
        return;
    }
    ApplyGeneralPage(static_cast<CDlgSettingsGeneral&>(*pages_[kTabGeneral]).Values(), host_);
    if (pages_[kTabSync]->hwnd()) host_.SetSync(static_cast<CDlgSettingsSync&>(*pages_[kTabSync]).Values());
    EndModal(IDOK);
}

// Ends with IDOK like a real OK, but ApplyGeneralPage is not called on this path, so edits on the
// general page are dropped.
void CDlgSettings::CloseWithoutApplying(const Text& message, int icon, const Text& openAfter) {
    closingMessage_ = message;
    closingIcon_ = icon;
    openAfter_ = openAfter;
    EndModal(IDOK);
}

// Shows the message first and opens the file afterwards. Both texts are cleared, so a second call
// does nothing, and after Cancel they are empty unless a page had set them.
void CDlgSettings::FinishClosing() {
    if (!closingMessage_.empty()) CXMessageBox::Show(closingMessage_, kBoxOk, closingIcon_);
    closingMessage_.clear();
    if (!openAfter_.empty()) host_.OpenFile(openAfter_);
    openAfter_.clear();
}

void RunSettingsDialog(HWND owner, CXSettingsHost& host) {
    // The dialog object must outlive RunModal, because the stored message and file name are
    // members of it.
    CDlgSettings dialog(host);
    dialog.RunModal(owner);
    dialog.FinishClosing();
}

}  // namespace lc
