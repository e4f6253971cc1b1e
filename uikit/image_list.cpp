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
    picturesDC_.reset();
    maskDC_.reset();
    pictures_ = DibSection();
    mask_ = DibSection();
}

bool CXImageList::Load(int bitmapId, int imageWidth) {
    Bitmap strip(static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId),
                                                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return strip && Create(strip.get(), imageWidth);
}

bool CXImageList::Create(HBITMAP strip, int imageWidth) {
    Free();
    BITMAP info{};
    if (!strip || imageWidth <= 0 || !GetObjectW(strip, sizeof(info), &info) || info.bmWidth < imageWidth) {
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
    Bitmap copy(static_cast<HBITMAP>(CopyImage(strip, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    list_ = ImageList_Create(width_, height_, ILC_COLOR24 | ILC_MASK, count, 0);
    if (!list_ || !copy || ImageList_AddMasked(list_, copy.get(), transparent_) < 0) {
        Free();
        return false;
    }
    // Without it Draw goes through the list, slower but the same.
    MakeMaskedStrip(strip, count * width_, height_);
    return true;
}

bool CXImageList::MakeMaskedStrip(HBITMAP strip, int width, int height) {
    DibSection pictures = CreateDibSection(width, height);
    DibSection mask = CreateDibSection(width, height);
    if (!pictures.bits || !mask.bits) return false;
    auto picturesDC = std::make_unique<MemoryDC>();
    auto maskDC = std::make_unique<MemoryDC>();
    if (!picturesDC->dc() || !maskDC->dc()) return false;
    picturesDC->SelectBitmap(pictures.bitmap.get());
    maskDC->SelectBitmap(mask.bitmap.get());
    {
        MemoryDC from;
        from.SelectBitmap(strip);
        BitBlt(picturesDC->dc(), 0, 0, width, height, from.dc(), 0, 0, SRCCOPY);
    }
    GdiFlush();
    const DWORD key = PixelOf(transparent_);
    for (int i = 0; i < width * height; ++i) {
        const bool transparent = (pictures.bits[i] & 0xFFFFFF) == key;
        if (transparent) pictures.bits[i] = 0;
        mask.bits[i] = transparent ? 0xFFFFFF : 0;
    }
    pictures_ = std::move(pictures);
    mask_ = std::move(mask);
    picturesDC_ = std::move(picturesDC);
    maskDC_ = std::move(maskDC);
    return true;
}

int CXImageList::Count() const {
    return list_ ? ImageList_GetImageCount(list_) : 0;
}

int CXImageList::IndexOf(int image) const {
    if (directIndex_) return image >= 0 && image < Count() ? image : -1;
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] == image) return int(i) < Count() ? int(i) : -1;
    }
    return -1;
}

bool CXImageList::Draw(int index, HDC dc, int x, int y) const {
    if (!list_ || index < 0 || index >= Count()) return false;
    if (!picturesDC_) return ImageList_Draw(list_, index, dc, x, y, ILD_TRANSPARENT) != 0;
    // What is under the transparent colour stays; the rest becomes the picture.
    const int from = index * width_;
    return BitBlt(dc, x, y, width_, height_, maskDC_->dc(), from, 0, SRCAND) &&
           BitBlt(dc, x, y, width_, height_, picturesDC_->dc(), from, 0, SRCPAINT);
}

bool CXImageList::DrawGreyed(int index, HDC dc, int x, int y) const {
    if (!list_ || index < 0 || index >= Count()) return false;
    DibSection image = CreateDibSection(width_, height_);
    if (!image.bits) return false;
    MemoryDC memory(dc);
    memory.SelectBitmap(image.bitmap.get());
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
