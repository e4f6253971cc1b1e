// Owners for GDI objects and device contexts, and the borrowed handles of GDI objects. Every owner
// is non-copyable and movable, and lets go of what it holds once, wherever it was moved. The guards
// that give back a selection, a device state or a paint (Select, DcState, PaintDC) stay in the
// scope that took it: they are neither copied nor moved.
#pragma once

#include <windows.h>

#include <utility>

#include "win/unique_handle.h"

namespace lc {

// A pen, brush, font, bitmap or region, deleted with its owner.
template <typename Handle>
using GdiObject = UniqueHandle<NullEmptyKind<Handle, DeleteObject>>;

using Pen = GdiObject<HPEN>;
using Brush = GdiObject<HBRUSH>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;
using Region = GdiObject<HRGN>;
// An icon, destroyed with its owner.
using Icon = UniqueHandle<NullEmptyKind<HICON, DestroyIcon>>;

// Fonts and bitmaps that another owner keeps (the kit, a control, the system's stock objects).
using FontRef = Borrowed<HFONT>;
using BitmapRef = Borrowed<HBITMAP>;

inline Pen SolidPen(COLORREF colour, int width = 1) {
    return Pen(CreatePen(PS_SOLID, width, colour));
}
inline Brush SolidBrush(COLORREF colour) {
    return Brush(CreateSolidBrush(colour));
}
// One of the system's stock fonts (DEFAULT_GUI_FONT, ANSI_VAR_FONT ...), which nobody deletes.
inline FontRef StockFont(int which) {
    return FontRef(static_cast<HFONT>(GetStockObject(which)));
}
// The font a window draws its text with, and giving it one; the window only borrows it.
inline FontRef WindowFont(HWND hwnd) {
    return FontRef(reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
}
inline void SetWindowFont(HWND hwnd, FontRef font, bool redraw = false) {
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), redraw);
}

// Selects an object into a device and puts the previous one back.
class Select {
public:
    Select(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    template <typename Handle>
    Select(HDC dc, Borrowed<Handle> object) : Select(dc, HGDIOBJ(object.get())) {}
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
    ~WindowDevice() { Free(); }
    WindowDevice(const WindowDevice&) = delete;
    WindowDevice& operator=(const WindowDevice&) = delete;
    WindowDevice(WindowDevice&& other) noexcept
        : hwnd_(other.hwnd_), dc_(std::exchange(other.dc_, nullptr)) {}
    WindowDevice& operator=(WindowDevice&& other) noexcept {
        if (this != &other) {
            Free();
            hwnd_ = other.hwnd_;
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }
    HDC dc() const { return dc_; }

private:
    void Free() {
        if (dc_) ReleaseDC(hwnd_, std::exchange(dc_, nullptr));
    }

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
    ~MemoryDC() { Free(); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    MemoryDC(MemoryDC&& other) noexcept
        : dc_(std::exchange(other.dc_, nullptr)), previous_(std::exchange(other.previous_, nullptr)) {}
    MemoryDC& operator=(MemoryDC&& other) noexcept {
        if (this != &other) {
            Free();
            dc_ = std::exchange(other.dc_, nullptr);
            previous_ = std::exchange(other.previous_, nullptr);
        }
        return *this;
    }
    HDC dc() const { return dc_; }
    void SelectBitmap(BitmapRef bitmap) {
        const HGDIOBJ old = SelectObject(dc_, bitmap.get());
        if (!previous_) previous_ = old;
    }

private:
    void Free() {
        if (!dc_) return;
        if (previous_) SelectObject(dc_, std::exchange(previous_, nullptr));
        DeleteDC(std::exchange(dc_, nullptr));
    }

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
