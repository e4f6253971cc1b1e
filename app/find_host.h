// The workspace as the find dialog searches it: the page collection's pages in tab order, each
// page's panels in its order, and the toolbar's find box that mirrors the dialog's search text.
#pragma once

#include "dialogs/find_model.h"

namespace lc {

class CXPageArrayCtrl;

// What the find host tells the window that owns it.
class CXFindHostOwner {
public:
    // The find dialog was shown, hidden, moved or resized: its place is kept in config.ini.
    virtual void OnFindPlaceChanged() = 0;

protected:
    ~CXFindHostOwner() = default;
};

class CXWorkspaceFindHost : public CXFindHost {
public:
    explicit CXWorkspaceFindHost(CXPageArrayCtrl& pages, CXFindHostOwner* owner = nullptr)
        : pages_(pages), owner_(owner) {}

    int PageCount() const override;
    Text PageText(int page) const override;
    int PanelCount(int page) const override;
    CXFindPanel PanelAt(int page, int index) const override;
    void OpenNode(const CXFindPanel& panel, CXTreeNode* node) override;
    void OpenTarget(const Text& target) override;
    void SelectPage(int page) override;
    void RevealNode(const CXFindPanel& panel, CXTreeNode* node) override;
    bool DeleteNode(const CXFindPanel& panel, CXTreeNode* node) override;
    size_t MoveToReview(const std::vector<std::pair<CXFindPanel, CXTreeNode*>>& links) override;
    void UndoStep(bool redo) override;
    Text ToolbarText() const override;
    void SetToolbarText(const Text& text) override;
    void RefreshToolbarButtons() override;
    // Kept in config.ini: tells the owner, which saves it like any other change.
    void OnPlaceChanged() override;

private:
    CXPageArrayCtrl& pages_;
    CXFindHostOwner* owner_;
};

}  // namespace lc
