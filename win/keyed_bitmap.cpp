#include "win/keyed_bitmap.h"

namespace lc {

bool KeyedBitmap::Create(BitmapRef source, COLORREF transparent) {
    Reset();
    BITMAP info{};
    if (!source || !GetObjectW(source.get(), sizeof(info), &info)) return false;
    const int width = info.bmWidth, height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    DibSection pictures = CreateDibSection(width, height);
    DibSection mask = CreateDibSection(width, height);
    if (!pictures.bits || !mask.bits) return false;
    auto picturesDC = std::make_unique<MemoryDC>();
    auto maskDC = std::make_unique<MemoryDC>();
    if (!picturesDC->dc() || !maskDC->dc()) return false;
    picturesDC->SelectBitmap(pictures.bitmap.borrow());
    maskDC->SelectBitmap(mask.bitmap.borrow());
    {
        MemoryDC from;
        from.SelectBitmap(source);
        if (!BitBlt(picturesDC->dc(), 0, 0, width, height, from.dc(), 0, 0, SRCCOPY)) return false;
    }
    GdiFlush();
    const DWORD key = PixelOf(transparent);
    for (int i = 0; i < width * height; ++i) {
        const bool keyed = (pictures.bits[i] & 0xFFFFFF) == key;
        if (keyed) pictures.bits[i] = 0;
        mask.bits[i] = keyed ? 0xFFFFFF : 0;
    }
    pictures_ = std::move(pictures);
    mask_ = std::move(mask);
    picturesDC_ = std::move(picturesDC);
    maskDC_ = std::move(maskDC);
    return true;
}

void KeyedBitmap::Reset() {
    // The bitmaps leave their device contexts before they go.
    picturesDC_.reset();
    maskDC_.reset();
    pictures_ = DibSection();
    mask_ = DibSection();
}

bool KeyedBitmap::Draw(HDC target, int x, int y, int width, int height, int sourceX, int sourceY,
                       int sourceWidth, int sourceHeight) const {
    if (!ready()) return false;
    // What lies under the transparent colour stays; the rest becomes black, then the picture.
    if (width == sourceWidth && height == sourceHeight) {
        // Over 0x336699, a keyed pixel gives 0x336699 AND white, OR black: 0x336699 again. A
        // picture pixel 0x102030 gives 0, then 0x102030.
        return BitBlt(target, x, y, width, height, maskDC_->dc(), sourceX, sourceY, SRCAND) &&
               BitBlt(target, x, y, width, height, picturesDC_->dc(), sourceX, sourceY, SRCPAINT);
    }
    return StretchBlt(target, x, y, width, height, maskDC_->dc(), sourceX, sourceY, sourceWidth, sourceHeight,
                      SRCAND) &&
           StretchBlt(target, x, y, width, height, picturesDC_->dc(), sourceX, sourceY, sourceWidth,
                      sourceHeight, SRCPAINT);
}

}  // namespace lc
