// The About box: the product page with the version and the two logos, run modally and made anew
// each time.
#pragma once

#include <string>

#include "dialogs/web_dialog.h"

namespace lc {

class CDlgAbout : public CXWebDialog {
public:
    // `page` is the finished page (see BuildAboutPage).
    explicit CDlgAbout(std::string page);

protected:
    bool OnInitDialog() override;

private:
    std::string page_;
};

}  // namespace lc
