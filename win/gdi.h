// Owners for GDI objects and device contexts. Each is non-copyable and movable; a selection or a
// device state taken by one of these is given back when it goes out of scope.
#pragma once

#include <windows.h>

#include <utility>

namespace lc {

// A pen, brush, font, bitmap or region, deleted with its owner.
template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    ~GdiObject() { Reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Reset(Handle handle = nullptr) {
        if (handle_) DeleteObject(handle_);
        handle_ = handle;
    }
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_ = nullptr;
};

using Pen = GdiObject<HPEN>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;
using Region = GdiObject<HRGN>;

inline Pen SolidPen(COLORREF colour, int width = 1) {
    return Pen(CreatePen(PS_SOLID, width, colour));
}
inline Brush SolidBrush(COLORREF colour) {
    return Brush(CreateSolidBrush(colour));
}

// An icon, destroyed with its owner.
class Icon {
public:
    Icon() = default;
    explicit Icon(HICON icon) : icon_(icon) {}
    ~Icon() { Reset(); }
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
    HICON get() const { return icon_; }
    void Reset(HICON icon = nullptr) {
        if (icon_) DestroyIcon(icon_);
        icon_ = icon;
    }

private:
    HICON icon_ = nullptr;
};

// Selects an object into a device and puts the previous one back.
class Select {
public:
    Select(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    ~Select() {
        if (previous_) SelectObject(dc_, previous_);
    }
    Select(const Select&) = delete;
    Select& operator=(const Select&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Saves the whole device state (selections, colours, modes, origins, clipping) and restores it.
class DcState {
public:
    explicit DcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~DcState() {
        if (saved_) RestoreDC(dc_, saved_);
    }
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

private:
    HDC dc_;
    int saved_;
};

// BeginPaint and EndPaint.
class PaintDC {
public:
    explicit PaintDC(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &paint_)) {}
    ~PaintDC() { EndPaint(hwnd_, &paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC dc() const { return dc_; }
    const RECT& updateRect() const { return paint_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A device of a window's client area (GetDC; a null window: the screen) or of the whole window,
// frame included (GetWindowDC), released with ReleaseDC.
template <HDC(WINAPI* GetDevice)(HWND)>
class WindowDevice {
public:
    explicit WindowDevice(HWND hwnd) : hwnd_(hwnd), dc_(GetDevice(hwnd)) {}
    ~WindowDevice() {
        if (dc_) ReleaseDC(hwnd_, dc_);
    }
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};
using ClientDC = WindowDevice<GetDC>;
using WindowDC = WindowDevice<GetWindowDC>;

// A memory device compatible with `like` (null: the screen). A bitmap selected with SelectBitmap
// is deselected before the device is deleted; the bitmap itself belongs to the caller.
class MemoryDC {
public:
    explicit MemoryDC(HDC like = nullptr) : dc_(CreateCompatibleDC(like)) {}
    ~MemoryDC() {
        if (!dc_) return;
        if (previous_) SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC dc() const { return dc_; }
    void SelectBitmap(HBITMAP bitmap) {
        const HGDIOBJ old = SelectObject(dc_, bitmap);
        if (!previous_) previous_ = old;
    }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// A top-down 32-bit bitmap whose pixels can be read and written directly (0x00RRGGBB in memory
// order B, G, R, unused). Null bits when it could not be made.
struct DibSection {
    Bitmap bitmap;
    DWORD* bits = nullptr;
    int width = 0;
    int height = 0;
};
DibSection CreateDibSection(int width, int height);

// Fills a rectangle with a colour without a brush of one's own.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour);

// COLORREF (red lowest) and a 32-bit DIB pixel (blue lowest) into each other.
inline DWORD PixelOf(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
inline COLORREF ColorOfPixel(DWORD p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

}  // namespace lc
