#include "app/find_host.h"

#include "workspace/group_wnd.h"
#include "workspace/page_array.h"

namespace lc {
namespace {

// The find results name a panel by its identity; it is only taken back after the results have
// checked that the panel is still one of the workspace's.
CXGroupWnd* PanelOf(const CXFindPanel& panel) {
    return static_cast<CXGroupWnd*>(const_cast<void*>(panel.key));
}

}  // namespace

int CXWorkspaceFindHost::PageCount() const {
    return pages_.PageCount();
}

Text CXWorkspaceFindHost::PageText(int page) const {
    return pages_.PageName(page);
}

int CXWorkspaceFindHost::PanelCount(int page) const {
    const CXPageCtrl* p = pages_.Page(page);
    return p ? p->PanelCount() : 0;
}

CXFindPanel CXWorkspaceFindHost::PanelAt(int page, int index) const {
    CXGroupWnd* panel = pages_.Page(page)->Panel(index);
    return {panel, panel->GetName(), &panel->tree().model()};
}

void CXWorkspaceFindHost::OpenNode(const CXFindPanel& panel, CXTreeNode* node) {
    PanelOf(panel)->OpenItem(node);
}

void CXWorkspaceFindHost::SelectPage(int page) {
    pages_.SelectPage(page);
}

void CXWorkspaceFindHost::RevealNode(const CXFindPanel& panel, CXTreeNode* node) {
    CXGroupWnd* group = PanelOf(panel);
    group->Activate();
    group->tree().model().SelectOnly(node, true);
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

}  // namespace lc
