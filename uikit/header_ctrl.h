// The column header of the kit's list: titles on the header colour, pressed items shifted, and a
// sort arrow on the sorted column. Attached to the list view's own header window.
#pragma once

#include "win/window.h"

namespace lc {

class CXHeaderCtrl : public Window {
public:
    // The sorted column (-1: none) and its direction; the arrow follows them.
    void SetSort(int column, bool ascending);
    int sortColumn() const { return sortColumn_; }
    bool ascending() const { return ascending_; }
    // Switches every item to owner drawing.
    void MakeItemsOwnerDrawn();

    // Draws item `index` in rectangle `r` of a device (also used by tests).
    void DrawItem(HDC dc, int index, RECT r, bool pressed) const;

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    int sortColumn_ = -1;
    bool ascending_ = true;
};

}  // namespace lc
