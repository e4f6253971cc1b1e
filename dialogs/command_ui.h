// What the workspace commands ask of the screen, answered with the program's own dialogs, its
// message box and the shell. The application owns one; a test replaces the dialog runners or the
// opener to answer by itself.
#pragma once

#include <windows.h>

#include <functional>

#include "dialogs/open_all.h"
#include "model/item.h"
#include "model/workspace_commands.h"

namespace lc {

class CXDialogUi : public CXCommandUi {
public:
    // Runs modally: mode kEditModeAdd or kEditModeModify; name and colour in and out; true on "Ok".
    using PropertyDialog = std::function<bool(HWND owner, int mode, Text& name, Colour& colour)>;

    // The dialogs' owner (none: the active window).
    void SetOwner(HWND owner) { owner_ = owner; }
    HWND owner() const;

    // In place of the page and window dialogs and of the shell's "open" verb; none: the real ones.
    PropertyDialog pageDialog;
    PropertyDialog panelDialog;
    ShellOpenFn shellOpen = nullptr;

    bool EditPage(int mode, Text& name, Colour& colour) override;
    // Adding, the dialog is offered the page's colour lowered by 40.
    bool EditPanel(int mode, Text& name, Colour& colour) override;
    bool EditLink(int mode, CXLinkProperties& link) override;
    bool AskYesNo(const Text& question) override;
    void Open(const Text& target) override;
    void OpenAll(const std::vector<Text>& targets) override;

private:
    ShellOpenFn Opener() const;

    HWND owner_ = nullptr;
    CXOpenAll openAll_;  // its timer ends with this object
};

}  // namespace lc
