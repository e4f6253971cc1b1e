// The "Import / Update" page: which browsers' links to import, from which folders, and into which
// page. Internet Explorer and Firefox are each one row of a check box, a folder and a "..." button
// (a new source of that kind is one more row in the table of the page); the Chromium-family
// browsers share one check box over every profile found; a bookmarks file is picked by its row's
// "..." button.
#pragma once

#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "dialogs/settings.h"
#include "resources/dialogs_ids.h"
#include "uikit/combo_box.h"

namespace lc {

class CDlgSettingsImport : public CXSettingsPage {
public:
    static constexpr int kNewPage = -1;

    explicit CDlgSettingsImport(CDlgSettings& owner);
    ~CDlgSettingsImport() override;
    // The "Import" button: the sources are read on a thread of their own, the window going on; the
    // pages change only once everything is read. While it runs the button is "Cancel".
    void Import();
    void Cancel();
    bool importing() const { return job_ != nullptr; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {
        if (importing())
            Cancel();
        else
            Import();
    }
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The browsers in their order on the page, with the controls of each one's row.
    struct SourceIds {
        ImportBrowser browser;
        int check, folder, browse;
    };
    static constexpr SourceIds kSources[] = {
        {ImportBrowser::kInternetExplorer, IDC_SI_IE, IDC_SI_IE_FOLDER, IDC_SI_IE_BROWSE},
        {ImportBrowser::kFirefox, IDC_SI_FF, IDC_SI_FF_FOLDER, IDC_SI_FF_BROWSE},
    };
    struct SourceRow {
        CXCheckBox check;
        CXEdit folder;
        CXButton browse;
    };

    struct ImportJob;
    static constexpr UINT kImportProgress = WM_APP + 40;  // wParam: the source being read
    static constexpr UINT kImportDone = WM_APP + 41;
    void OnImportDone();
    void ShowImporting(bool on);

    // Every profile of the Chromium family found, all imported by one check box.
    std::vector<BookmarkSource> chromium_;
    SourceRow rows_[std::size(kSources)];
    CXCheckBox chromiumCheck_;
    SourceRow file_;  // a bookmarks file of any browser, picked with the file-open dialog
    CXCheckBox exclude_;
    CXComboBox target_;
    CXButton import_;
    ImportRequest request_;
    std::shared_ptr<ImportJob> job_;  // shared with the reading thread, which may outlive a cancel
    std::thread reader_;
};

}  // namespace lc
