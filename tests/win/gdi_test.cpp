// The GDI owners and borrowed handles: every owner moves and lets go of its object exactly once,
// and owned and borrowed fonts and bitmaps cannot be passed for each other.
#include "win/gdi.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace lc {
namespace {

template <class Owner>
constexpr bool kMoveOnly =
    !std::is_copy_constructible_v<Owner> && !std::is_copy_assignable_v<Owner> &&
    std::is_nothrow_move_constructible_v<Owner> && std::is_nothrow_move_assignable_v<Owner>;
static_assert(kMoveOnly<Pen> && kMoveOnly<Brush> && kMoveOnly<Font> && kMoveOnly<Bitmap> &&
              kMoveOnly<Region> && kMoveOnly<Icon>);
static_assert(kMoveOnly<MemoryDC> && kMoveOnly<ClientDC> && kMoveOnly<WindowDC>);

// A borrowed handle costs what the raw handle costs.
static_assert(sizeof(FontRef) == sizeof(HFONT) && std::is_trivially_copyable_v<FontRef>);
// An owner lends only by borrow(); a borrowed handle never goes into an owner.
static_assert(!std::is_constructible_v<FontRef, const Font&> && !std::is_convertible_v<Font, FontRef>);
template <class Owner, class Handle>
constexpr bool kResetTakes = requires(Owner owner, Handle handle) {
    owner.Reset(handle);
};
static_assert(!std::is_constructible_v<Font, FontRef> && !kResetTakes<Font, FontRef> &&
              kResetTakes<Font, HFONT>);
static_assert(!std::is_constructible_v<Bitmap, BitmapRef> &&
              !std::is_constructible_v<BitmapRef, const Bitmap&>);
// A raw handle becomes a borrowed one only when the code says so, and the two kinds do not mix.
static_assert(std::is_constructible_v<FontRef, HFONT> && !std::is_convertible_v<HFONT, FontRef>);
static_assert(!std::is_convertible_v<FontRef, HFONT> && !std::is_constructible_v<BitmapRef, FontRef>);
template <class Picture>
constexpr bool kSelectable = requires(MemoryDC dc, Picture bitmap) {
    dc.SelectBitmap(bitmap);
};
static_assert(kSelectable<BitmapRef> && !kSelectable<const Bitmap&> && !kSelectable<HBITMAP>);

bool GdiAlive(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

bool IconAlive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

HICON MakeIcon() {
    const BYTE and_[4] = {0xFF, 0xFF, 0xFF, 0xFF}, xor_[4] = {};
    return CreateIcon(GetModuleHandleW(nullptr), 1, 1, 1, 1, and_, xor_);
}

// Moved into a second owner and on into a third over a handle it held: the third's old handle goes
// at the assignment, the first one only with its last owner.
template <class Owner, class Make, class Alive>
void ExpectLetGoOnce(Make make, Alive alive) {
    const auto first = make();
    ASSERT_TRUE(first);
    {
        Owner a(first);
        Owner b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), first);
        const auto replaced = make();
        Owner c(replaced);
        c = std::move(b);
        EXPECT_FALSE(alive(replaced));
        EXPECT_EQ(c.get(), first);
        Owner& self = c;
        c = std::move(self);
        EXPECT_TRUE(alive(first));
    }
    EXPECT_FALSE(alive(first));
}

TEST(GdiOwners, EachKindLetsGoOnceWhereverItWent) {
    ExpectLetGoOnce<Pen>([] { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }, GdiAlive);
    ExpectLetGoOnce<Brush>([] { return CreateSolidBrush(RGB(1, 2, 3)); }, GdiAlive);
    ExpectLetGoOnce<Font>(
        [] { return CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"); },
        GdiAlive);
    ExpectLetGoOnce<Bitmap>([] { return CreateBitmap(1, 1, 1, 32, nullptr); }, GdiAlive);
    ExpectLetGoOnce<Region>([] { return CreateRectRgn(0, 0, 2, 2); }, GdiAlive);
    ExpectLetGoOnce<Icon>(MakeIcon, IconAlive);
}

TEST(GdiOwners, MovedMemoryDeviceIsDeletedOnceWithItsBitmapDeselected) {
    DibSection dib = CreateDibSection(2, 2);
    ASSERT_TRUE(dib.bits);
    HDC dc = nullptr;
    {
        MemoryDC first;
        dc = first.dc();
        first.SelectBitmap(dib.bitmap.borrow());
        MemoryDC second(std::move(first));
        EXPECT_EQ(first.dc(), nullptr);
        MemoryDC third;
        const HDC replaced = third.dc();
        third = std::move(second);
        EXPECT_EQ(GetObjectType(replaced), 0u);
        EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), dib.bitmap.get());
    }
    EXPECT_EQ(GetObjectType(dc), 0u);
    // Deselected before the device went, so the bitmap can be deleted.
    EXPECT_NE(DeleteObject(dib.bitmap.Release()), FALSE);
}

TEST(BorrowedHandles, AWindowBorrowsTheFontItIsGiven) {
    Font font(CreateFontW(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font.borrow().get(), font.get());
    EXPECT_FALSE(FontRef());
    EXPECT_TRUE(StockFont(DEFAULT_GUI_FONT));
    const HWND label = CreateWindowExW(0, L"STATIC", L"text", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(label);
    SetWindowFont(label, font.borrow());
    EXPECT_EQ(WindowFont(label), font.borrow());
    {
        // Selected through a borrowed handle and given back at the end of the scope.
        ClientDC dc(label);
        const HGDIOBJ before = GetCurrentObject(dc.dc(), OBJ_FONT);
        {
            Select selected(dc.dc(), WindowFont(label));
            EXPECT_EQ(GetCurrentObject(dc.dc(), OBJ_FONT), font.get());
        }
        EXPECT_EQ(GetCurrentObject(dc.dc(), OBJ_FONT), before);
    }
    DestroyWindow(label);
    EXPECT_TRUE(GdiAlive(font.get()));
}

}  // namespace
}  // namespace lc
