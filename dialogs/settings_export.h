// The "Export into HTML" page: all pages or one into an HTML file, or into a bookmarks file that
// browsers import, opened afterwards when asked. The folder and file name typed here serve this
// export only; the settings keep theirs. The page also copies the "Keep in Linkcellar" bookmarklet.
#pragma once

#include "dialogs/settings.h"
#include "uikit/combo_box.h"

namespace lc {

class CDlgSettingsExport : public CXSettingsPage {
public:
    static constexpr int kAllPages = -1;
    enum Format { kFormatHtml, kFormatBookmarks };

    explicit CDlgSettingsExport(CDlgSettings& owner);
    // The "Export" button.
    void Export();
    // The "Copy bookmarklet" button: the bookmarklet as text on the clipboard.
    void CopyBookmarklet();

protected:
    bool OnInitDialog() override;
    void OnOK() override { Export(); }
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    CXComboBox pages_;
    CXEdit folder_;
    CXEdit file_;
    CXCheckBox view_;
    CXRadio format_;
    CXButton browse_;
    CXButton export_;
    CXButton bookmarklet_;
};

}  // namespace lc
