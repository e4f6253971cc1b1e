// The one-line quick filter bar along the bottom of a panel: a label, the filter text and "Clear".
// It is a child dialog owned by the panel, which places it, colours it and applies its text to the
// tree whenever the text changes. Enter and Escape do nothing here.
#pragma once

#include <functional>

#include "uikit/button.h"
#include "uikit/dialog_base.h"
#include "uikit/edit.h"

namespace lc {

class CDlgWndFilter : public CXDialogBase {
public:
    static constexpr int kClearWidth = 40;
    static constexpr int kEditRightGap = 45;

    CDlgWndFilter();

    // The bar as a hidden child of the panel, at its place there (in the panel's client coordinates).
    bool Create(HWND panel, const RECT& place);
    // Background and label colours: the panel's colour and its contrasting colour.
    void SetColours(COLORREF background, COLORREF text);
    // Called after every change of the text, by typing or by "Clear".
    void SetChangeCallback(std::function<void()> changed) { changed_ = std::move(changed); }

    Text text() const { return edit_.GetText(); }
    // Empties the edit and reports the change.
    void Clear();

    CXEdit& edit() { return edit_; }
    CXButton& clearButton() { return clear_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Layout(int width, int height);

    CXEdit edit_;
    CXButton clear_;
    std::function<void()> changed_;
    RECT place_{};
};

}  // namespace lc
