// A strip of equally wide images with a transparent colour, over the platform's image list (so
// the list control can use it as its small-icon list).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "win/gdi.h"
#include "win/keyed_bitmap.h"

namespace lc {

class CXImageList {
public:
    CXImageList() = default;
    ~CXImageList();
    CXImageList(const CXImageList&) = delete;
    CXImageList& operator=(const CXImageList&) = delete;

    // A bitmap resource of the program cut into images `imageWidth` wide (as high as the bitmap);
    // the colour of its top-left pixel is the transparent colour.
    bool Load(int bitmapId, int imageWidth = 16);
    // The same from a bitmap the caller keeps.
    bool Create(BitmapRef strip, int imageWidth);

    // Draws image `index` with its top-left corner at (x, y), leaving the transparent colour out.
    bool Draw(int index, HDC dc, int x, int y) const;
    // The same with every visible pixel turned to grey g, g, g, g = (r + g + b) / 5 + 100.
    bool DrawGreyed(int index, HDC dc, int x, int y) const;

    HIMAGELIST handle() const { return list_; }
    int Count() const;
    COLORREF transparent() const { return transparent_; }
    int imageWidth() const { return width_; }
    int imageHeight() const { return height_; }

    // Images are addressed by position (direct indexes, the default) or through a table of image
    // identifiers: the position of an identifier in the table.
    void SetIds(std::vector<int> ids) { ids_ = std::move(ids); }
    void SetDirectIndex(bool on) { directIndex_ = on; }
    bool directIndex() const { return directIndex_; }
    // The position an image number stands for, -1 when there is none.
    int IndexOf(int image) const;

private:
    void Free();

    HIMAGELIST list_ = nullptr;
    // The strip once more, for drawing: a painted tree draws two pictures a row.
    KeyedBitmap keyed_;
    COLORREF transparent_ = RGB(255, 0, 255);
    int width_ = 16;
    int height_ = 16;
    std::vector<int> ids_;
    bool directIndex_ = true;
};

}  // namespace lc
