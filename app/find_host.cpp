#include "app/find_host.h"

#include "app/organizer_dlg.h"
#include "app/startup.h"
#include "uikit/kit.h"
#include "workspace/group_wnd.h"
#include "workspace/page_array.h"

namespace lc {
int CXWorkspaceFindHost::PageCount() const {
    return pages_.document().PageCount();
}

Text CXWorkspaceFindHost::PageText(int page) const {
    return pages_.document().PageName(page);
}

int CXWorkspaceFindHost::PanelCount(int page) const {
    return pages_.document().PanelCount(page);
}

CXFindPanel CXWorkspaceFindHost::PanelAt(int page, int index) const {
    CXDocPanel* panel = pages_.document().Page(page)->panels[size_t(index)].get();
    return {panel, panel->name, &panel->tree()};
}

void CXWorkspaceFindHost::OpenNode(const CXFindPanel&, CXTreeNode* node) {
    pages_.Commands().Open(node);
}

void CXWorkspaceFindHost::OpenTarget(const Text& target) {
    // The same opener as the items', which tests replace.
    pages_.Commands().ui().Open(target);
}

void CXWorkspaceFindHost::SelectPage(int page) {
    pages_.SelectPage(page);
}

void CXWorkspaceFindHost::RevealNode(const CXFindPanel& panel, CXTreeNode* node) {
    // The results hand back only a panel they found on its page again.
    CXDocPanel* p = panel.panel;
    // The page was selected first, so the panel has its window.
    if (CXGroupWnd* window = pages_.WindowOf(p)) window->Activate();
    p->tree().SelectOnly(node, true);
}

bool CXWorkspaceFindHost::DeleteNode(const CXFindPanel& panel, CXTreeNode* node) {
    return pages_.Commands().DeleteNode(*panel.panel, node);
}

size_t CXWorkspaceFindHost::MoveToReview(const std::vector<std::pair<CXFindPanel, CXTreeNode*>>& links) {
    std::vector<std::pair<CXDocPanel*, CXTreeNode*>> moved;
    moved.reserve(links.size());
    for (const auto& [panel, node] : links) moved.emplace_back(panel.panel, node);
    return pages_.Commands().MoveToReview(moved, pages_.VisibleArea());
}

void CXWorkspaceFindHost::UndoStep(bool redo) {
    // As the main window's Ctrl+Z: what is typed in an open editor is a step of its own first.
    if (Kit().editor().IsOpen()) Kit().editor().Close(1);
    if (redo)
        pages_.document().undo().Redo();
    else
        pages_.document().undo().Undo();
}

Text CXWorkspaceFindHost::ToolbarText() const {
    return pages_.toolbar().findBox().GetText();
}

void CXWorkspaceFindHost::SetToolbarText(const Text& text) {
    pages_.toolbar().SetFindBoxText(text);
}

void CXWorkspaceFindHost::RefreshToolbarButtons() {
    pages_.RefreshToolbar();
}

void CXWorkspaceFindHost::OnPlaceChanged() {
    if (owner_) owner_->OnFindPlaceChanged();
}

}  // namespace lc
