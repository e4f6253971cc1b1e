// The "Export into HTML" page: all pages or one into an HTML file, opened afterwards when asked.
// The folder and file name typed here serve this export only; the settings keep theirs.
#pragma once

#include "dialogs/settings.h"
#include "uikit/combo_box.h"

namespace lc {

class CDlgSettingsExport : public CXSettingsPage {
public:
    static constexpr int kAllPages = -1;

    explicit CDlgSettingsExport(CDlgSettings& owner);
    // The "Export" button.
    void Export();

protected:
    bool OnInitDialog() override;
    void OnOK() override { Export(); }
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    CXComboBox pages_;
    CXEdit folder_;
    CXEdit file_;
    CXCheckBox view_;
    CXButton browse_;
    CXButton export_;
};

}  // namespace lc
