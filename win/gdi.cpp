/*
 * Creates bitmaps with directly addressable pixels and fills rectangles with plain colour.
 */
#include "win/gdi.h"

namespace lc {

DibSection CreateDibSection(int width, int height) {
    DibSection dib;
    if (width <= 0 || height <= 0) return dib;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dib.bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The fields are filled in only after success, so a failure leaves null bits and zero sizes.
    if (!dib.bitmap) return dib;
    dib.bits = static_cast<DWORD*>(bits);
    dib.width = width;
    dib.height = height;
    return dib;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    const COLORREF previous = SetBkColor(dc, colour);
    // With no text, ETO_OPAQUE paints just the rectangle in the background colour, which is why
    // that colour is swapped around the call.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

}  // namespace lc
