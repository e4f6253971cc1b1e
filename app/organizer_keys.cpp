// The main window's own keys, taken before any window under it sees them, and the commands they
// post to the window.
#include "app/organizer_dlg.h"
#include "uikit/edit_float.h"
#include "uikit/kit.h"
#include "workspace/focus_ring.h"

namespace lc {
namespace {

bool FocusInEdit() {
    wchar_t name[16] = {};
    const HWND focus = GetFocus();
    return focus && GetClassNameW(focus, name, 16) && lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace

bool CXOrganizerDlg::OnGlobalKey(int key) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (key == VK_TAB) {
        pages.HandleKey(key, ctrl, shift);
    } else if (ctrl && key == 'T') {
        Post(WM_COMMAND, kCommandAddPage);
    } else if (ctrl && key == 'W') {
        Post(WM_COMMAND, kCommandAddPanel);
    } else if (ctrl && key == 'F') {
        findDialog.SetSearchText(nullptr, CDlgFind::kSourceShow);
    } else if (key == VK_F6 && !ctrl) {
        CycleFocus(pages, statusBar.hwnd(), !shift);
    } else if (ctrl && (key == 'Z' || key == 'Y') && !FocusInEdit()) {
        // An edit box (the find box, a filter) takes back its own typing.
        Post(WM_COMMAND, key == 'Z' ? kCommandUndo : kCommandRedo);
    } else {
        return false;
    }
    return true;
}

bool CXOrganizerDlg::OnKeyCommand(int id) {
    if (id == kCommandAddPage) {
        pages.AddPageWithDialog();
        return true;
    }
    if (id == kCommandAddPanel) {
        pages.AddPanelAtCursor();
        return true;
    }
    if (id == kCommandUndo || id == kCommandRedo) {
        // What is typed in an open editor is kept as a step of its own first.
        if (Kit().editor().IsOpen()) Kit().editor().Close(1);
        if (id == kCommandUndo)
            GetDocument().undo().Undo();
        else
            GetDocument().undo().Redo();
        return true;
    }
    return false;
}

}  // namespace lc
