/*
 * Collects a name and an address in a modal dialog and, for the add command, turns them into a
 * tree node. The public fields carry the texts in before RunModal and out after IDOK; on another
 * result the caller's texts stay as they were.
 */
#include "dialogs/edit_web_link.h"

#include "resources/dialogs_ids.h"
#include "win/wtext.h"

namespace lc {

CDlgEditWebLink::CDlgEditWebLink() : CXEditDialog(IDD_EDIT_WEB_LINK) {}

bool CDlgEditWebLink::OnInitDialog() {
    CXEditDialog::OnInitDialog();
    SetWindowTextOf(hwnd(), Widen(EditDialogTitle(EditDialogKind::kWebLink, mode())));
    nameEdit_.SetText(name);
    urlEdit_.SetText(url);
    nameEdit_.AttachItem(hwnd(), IDC_ED_NAME);
    urlEdit_.AttachItem(hwnd(), IDC_ED_URL);
    return true;
}

void CDlgEditWebLink::OnOK() {
    const Text typedName = nameEdit_.GetText(), typedUrl = urlEdit_.GetText();
    const EditCheck check = CheckEditFields(EditDialogKind::kWebLink, typedName, typedUrl);
    if (!check.ok()) {
        // The window passed along belongs to the field that failed; a failure other than
        // kFieldName counts as the address.
        ReportFailedCheck(check.message, check.failed == kFieldName ? nameEdit_.hwnd() : urlEdit_.hwnd());
        return;
    }
    // Both texts are taken after the check, so a refused OK changes neither.
    name = typedName;
    url = typedUrl;
    EndModal(IDOK);
}

bool RunWebLinkDialog(HWND owner, int mode, Text& name, Text& url) {
    CDlgEditWebLink dialog;
    dialog.SetMode(mode);
    dialog.name = name;
    dialog.url = url;
    if (dialog.RunModal(owner) != IDOK) return false;
    name = dialog.name;
    url = dialog.url;
    return true;
}

CXTreeNode* AddWebLinkWithDialog(HWND owner, CXTreeModel& tree, CXTreeNode* parent) {
    Text name, url;
    if (!RunWebLinkDialog(owner, kEditModeAdd, name, url)) return nullptr;
    // The dialog ran the program's messages: a parent deleted meanwhile gives way to the root.
    if (!TreeHoldsNode(tree, parent)) parent = nullptr;
    return AddLink(tree, parent, EditDialogKind::kWebLink, false, name, url);
}

}  // namespace lc
