// In-place editing of names, note bodies and parameters, and the tree's tooltip texts.
#include "uikit/kit.h"
#include "uikit/look.h"
#include "uikit/win_rect.h"
#include "workspace/tree_grid.h"

namespace lc {

void CXTreeGridCtrl::BeginEdit(CXTreeNode* node, bool selectAll, int kind) {
    if (!node || !hwnd() || !model_->IsRow(node)) return;
    model_->EnsureVisible(node);
    int top = 0;
    if (!DrawnTop(node, top)) return;
    const Rect r = EditorRect(*node, model_->Geometry(node, top), kind);
    StopTimer(kRenameTimer);
    model_->SetPending(nullptr, 0);
    model_->SetEdit(node, kind);
    CXEditRequest request;
    request.rect = ToRECT(r);
    request.parent = hwnd();
    request.text = model_->GetNodeText(node, EditTextKind(kind));
    request.font = NormalFont();
    request.selectAll = selectAll;
    request.multiLine = kind == EK_BODY;
    request.completion = [this](const CXEditRequest& done) { OnEditDone(done); };
    Kit().toolTip().Hide();
    if (!Kit().editor().Open(request)) model_->SetEdit(nullptr, 0);
}

void CXTreeGridCtrl::OnEditDone(const CXEditRequest& done) {
    CXTreeNode* node = model_->EditNode();
    const int kind = model_->EditKind();
    model_->SetEdit(nullptr, 0);
    if (done.committed == 1 && node) {
        const int textKind = EditTextKind(kind);
        if (!gridOwner_ || !gridOwner_->OnTreeRename(node, textKind, done.text))
            model_->SetNodeText(node, textKind, done.text);
    }
    Redraw();
}

void CXTreeGridCtrl::CancelPendingEdit() {
    if (hwnd()) StopTimer(kRenameTimer);
    model_->CancelPendingEdit();
}

void CXTreeGridCtrl::CloseOwnEditor() {
    // Only an editor opened over this tree: its completion calls back into it.
    if (Kit().editor().IsOpen() && hwnd() && Kit().editor().request().parent == hwnd()) {
        // With the edit node cleared first, a completion run by Close finds no node in OnEditDone
        // and stores nothing.
        model_->SetEdit(nullptr, 0);
        Kit().editor().Close(0);
    }
}

void CXTreeGridCtrl::OnTipRequest(CXTipRequest& request) {
    const CXTreeHit hit = model_->HitTest(Point{request.point.x, request.point.y});
    int top = 0;
    if (!hit.node || !DrawnTop(hit.node, top)) {
        request.text.clear();
        return;
    }
    request.text = model_->GetNodeText(hit.node, TK_SEARCH);
    const Rect r = TipRect(model_->Geometry(hit.node, top));
    request.rect = ToRECT(r);
    MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&request.rect), 2);
}

}  // namespace lc
