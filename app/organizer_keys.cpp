// The main window's own keys, taken before any window under it sees them, and its commands: both
// answered from the main window's table (app/main_commands.cpp), and what its rows ask.
#include "app/organizer_dlg.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "workspace/focus_ring.h"

namespace lc {

bool CXOrganizerDlg::OnGlobalKey(int key) {
    return RunKey(MainCommands(), KeyPressed(unsigned(key)), CXMainTarget{*this});
}

bool CXOrganizerDlg::OnCommand(int id) {
    return RunCommand(MainCommands(), id, CXMainTarget{*this});
}

void CXOrganizerDlg::StepPane(bool back) {
    CycleFocus(pages, statusBar.hwnd(), !back);
}

void CXOrganizerDlg::Undo() {
    // What is typed in an open editor is kept as a step of its own first.
    if (Kit().editor().IsOpen()) Kit().editor().Close(1);
    GetDocument().undo().Undo();
}

void CXOrganizerDlg::Redo() {
    if (Kit().editor().IsOpen()) Kit().editor().Close(1);
    GetDocument().undo().Redo();
}

bool CXOrganizerDlg::TypingInEdit() const {
    // An edit box (the find box, a filter) takes back its own typing.
    wchar_t name[16] = {};
    const HWND focus = GetFocus();
    return focus && GetClassNameW(focus, name, 16) && lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace lc
