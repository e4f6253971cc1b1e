/*
 * Runs the setup wizard: a frame dialog with a licence page and an options page laid over the same
 * area, one shown at a time. The OK button drives it, first turning to the options and then
 * installing. The options page owns the InstallOptions; its boxes are read into them just before
 * RunInstall, and the engine writes its error text or the program's path back there. A failed
 * installation returns to the options, a successful one closes the wizard.
 */
#include "setup/setup_dlg.h"

#include "dialogs/edit_file_link.h"
#include "resources/resource.h"
#include "resources/setup_ids.h"
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/message_box.h"
#include "uikit/tooltip.h"
#include "util/file.h"
#include "win/known_folders.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr int kLicenseEntry = 0;
constexpr int kFolderTextEntry = 7;
// Just a starting size; FitView stretches the view over the page as soon as the text is in.
constexpr RECT kLicenseViewRect{0, 0, 451, 287};

Text BaseFolderDefault() {
    Text folder = ShellKnownFolders().ProgramFiles();
    EnsureTrailingSeparator(folder);
    return folder;
}

}  // namespace

// ----------------------------------------------------------------------------- licence page

CDlgSetupLicense::CDlgSetupLicense(std::string_view html) : CXDialogBase(IDD_SETUP_LICENSE), html_(html) {}

CDlgSetupLicense::~CDlgSetupLicense() = default;

bool CDlgSetupLicense::OnInitDialog() {
    view_.CreateView(IDC_SETUP_LICENSE_VIEW, hwnd(), kLicenseViewRect);
    view_.WriteHtml(html_);
    FitView();
    return false;
}

void CDlgSetupLicense::FitView() {
    if (!view_.hwnd()) return;
    const RECT client = ClientRect();
    MoveWindow(view_.hwnd(), 0, 0, client.right, client.bottom, TRUE);
}

LRESULT CDlgSetupLicense::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SIZE) FitView();
    return CXDialogBase::OnMessage(msg, wp, lp);
}

// ----------------------------------------------------------------------------- options page

CDlgSetupOptions::CDlgSetupOptions(std::string_view folderFormat)
    : CXDialogBase(IDD_SETUP_OPTIONS), folderFormat_(folderFormat) {
    options_.baseFolder = BaseFolderDefault();
}

// Must give the same folder as MakeInstallPaths, or the page would announce another one than is
// installed into. It relies on baseFolder ending with a backslash.
Text CDlgSetupOptions::InstallFolder() const {
    return options_.baseFolder + u"Linkcellar\\";
}

bool CDlgSetupOptions::OnInitDialog() {
    change_.AttachItem(hwnd(), IDC_SETUP_CHANGE);
    change_.SetLook(nullptr, -1, DefaultButtonSkin());
    importIE_.AttachItem(hwnd(), IDC_SETUP_IMPORT_IE);
    importFirefox_.AttachItem(hwnd(), IDC_SETUP_IMPORT_FIREFOX);
    desktopIcon_.AttachItem(hwnd(), IDC_SETUP_DESKTOP_ICON);
    runAfter_.AttachItem(hwnd(), IDC_SETUP_RUN_AFTER);
    desktopIcon_.SetCheck(1);
    runAfter_.SetCheck(0);
    // Fills in the browser folders as well as the two import flags, so it has to run before the
    // boxes are set from them.
    OfferImports(ShellKnownFolders(), options_);
    importIE_.SetCheck(options_.importIE ? 1 : 0);
    importFirefox_.SetCheck(options_.importFirefox ? 1 : 0);
    UpdateFolderText();
    return false;
}

void CDlgSetupOptions::UpdateFolderText() {
    // The folder goes in as it is, so a name outside the 8-bit range reads as it will be made.
    const Text text = ReplaceAll(Widen(folderFormat_), u"%s", InstallFolder());
    SetWindowTextOf(GetDlgItem(hwnd(), IDC_SETUP_FOLDER_TEXT), text);
}

void CDlgSetupOptions::ChangeFolder() {
    Text folder;
    // The page is a child window, so the wizard's top-level window is passed as owner of the
    // folder dialog. When the call returns false the previous folder stays.
    if (!BrowseForFolder(GetAncestor(hwnd(), GA_ROOT), u"Select destination folder", folder)) return;
    options_.baseFolder = folder;
    UpdateFolderText();
}

// The folder is not read here because ChangeFolder stores it at once. An import ticked although
// its browser folder is unknown is let through, and its placeholder then reads Cannot import.
void CDlgSetupOptions::TakeChoices() {
    options_.createDesktopIcon = desktopIcon_.value() != 0;
    options_.runAfterInstall = runAfter_.value() != 0;
    options_.importIE = importIE_.value() != 0;
    options_.importFirefox = importFirefox_.value() != 0;
}

LRESULT CDlgSetupOptions::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // A zero notification code is a click (BN_CLICKED).
    if (msg == WM_COMMAND && LOWORD(wp) == IDC_SETUP_CHANGE && HIWORD(wp) == 0) {
        ChangeFolder();
        return 0;
    }
    return CXDialogBase::OnMessage(msg, wp, lp);
}

// ----------------------------------------------------------------------------- wizard

CDlgSetup::CDlgSetup(PackEntryFn pack)
    : CXDialogBase(IDD_SETUP), pack_(pack), license_(pack(kLicenseEntry)), options_(pack(kFolderTextEntry)) {}

bool CDlgSetup::OnInitDialog() {
    CXDialogBase::OnInitDialog();
    // Setup mode has no main window, so the wizard sets up what the kit's controls share.
    SetUpSharedLook();
    Kit().toolTip().Create(hwnd());
    // A window does not take ownership of an icon set by WM_SETICON, so the member keeps the
    // handle.
    programIcon_.Reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM),
                                                     IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
    Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon_.get()));

    RECT area{};
    GetWindowRect(GetDlgItem(hwnd(), IDC_SETUP_PAGE_AREA), &area);
    // GetWindowRect answers in screen coordinates, while MoveWindow on a child wants those of its
    // parent; the rectangle is converted as two points.
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&area), 2);
    for (CXDialogBase* page :
         {static_cast<CXDialogBase*>(&license_), static_cast<CXDialogBase*>(&options_)}) {
        page->Create(hwnd());
        MoveWindow(page->hwnd(), area.left, area.top, Width(area), Height(area), FALSE);
        // The position in pages_ is the index ShowPage takes, so this order has to match
        // kLicensePage and kOptionsPage.
        pages_.push_back(page);
    }
    ShowPage(kLicensePage);

    cancel_.AttachItem(hwnd(), IDCANCEL);
    cancel_.SetLook(&ButtonImages(), kImageCross, DefaultButtonSkin());
    next_.AttachItem(hwnd(), IDOK);
    next_.SetLook(&ButtonImages(), kImageTick, DefaultButtonSkin());
    SetFocus(next_.hwnd());
    return false;
}

void CDlgSetup::ShowPage(int index) {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (int(i) != index) ShowWindow(pages_[i]->hwnd(), SW_HIDE);
    ShowWindow(pages_[size_t(index)]->hwnd(), SW_SHOW);
    current_ = index;
}

void CDlgSetup::OnOK() {
    switch (current_) {
        case kLicensePage:
            next_.SetText(u"Install");
            ShowPage(kOptionsPage);
            break;
        case kOptionsPage: Install(); break;
        default: EndModal(IDOK); break;
    }
}

// Paints at once instead of leaving it to later paint messages. RunInstall keeps this thread busy,
// so without this the progress text could stay unseen until the work is over.
void CDlgSetup::RepaintNow() {
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CDlgSetup::Install() {
    const HWND progress = GetDlgItem(hwnd(), IDC_SETUP_PROGRESS);
    SetWindowTextOf(progress, u"Installing, please wait ...");
    ShowWindow(progress, SW_SHOW);
    RepaintNow();
    options_.TakeChoices();
    InstallOptions& options = options_.options();
    if (!RunInstall(options, pack_)) {
        // Back to the choices: the user may change them and install again.
        ShowWindow(progress, SW_HIDE);
        CXMessageBox::Error(options.errorText);
        return;
    }
    SetWindowTextOf(progress, u"Done.");
    RepaintNow();
    CXMessageBox::Show(std::string_view("Setup complete"), kBoxOk, kIconInfo);
    // Started while the wizard is still open; EndModal then closes it whether or not the program
    // started.
    if (options.runAfterInstall) RunInstalledProgram(options.installedProgramPath);
    EndModal(IDOK);
}

}  // namespace lc
