// A picture cut into segments, drawn by states of three segments each (left cap, middle, right
// cap): the caps at their own widths and the middle stretched between them. The button skin.
#pragma once

#include <windows.h>

#include <array>
#include <initializer_list>
#include <vector>

#include "win/gdi.h"
#include "win/keyed_bitmap.h"

namespace lc {

class CXBmpDraw {
public:
    // A bitmap resource of the program; `transparent` is left out of every copy when given.
    bool Load(int bitmapId, bool hasTransparent, COLORREF transparent = RGB(255, 0, 255));
    // The same with a bitmap handed over (it is deleted with this object).
    bool Attach(Bitmap bitmap, bool hasTransparent, COLORREF transparent = RGB(255, 0, 255));

    // Segments side by side from the left, in order, by their widths.
    void SetSegments(std::initializer_list<int> widths);
    // A state by its three segment numbers; states are numbered in the order they are added.
    void AddState(int left, int middle, int right);

    // Draws state `state` over `width` pixels at (0, y). False for an unknown state or no bitmap.
    bool Draw(int state, int width, HDC dc, int y) const;

    int height() const { return height_; }
    bool loaded() const { return bool(bitmap_); }
    int StateCount() const { return int(states_.size()); }

private:
    struct Segment {
        int offset;
        int width;
    };
    bool Copy(HDC target, int x, int y, int width, HDC source, const Segment& segment) const;

    Bitmap bitmap_;
    // With a transparent colour, the bitmap as it is drawn.
    KeyedBitmap keyed_;
    bool hasTransparent_ = false;
    COLORREF transparent_ = RGB(255, 0, 255);
    int height_ = 0;
    std::vector<Segment> segments_;
    std::vector<std::array<int, 3>> states_;
};

}  // namespace lc
