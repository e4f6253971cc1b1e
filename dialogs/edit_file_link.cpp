/*
 * Runs the shortcut dialog and the folder and file pickers behind its browse button, and stores
 * the accepted values in the tree. Browse passes through BrowseForFolder or BrowseForFile, which
 * use a replacement from FilePickers when one is set and the platform's picker otherwise. Values
 * are edited in copies: OnOK moves them from the edits to the dialog's members, RunFileLinkDialog
 * hands them to its caller, and only then is a node added or changed.
 */
#include "dialogs/edit_file_link.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "dialogs/edit_web_link.h"
#include "model/tree_model.h"
#include "resources/dialogs_ids.h"
#include "util/file.h"
#include "win/handles.h"
#include "win/wtext.h"

namespace lc {
namespace {

constexpr size_t kFileResultBytes = 102400;

bool PlatformPickFolder(HWND owner, const Text& title, Text& folder) {
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = W(title);
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    const CoTaskMemory<ITEMIDLIST> chosen(SHBrowseForFolderW(&info));
    if (!chosen) return false;
    wchar_t path[MAX_PATH] = {};
    // Fails for a chosen item that has no file-system path.
    if (!SHGetPathFromIDListW(chosen.get(), path)) return false;
    folder = FromW(path);
    return true;
}

bool PlatformPickFiles(HWND owner, std::u16string& buffer) {
    // The size constant is in bytes while nMaxFile counts characters, hence the division: 102400
    // bytes hold 51200 two-byte characters. The zero fill also means that the dialog starts with
    // no file name.
    std::vector<wchar_t> result(kFileResultBytes / sizeof(wchar_t), L'\0');
    OPENFILENAMEW open{};
    open.lStructSize = sizeof(open);
    open.hwndOwner = owner;
    open.lpstrFile = result.data();
    open.nMaxFile = DWORD(result.size());
    // Multiple selection in the Explorer style separates the folder and the names by null
    // characters, the layout FirstSelectedFile takes apart.
    open.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_HIDEREADONLY;
    // The dialog may change the working folder; the program's relative paths must not follow it.
    std::vector<wchar_t> cwd(GetCurrentDirectoryW(0, nullptr) + 1, L'\0');
    GetCurrentDirectoryW(DWORD(cwd.size()), cwd.data());
    const bool ok = GetOpenFileNameW(&open) != 0;
    // Comes before the test of ok so that the working folder is restored after a cancel too.
    SetCurrentDirectoryW(cwd.data());
    if (!ok) return false;
    // Copies the whole buffer, embedded nulls included; stopping at the first null would lose the
    // file names after the folder.
    buffer.assign(reinterpret_cast<const char16_t*>(result.data()), result.size());
    return true;
}

}  // namespace

CXFilePickers& FilePickers() {
    static CXFilePickers pickers;
    return pickers;
}

bool BrowseForFolder(HWND owner, const Text& title, Text& path) {
    // Without an owner, the window the user works in (the main window in normal use).
    if (!owner && GetActiveWindow()) owner = GetAncestor(GetActiveWindow(), GA_ROOT);
    const CXFilePickers& pickers = FilePickers();
    // The picker fills a local text, so the caller's path stays as it was when the user cancels.
    Text folder;
    const bool chosen = pickers.pickFolder ? pickers.pickFolder(owner, title, folder)
                                           : PlatformPickFolder(owner, title, folder);
    if (!chosen) return false;
    EnsureTrailingSeparator(folder);
    path = folder;
    return true;
}

CDlgEditFileLink::CDlgEditFileLink() : CXEditDialog(IDD_EDIT_FILE_LINK) {}

bool CDlgEditFileLink::OnInitDialog() {
    CXEditDialog::OnInitDialog();
    SetWindowTextOf(hwnd(), Widen(EditDialogTitle(EditDialogKind::kFileLink, mode(), folder)));
    targetEdit_.SetText(target);
    nameEdit_.SetText(name);
    targetEdit_.AttachItem(hwnd(), IDC_ED_TARGET);
    nameEdit_.AttachItem(hwnd(), IDC_ED_NAME);
    browseButton_.AttachItem(hwnd(), IDC_ED_BROWSE);
    browseButton_.SetLook(nullptr, -1, DefaultButtonSkin());
    return true;
}

bool BrowseForFile(HWND owner, Text& path) {
    std::u16string buffer;
    const CXFilePickers& pickers = FilePickers();
    if (!(pickers.pickFiles ? pickers.pickFiles(owner, buffer) : PlatformPickFiles(owner, buffer)))
        return false;
    Text chosen = FirstSelectedFile(buffer.data(), buffer.size());
    // A picker can succeed and still leave a buffer that names no file; that counts as a cancel.
    if (chosen.empty()) return false;
    path = std::move(chosen);
    return true;
}

void CDlgEditFileLink::Browse() {
    Text path;
    if (folder) {
        if (!BrowseForFolder(hwnd(), u"Select", path)) return;
    } else if (!BrowseForFile(hwnd(), path)) {
        return;
    }
    targetEdit_.SetText(path);
    // A folder path arrives here with its trailing separator, which NameFromPath drops before it
    // looks for the last part.
    if (nameEdit_.GetText().empty()) nameEdit_.SetText(NameFromPath(path, folder));
}

void CDlgEditFileLink::OnOK() {
    const Text typedName = nameEdit_.GetText(), typedTarget = targetEdit_.GetText();
    const EditCheck check = CheckEditFields(EditDialogKind::kFileLink, typedName, typedTarget);
    // A failed check returns without EndModal, so the dialog stays open with the typed texts and
    // the members keep their old values.
    if (!check.ok()) {
        ReportFailedCheck(check.message, check.failed == kFieldName ? nameEdit_.hwnd() : targetEdit_.hwnd());
        return;
    }
    name = typedName;
    target = typedTarget;
    EndModal(IDOK);
}

LRESULT CDlgEditFileLink::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && LOWORD(wp) == IDC_ED_BROWSE && HIWORD(wp) == BN_CLICKED) {
        Browse();
        return 0;
    }
    return CXEditDialog::OnMessage(msg, wp, lp);
}

// The caller's name and target serve as starting values and are overwritten only after "Ok".
bool RunFileLinkDialog(HWND owner, int mode, bool folder, Text& name, Text& target) {
    CDlgEditFileLink dialog;
    dialog.SetMode(mode);
    dialog.folder = folder;
    dialog.name = name;
    dialog.target = target;
    if (dialog.RunModal(owner) != IDOK) return false;
    name = dialog.name;
    target = dialog.target;
    return true;
}

CXTreeNode* AddFileLinkWithDialog(HWND owner, CXTreeModel& tree, CXTreeNode* parent, bool folder) {
    Text name, target;
    if (!RunFileLinkDialog(owner, kEditModeAdd, folder, name, target)) return nullptr;
    // The parent may have been deleted while the dialog ran its message loop; the shortcut then
    // goes to the root instead of through a dangling pointer.
    if (!TreeHoldsNode(tree, parent)) parent = nullptr;
    return AddLink(tree, parent, EditDialogKind::kFileLink, folder, name, target);
}

bool EditItemPropertiesWithDialog(HWND owner, CXTreeModel& tree, CXTreeNode* node) {
    // A copy of the node's values is edited, so a cancelled dialog leaves the node untouched.
    CXLinkProperties properties;
    if (!GetLinkProperties(tree, node, properties)) return false;
    const bool ok = properties.kind == EditDialogKind::kWebLink
                        ? RunWebLinkDialog(owner, kEditModeModify, properties.name, properties.target)
                        : RunFileLinkDialog(owner, kEditModeModify, properties.folder, properties.name,
                                            properties.target);
    // The dialog ran the program's messages: store only into a node the tree still has.
    if (!ok || !TreeHoldsNode(tree, node)) return false;
    SetLinkProperties(tree, node, properties);
    return true;
}

}  // namespace lc
