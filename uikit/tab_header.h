// The strip of rounded, coloured tabs above the workspace's pages, with an optional last "+" tab
// (the add tab), scroll buttons when the tabs do not fit, and reordering by dragging. The owner
// learns what happens through one callback (event, tab index):
//   1 the current tab changed by a click (the new current tab)
//   2 double click on a tab
//   3 right button released over the strip (the tab, -1 over no tab, -2 over the add tab)
//   4 click on the add tab (its index)
//   5 a dragged tab was swapped to a new place (the new index; selected() is still the old one)
// With the keyboard focus (F6 brings it), Left, Right, Home and End select a tab as a click does,
// and the menu keys raise event 3 for the current tab with the menu anchored at the tab.
#pragma once

#include <functional>
#include <vector>

#include "uikit/button.h"
#include "uikit/image_list.h"
#include "uikit/tab_header_model.h"
#include "win/accessible.h"
#include "win/gdi.h"
#include "win/window.h"

namespace lc {

class CXTabHeader : public Window, private CXAccessibleSource {
public:
    static constexpr int kId = 1000;
    static constexpr int kScrollLeftId = 1001, kScrollRightId = 1002;
    static constexpr int kSelected = 1, kDoubleClick = 2, kRightClick = 3, kAddClick = 4, kMoved = 5;
    // Posted to itself: a reader's default action on a tab (wParam), done once the call returned.
    static constexpr UINT kTabActionMessage = WM_APP + 0x22;
    using EventFunction = std::function<void(int event, int index)>;

    bool Create(HWND parent, const RECT& rect);

    // A tab at the end, before the add tab when there is one; its index.
    int AddTab(const Text& text, COLORREF colour);
    // The add tab itself, text "+", always last.
    int AddAddTab(COLORREF colour = RGB(255, 255, 255));
    void SetTabText(int index, const Text& text);
    void SetTabColor(int index, COLORREF colour);
    void RemoveTab(int index);
    // Makes a tab current, scrolling it into view; false for the add tab or a bad index.
    bool Select(int index);
    int selected() const { return model_.Selected(); }
    int Count() const { return model_.Count(); }
    RECT TabRect(int index) const;
    // Where the in-place editor goes to rename the tab.
    RECT TabEditRect(int index) const;

    void SetFont(FontRef font);
    void SetImageList(const CXImageList* images);
    void SetDragEnabled(bool on) { dragEnabled_ = on; }
    void SetEventCallback(EventFunction callback) { callback_ = std::move(callback); }

    // The records, for owners that change them directly; Layout afterwards.
    std::vector<CXTabRecord>& tabs() { return model_.tabs; }
    const CXTabHeaderModel& model() const { return model_; }
    void Layout();
    bool dragging() const { return dragging_; }

    void Paint(HDC dc, const RECT& client) const;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void DrawTab(HDC dc, int index) const;
    void BaseLine(HDC dc, int left, int right) const;
    void OnLeftButtonDown(POINT p);
    void RunDragLoop(int index, POINT start);
    void Raise(int event, int index);

    // tab_header_access.cpp: keys and what a screen reader reads
    bool OnKey(UINT msg, WPARAM key);
    void AnnounceSelection();
    void DrawFocus(HDC dc) const;
    HWND AccWindow() const override { return hwnd(); }
    int AccChildCount() override;
    bool AccDescribe(int child, CXAccElement& out) override;
    int AccFocus() override;
    void AccSelection(std::vector<int>& children) override;
    bool AccDoDefaultAction(int child) override;
    bool AccSelect(int child, long flags) override;
    void OnTabAction(int index);

    CXTabHeaderModel model_;
    CXButton scrollLeft_;
    CXButton scrollRight_;
    FontRef font_;
    const CXImageList* images_ = nullptr;
    bool dragging_ = false;
    bool dragEnabled_ = true;
    EventFunction callback_;
    CXAccessibility access_{*this};
    int announced_ = -1;  // the selected tab readers were told of
};

}  // namespace lc
