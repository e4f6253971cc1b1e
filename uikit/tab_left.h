// The vertical list of tabs at the left of the settings dialog. Each tab is a button that shows
// one page (a child dialog) in the framed area to its right; the current tab opens into the page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/button.h"
#include "uikit/dialog_base.h"
#include "win/window.h"

namespace lc {

class CXTabLeft : public Window {
public:
    static constexpr int kFirstButtonId = 5000;
    static constexpr int kTabHeight = 25;
    static constexpr int kTabTop = 10;
    static constexpr COLORREF kPageColor = RGB(0xd1, 0xe2, 0xf0);
    static constexpr COLORREF kTabColor = RGB(0xe2, 0xec, 0xfd);
    static constexpr COLORREF kHotTabColor = RGB(0xff, 0xff, 0xff);
    static constexpr COLORREF kTabText = RGB(0x33, 0x33, 0x33);
    using SelectFunction = std::function<void(int index)>;

    bool Create(HWND parent, const RECT& rect, int id = 0);
    // Appends a tab for a page (which may be null) and selects the first one at once; its index.
    int AddTab(const std::string& text, CXDialogBase* page);
    // Shows tab i's page and calls the callback; nothing when i is current already.
    void Select(int index);
    int current() const { return current_; }
    int Count() const { return int(entries_.size()); }
    void SetColumnWidth(int width) { columnWidth_ = width; }
    int columnWidth() const { return columnWidth_; }
    void SetCallback(SelectFunction callback) { callback_ = std::move(callback); }
    CXButton& button(int index) { return *entries_[size_t(index)].button; }

    void Paint(HDC dc, const RECT& client) const;
    void DrawTab(const CXButton& button, HDC dc, const RECT& r, int index) const;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    struct Entry {
        std::string text;
        CXDialogBase* page = nullptr;
        std::unique_ptr<CXButton> button;
    };
    void PlacePage(const Entry& entry) const;

    std::vector<Entry> entries_;
    int columnWidth_ = 100;
    int current_ = -1;
    SelectFunction callback_;
};

}  // namespace lc
