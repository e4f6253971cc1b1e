// The help window: the user manual help.mht from the program's folder in a modeless window that
// is made once and then only shown and hidden, so the page stays where the user left it.
#pragma once

#include "dialogs/web_dialog.h"

namespace lc {

class CDlgHelp : public CXWebDialog {
public:
    // The manual beside the running program file.
    CDlgHelp();
    // The manual at `manualPath`.
    explicit CDlgHelp(Text manualPath);

    // Made hidden, owned by `owner`'s top-level window and centred on it.
    bool Create(HWND owner);
    // Shows the window in front, with the keyboard in the page. A manual that could not be opened
    // is looked for again, so a file that appeared since then shows without a restart.
    void Show();

protected:
    bool OnInitDialog() override;
    void OnOK() override { Hide(); }
    void OnCancel() override { Hide(); }

private:
    void Hide() { ShowWindow(hwnd(), SW_HIDE); }

    Text manualPath_;
};

}  // namespace lc
