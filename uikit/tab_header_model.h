// The tab strip's records and geometry, free of windows: layout with and without scroll buttons,
// hit testing, scrolling, selection and the rule for swapping tabs while one is dragged.
#pragma once

#include <cstdint>
#include <vector>

#include "model/rect.h"
#include "util/text.h"

namespace lc {

struct CXTabRecord {
    Text text;
    int width = 100;  // measured by the strip's layout
    int image = 0;    // used only when the strip has an image list
    std::uint32_t colour = 0;
    Rect rect;  // set by the layout, client pixels
};

class CXTabHeaderModel {
public:
    static constexpr int kLeadIn = 10;      // space before tab 0
    static constexpr int kTotalExtra = 14;  // added to the sum of the widths when testing the fit
    static constexpr int kDragStep = 20;    // horizontal distance between two swaps while dragging

    std::vector<CXTabRecord> tabs;
    int first = 0;        // first visible tab
    int last = -1;        // last visible tab
    int current = 0;      // selected tab
    bool addTab = false;  // the last tab is the add tab

    int Count() const { return int(tabs.size()); }
    bool IsAddTab(int index) const { return addTab && index >= 0 && index == Count() - 1; }
    // The current tab, or -1 when there is none (the add tab is never current).
    int Selected() const { return current >= 0 && current < Count() && !IsAddTab(current) ? current : -1; }

    // A tab at the end, or just before the add tab; with `isAddTab` the add tab itself. Returns its
    // index; the last tab becomes the last visible one.
    int Add(const Text& text, std::uint32_t colour, bool isAddTab);

    // Places the tabs (their widths measured already) in a client area of that size; shows the
    // scroll buttons when they do not all fit.
    void Layout(int clientWidth, int clientHeight);
    void Relayout() { Layout(clientWidth_, clientHeight_); }
    bool buttonsShown() const { return buttonsShown_; }
    const Rect& area() const { return area_; }
    const Rect& leftButton() const { return leftButton_; }
    const Rect& rightButton() const { return rightButton_; }

    // The visible tab whose span holds x strictly inside its borders, or -1.
    int HitTest(int x) const;

    bool ScrollLeft();
    bool ScrollRight();

    // Makes a tab current, scrolling it into view first; the add tab and indexes out of range are
    // refused. Lays out again.
    bool Select(int index);

    // Where the in-place editor goes to rename a tab.
    Rect EditRect(int index) const;

    // While tab `dragged` is dragged and the mouse moves to x: the tab to swap it with, or -1. The
    // mouse must have gone kDragStep pixels from `stepX` (the start or the last swap).
    int DragSwapTarget(int x, int dragged, int stepX) const;

private:
    void ClampRange();

    int clientWidth_ = 0;
    int clientHeight_ = 0;
    bool buttonsShown_ = false;
    Rect area_;
    Rect leftButton_;
    Rect rightButton_;
};

// The shade of band k (0 at the bottom) of a tab's lower part, added to each channel of the tab's
// colour: 0, 0, -2, -6, -10, -16, -24, -32, 0, 6, 13, 22, 32, 43.
int TabBandShade(int band);
constexpr int kTabBands = 14;

}  // namespace lc
