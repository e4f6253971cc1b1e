#include "uikit/image_list.h"

#include "uikit/look_model.h"
#include "win/gdi.h"

namespace lc {

CXImageList::~CXImageList() {
    Free();
}

void CXImageList::Free() {
    if (list_) ImageList_Destroy(list_);
    list_ = nullptr;
    keyed_.Reset();
}

bool CXImageList::Load(int bitmapId, int imageWidth) {
    Bitmap strip(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId),
                                                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return strip && Create(strip.borrow(), imageWidth);
}

bool CXImageList::Create(BitmapRef strip, int imageWidth) {
    Free();
    BITMAP info{};
    if (!strip || imageWidth <= 0 || !GetObjectW(strip.get(), sizeof(info), &info) ||
        info.bmWidth < imageWidth) {
        return false;
    }
    {
        MemoryDC dc;
        dc.SelectBitmap(strip);
        transparent_ = GetPixel(dc.dc(), 0, 0);
    }
    width_ = imageWidth;
    height_ = info.bmHeight;
    const int count = info.bmWidth / imageWidth;
    // Adding with a mask blackens the keyed pixels of the bitmap it is given: give it a copy.
    Bitmap copy(static_cast<HBITMAP>(CopyImage(strip.get(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    list_ = ImageList_Create(width_, height_, ILC_COLOR24 | ILC_MASK, count, 0);
    if (!list_ || !copy || ImageList_AddMasked(list_, copy.get(), transparent_) < 0) {
        Free();
        return false;
    }
    // Without it Draw goes through the list, slower but the same.
    keyed_.Create(strip, transparent_);
    return true;
}

int CXImageList::Count() const {
    return list_ ? ImageList_GetImageCount(list_) : 0;
}

int CXImageList::IndexOf(int image) const {
    if (directIndex_) return image >= 0 && image < Count() ? image : -1;
    // The first match wins, and an identifier whose position lies past the last image gives -1.
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] == image) return int(i) < Count() ? int(i) : -1;
    }
    return -1;
}

bool CXImageList::Draw(int index, HDC dc, int x, int y) const {
    if (!list_ || index < 0 || index >= Count()) return false;
    if (!keyed_.ready()) return ImageList_Draw(list_, index, dc, x, y, ILD_TRANSPARENT) != 0;
    return keyed_.Draw(dc, x, y, width_, height_, index * width_, 0, width_, height_);
}

bool CXImageList::DrawGreyed(int index, HDC dc, int x, int y) const {
    if (!list_ || index < 0 || index >= Count()) return false;
    DibSection image = CreateDibSection(width_, height_);
    if (!image.bits) return false;
    MemoryDC memory(dc);
    memory.SelectBitmap(image.bitmap.borrow());
    const RECT all{0, 0, width_, height_};
    FillSolid(memory.dc(), all, transparent_);
    ImageList_Draw(list_, index, memory.dc(), 0, 0, ILD_TRANSPARENT);
    GdiFlush();
    const DWORD key = PixelOf(transparent_);
    for (int i = 0; i < width_ * height_; ++i) {
        DWORD& pixel = image.bits[i];
        if ((pixel & 0xFFFFFF) == key) continue;
        const DWORD grey = DWORD(GreyLevel(ColorOfPixel(pixel)));
        pixel = (grey << 16) | (grey << 8) | grey;
    }
    return TransparentBlt(dc, x, y, width_, height_, memory.dc(), 0, 0, width_, height_, transparent_) != 0;
}

}  // namespace lc
