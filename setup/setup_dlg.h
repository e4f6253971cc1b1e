// The setup wizard: one frame with the header picture, a page area and the buttons, in which the
// licence page and then the options page take turns. "I Agree" turns to the options page and
// becomes "Install", which installs with the choices made there. Closing the wizard in any way
// ends setup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/install_model.h"
#include "setup/install_platform.h"
#include "uikit/button.h"
#include "uikit/dialog_base.h"
#include "webview/web_browser.h"
#include "win/gdi.h"

namespace lc {

// The licence agreement (an HTML document) filling the page.
class CDlgSetupLicense : public CXDialogBase {
public:
    explicit CDlgSetupLicense(std::string_view html);
    ~CDlgSetupLicense() override;

    CXWebBrowser& view() { return view_; }

protected:
    bool OnInitDialog() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void FitView();

    std::string html_;
    CXWebBrowser view_;
};

// Where to install and what to do on the way; the choices end up in `options()`.
class CDlgSetupOptions : public CXDialogBase {
public:
    // `folderFormat` is the folder text with "%s" where the install folder goes.
    explicit CDlgSetupOptions(std::string_view folderFormat);

    InstallOptions& options() { return options_; }
    // The install folder as the page shows it: the base folder, "Linkcellar" and a backslash.
    Text InstallFolder() const;
    // Copies the check boxes into the options.
    void TakeChoices();

protected:
    bool OnInitDialog() override;
    void OnOK() override {}  // Enter and Escape belong to the wizard
    void OnCancel() override {}
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void UpdateFolderText();
    void ChangeFolder();

    std::string folderFormat_;
    InstallOptions options_;
    CXButton change_;
    CXCheckBox importIE_;
    CXCheckBox importFirefox_;
    CXCheckBox desktopIcon_;
    CXCheckBox runAfter_;
};

class CDlgSetup : public CXDialogBase {
public:
    static constexpr int kLicensePage = 0;
    static constexpr int kOptionsPage = 1;

    explicit CDlgSetup(PackEntryFn pack);

    int currentPage() const { return current_; }
    CDlgSetupLicense& licensePage() { return license_; }
    CDlgSetupOptions& optionsPage() { return options_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;  // button 1: "I Agree", then "Install"

private:
    void ShowPage(int index);
    void Install();
    void RepaintNow();

    PackEntryFn pack_;
    CDlgSetupLicense license_;
    CDlgSetupOptions options_;
    std::vector<CXDialogBase*> pages_;
    int current_ = kLicensePage;
    CXButton next_;
    CXButton cancel_;
    Icon programIcon_;
};

}  // namespace lc
