#include "dialogs/about_dlg.h"

#include "resources/dialogs_ids.h"

namespace lc {

CDlgAbout::CDlgAbout(std::string page) : CXWebDialog(IDD_ABOUT), page_(std::move(page)) {}

bool CDlgAbout::OnInitDialog() {
    CXWebDialog::OnInitDialog();
    // Written before the blank document exists: the view holds it until the page is ready.
    view_.WriteHtml(page_);
    return true;
}

}  // namespace lc
