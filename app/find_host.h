// The workspace as the find dialog searches it: the page collection's pages in tab order, each
// page's panels in its order, and the toolbar's find box that mirrors the dialog's search text.
#pragma once

#include "dialogs/find_model.h"

namespace lc {

class CXPageArrayCtrl;

class CXWorkspaceFindHost : public CXFindHost {
public:
    explicit CXWorkspaceFindHost(CXPageArrayCtrl& pages) : pages_(pages) {}

    int PageCount() const override;
    Text PageText(int page) const override;
    int PanelCount(int page) const override;
    CXFindPanel PanelAt(int page, int index) const override;
    void OpenNode(const CXFindPanel& panel, CXTreeNode* node) override;
    void SelectPage(int page) override;
    void RevealNode(const CXFindPanel& panel, CXTreeNode* node) override;
    bool DeleteNode(const CXFindPanel& panel, CXTreeNode* node) override;
    Text ToolbarText() const override;
    void SetToolbarText(const Text& text) override;
    void RefreshToolbarButtons() override;
    // Kept in config.ini: a change after start-up is saved like any other.
    void OnPlaceChanged() override;

private:
    CXPageArrayCtrl& pages_;
};

}  // namespace lc
