/*
 * Lends painting code an off-screen bitmap and copies the result to the target when the object
 * dies. The constructor takes the shared bitmap if it is free and large enough or can grow, else
 * one of its own; the destructor copies, then undoes these steps in reverse.
 */
#include "win/paint_buffer.h"

namespace lc {
namespace {

struct SharedBuffer {
    DibSection dib;
    // A plain flag without a lock: buffers have to be opened and closed on one thread.
    bool inUse = false;
};

SharedBuffer& Shared() {
    static SharedBuffer shared;
    return shared;
}

}  // namespace

PaintBuffer::PaintBuffer(HDC target, const RECT& rect) : target_(target), rect_(rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    SharedBuffer& shared = Shared();
    HBITMAP bitmap = nullptr;
    if (!shared.inUse) {
        if (shared.dib.width < width || shared.dib.height < height) {
            // Each side grows separately and never shrinks: 800x600 held and 400x900 wanted makes
            // 800x900.
            DibSection grown = CreateDibSection(width > shared.dib.width ? width : shared.dib.width,
                                                height > shared.dib.height ? height : shared.dib.height);
            if (grown.bits) shared.dib = std::move(grown);
        }
        if (shared.dib.width >= width && shared.dib.height >= height) {
            // The pixels of the last use are still in it, so the caller has to paint the whole
            // rectangle.
            bitmap = shared.dib.bitmap.get();
            shared.inUse = usesShared_ = true;
        }
    }
    if (!bitmap) {
        own_ = CreateDibSection(width, height);
        bitmap = own_.bitmap.get();
    }
    if (!bitmap) return;
    memory_ = CreateCompatibleDC(target);
    if (!memory_) {
        // The destructor returns early without a memory context, so the shared bitmap must be
        // given back here.
        if (usesShared_) shared.inUse = usesShared_ = false;
        return;
    }
    previousBitmap_ = SelectObject(memory_, bitmap);
    // The caller draws in the target's coordinates; the rectangle's corner is the bitmap's (0, 0).
    SetViewportOrgEx(memory_, -rect.left, -rect.top, nullptr);
}

PaintBuffer::~PaintBuffer() {
    if (!memory_) return;
    // With the origin back at zero, (0, 0) in the copy below is the bitmap's corner again.
    SetViewportOrgEx(memory_, 0, 0, nullptr);
    BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, memory_, 0, 0,
           SRCCOPY);
    SelectObject(memory_, previousBitmap_);
    DeleteDC(memory_);
    if (usesShared_) Shared().inUse = false;
}

}  // namespace lc
