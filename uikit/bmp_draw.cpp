/*
 * Paints a strip of chosen width from three pieces of one bitmap. Attach, which Load ends in,
 * keeps the bitmap, its height and, for a transparent colour, a keyed copy. Draw looks up a
 * state's segments and has Copy place each one.
 */
#include "uikit/bmp_draw.h"

#include <memory>
#include <utility>

namespace lc {

bool CXBmpDraw::Load(int bitmapId, bool hasTransparent, COLORREF transparent) {
    // A failed load gives a null handle, which Attach turns into height 0 and a false result.
    const HANDLE image = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0,
                                    LR_CREATEDIBSECTION);
    return Attach(Bitmap(static_cast<HBITMAP>(image)), hasTransparent, transparent);
}

bool CXBmpDraw::Attach(Bitmap bitmap, bool hasTransparent, COLORREF transparent) {
    bitmap_ = std::move(bitmap);
    hasTransparent_ = hasTransparent;
    transparent_ = transparent;
    BITMAP info{};
    height_ = bitmap_ && GetObjectW(bitmap_.get(), sizeof(info), &info) ? info.bmHeight : 0;
    keyed_.Reset();
    if (bitmap_ && hasTransparent) keyed_.Create(bitmap_.borrow(), transparent);
    return bool(bitmap_);
}

void CXBmpDraw::SetSegments(std::initializer_list<int> widths) {
    segments_.clear();
    int offset = 0;
    for (int width : widths) {
        // Widths 4, 1, 4 give offsets 0, 4, 5.
        segments_.push_back(Segment{offset, width});
        offset += width;
    }
}

void CXBmpDraw::AddState(int left, int middle, int right) {
    // The numbers are not checked until Draw, so states may be added before the segments.
    states_.push_back({left, middle, right});
}

bool CXBmpDraw::Copy(HDC target, int x, int y, int width, HDC source, const Segment& segment) const {
    // Nothing to paint counts as success: at width 6, two caps of 4 leave the middle -2.
    if (width <= 0 || segment.width <= 0) return true;
    if (hasTransparent_) {
        if (keyed_.ready())
            return keyed_.Draw(target, x, y, width, height_, segment.offset, 0, segment.width, height_);
        // Used when the keyed copy could not be made.
        return TransparentBlt(target, x, y, width, height_, source, segment.offset, 0, segment.width, height_,
                              transparent_) != 0;
    }
    if (width == segment.width)
        return BitBlt(target, x, y, width, height_, source, segment.offset, 0, SRCCOPY) != 0;
    return StretchBlt(target, x, y, width, height_, source, segment.offset, 0, segment.width, height_,
                      SRCCOPY) != 0;
}

bool CXBmpDraw::Draw(int state, int width, HDC dc, int y) const {
    if (!bitmap_ || state < 0 || state >= int(states_.size())) return false;
    const auto& parts = states_[size_t(state)];
    for (int part : parts) {
        // All three are checked before painting, so a bad state leaves the target untouched.
        if (part < 0 || part >= int(segments_.size())) return false;
    }
    const Segment& left = segments_[size_t(parts[0])];
    const Segment& middle = segments_[size_t(parts[1])];
    const Segment& right = segments_[size_t(parts[2])];
    // The keyed copy draws from device contexts of its own.
    std::unique_ptr<MemoryDC> source;
    if (!keyed_.ready()) {
        source = std::make_unique<MemoryDC>(dc);
        source->SelectBitmap(bitmap_.borrow());
    }
    const HDC from = source ? source->dc() : nullptr;
    DcState state_(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    bool ok = Copy(dc, 0, y, left.width, from, left);
    // The call stands before `&& ok`, so every piece is tried even after one fails. At width 100
    // with caps of 4, the middle covers 92 pixels from 4 and the right cap starts at 96.
    ok = Copy(dc, left.width, y, width - left.width - right.width, from, middle) && ok;
    ok = Copy(dc, width - right.width, y, right.width, from, right) && ok;
    return ok;
}

}  // namespace lc
