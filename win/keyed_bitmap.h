// A picture with a transparent colour, drawn with two plain copies: a mask, white where that colour
// was, and the picture with the colour turned black, both made once and held selected. The
// platform's colour-keyed copies (TransparentBlt, an image list's masked draw) make and free
// bitmaps on every call, which costs a painted tree or button more than the rest of its painting.
#pragma once

#include <windows.h>

#include <memory>

#include "win/gdi.h"

namespace lc {

class KeyedBitmap {
public:
    // A copy of the whole bitmap, which the caller keeps. False when it could not be made.
    bool Create(BitmapRef source, COLORREF transparent);
    void Reset();
    bool ready() const { return picturesDC_ != nullptr; }

    // The source rectangle to the target one, leaving the transparent colour out; stretched by the
    // target's stretch mode when the sizes differ.
    bool Draw(HDC target, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
              int sourceHeight) const;

private:
    DibSection pictures_, mask_;
    std::unique_ptr<MemoryDC> picturesDC_, maskDC_;
};

}  // namespace lc
