// The shared look: set-up, image strips and greying, the button skin, frames.
#include <gtest/gtest.h>

#include "resources/resource.h"
#include "tests/win/support/win_test.h"
#include "uikit/kit.h"
#include "uikit/look.h"

namespace lc {
namespace {

constexpr COLORREF kBack = RGB(1, 2, 3);  // a canvas colour no picture uses

TEST(SharedLook, SetUpMakesTheStripsFontsAndSkin) {
    ASSERT_TRUE(SetUpSharedLook());
    // A second call must succeed too, since tests call the set-up without knowing whether another
    // has done so before them.
    EXPECT_TRUE(SetUpSharedLook());  // once; a second call keeps what is there
    EXPECT_EQ(SmallImages().Count(), 6);
    EXPECT_EQ(ButtonImages().Count(), 25);
    for (CXImageList* strip : {&SmallImages(), &ButtonImages()}) {
        EXPECT_EQ(strip->imageWidth(), 16);
        EXPECT_EQ(strip->imageHeight(), 16);
        EXPECT_EQ(strip->transparent(), CColor::kTransparent);
    }
    ASSERT_EQ(Kit().fonts().Count(), 3);
    const int weights[] = {300, 700, 300};
    // Reads each font back from the system object, so the checks see what was really created and
    // not what was asked for.
    for (int i = 0; i < 3; ++i) {
        LOGFONTW lf{};
        ASSERT_TRUE(GetObjectW(Kit().fonts().Get(i).get(), sizeof(lf), &lf));
        EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
        EXPECT_EQ(lf.lfWeight, weights[i]);
        EXPECT_LT(lf.lfHeight, 0);  // a character height, from the screen's resolution
        EXPECT_GT(Kit().fonts().Height(i), 8);
    }
    // An index just past the last font gives null.
    EXPECT_EQ(Kit().fonts().Get(3), nullptr);
    EXPECT_EQ(NormalFont(), Kit().fonts().Get(kFontNormal));
    EXPECT_EQ(ButtonSkin().height(), 23);
    EXPECT_EQ(ButtonSkin().StateCount(), 4);
    EXPECT_EQ(DefaultButtonSkin(), &ButtonSkin());
}

// Each brush is read back through GetObject, which tells its solid colour without painting
// anything.
TEST(SharedLook, ColourTableBrushesAreItsBackgrounds) {
    LOGBRUSH brush{};
    ASSERT_TRUE(GetObjectW(Kit().colors().dialogBrush(), sizeof(brush), &brush));
    EXPECT_EQ(brush.lbColor, RGB(0xcf, 0xd9, 0xe2));
    ASSERT_TRUE(GetObjectW(Kit().colors().editBrush(), sizeof(brush), &brush));
    EXPECT_EQ(brush.lbColor, RGB(0xf5, 0xf5, 0xff));
    ASSERT_TRUE(GetObjectW(Kit().colors().menuBrush(), sizeof(brush), &brush));
    EXPECT_EQ(brush.lbColor, RGB(0xe2, 0xec, 0xfd));
}

// A 16 x 16 strip of one image: magenta (the key, top-left) with a white, a black and a dark
// blue-grey pixel in the first row.
Bitmap TestStrip() {
    // The 256 entries are the 16 rows of 16 pixels, top row first, so entries 1 to 3 are the
    // pixels at x = 1 to 3 of row 0. Entry 0 stays magenta, as the list takes its key colour from
    // there.
    DibSection dib = CreateDibSection(16, 16);
    for (int i = 0; i < 256; ++i) dib.bits[i] = PixelOf(RGB(255, 0, 255));
    dib.bits[1] = PixelOf(RGB(255, 255, 255));
    dib.bits[2] = PixelOf(RGB(0, 0, 0));
    dib.bits[3] = PixelOf(RGB(10, 20, 30));
    // A member is not moved out by a plain return, so the move is spelled out. The caller then
    // owns the bitmap, and the pixels live as long as it does.
    return std::move(dib.bitmap);
}

TEST(ImageList, GreyingMapsWhiteTo253BlackTo100AndKeepsTransparentPixels) {
    Bitmap strip = TestStrip();
    CXImageList images;
    ASSERT_TRUE(images.Create(strip.borrow(), 16));
    EXPECT_EQ(images.transparent(), RGB(255, 0, 255));
    test::Canvas canvas(24, 24, kBack);
    ASSERT_TRUE(images.DrawGreyed(0, canvas.dc(), 4, 4));
    // The image is drawn at (4, 4), so its pixel (1, 0) lands on (5, 4). The grey is the sum of
    // the three channels divided by 5, plus 100: white gives 765 / 5 + 100 = 253 and black gives
    // 100.
    EXPECT_EQ(canvas.At(5, 4), RGB(253, 253, 253));
    EXPECT_EQ(canvas.At(6, 4), RGB(100, 100, 100));
    EXPECT_EQ(canvas.At(7, 4), RGB(112, 112, 112));  // (10 + 20 + 30) / 5 + 100
    EXPECT_EQ(canvas.At(4, 4), kBack);
    EXPECT_EQ(canvas.At(12, 12), kBack);
    // Exactly the three coloured pixels may change, which leaves 576 - 3 = 573 in the canvas
    // colour.
    EXPECT_EQ(canvas.Count(RECT{0, 0, 24, 24}, kBack), 24 * 24 - 3);
    // Drawn normally the same image keeps its colours.
    test::Canvas plain(24, 24, kBack);
    ASSERT_TRUE(images.Draw(0, plain.dc(), 0, 0));
    EXPECT_EQ(plain.At(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(plain.At(3, 0), RGB(10, 20, 30));
    EXPECT_EQ(plain.At(0, 0), kBack);
    // The strip holds one image, so index 1 is just past the end and -1 just before the start;
    // both calls must report failure.
    EXPECT_FALSE(images.Draw(1, plain.dc(), 0, 0));
    EXPECT_FALSE(images.DrawGreyed(-1, plain.dc(), 0, 0));
}

TEST(ImageList, EveryGreyedPictureOfTheStripsIsGrey) {
    ASSERT_TRUE(SetUpSharedLook());
    for (CXImageList* strip : {&SmallImages(), &ButtonImages()}) {
        for (int i = 0; i < strip->Count(); ++i) {
            test::Canvas canvas(16, 16, kBack);
            ASSERT_TRUE(strip->DrawGreyed(i, canvas.dc(), 0, 0));
            int drawn = 0;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const COLORREF c = canvas.At(x, y);
                    // Pixels still in the canvas colour were transparent. No greyed pixel can be
                    // mistaken for one, as a grey has equal channels of at least 100.
                    if (c == kBack) continue;
                    ++drawn;
                    ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c))
                        << "image " << i;
                    ASSERT_GE(GetRValue(c), 100);
                    ASSERT_LE(GetRValue(c), 253);
                }
            }
            EXPECT_GT(drawn, 0) << "image " << i << " shows nothing";
        }
    }
}

TEST(ImageList, DrawingGivesThePixelsOfThePlatformsList) {
    ASSERT_TRUE(SetUpSharedLook());
    // Each picture over a background of every shade, drawn at an odd place inside a larger canvas,
    // against the platform's list drawing the same.
    const auto paintBackground = [](test::Canvas& canvas) {
        // The red, green and blue of the background vary differently over the canvas, so a picture
        // that is shifted or wrongly masked shows up. The blue term can exceed 255, as in (23 ^ 8)
        // * 11 = 341, and RGB keeps its low byte, 85.
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) SetPixel(canvas.dc(), x, y, RGB(x * 9, y * 7, (x ^ y) * 11));
    };
    for (CXImageList* strip : {&SmallImages(), &ButtonImages()}) {
        for (int i = 0; i < strip->Count(); ++i) {
            test::Canvas ours(24, 24, kBack), theirs(24, 24, kBack);
            paintBackground(ours);
            paintBackground(theirs);
            ASSERT_TRUE(strip->Draw(i, ours.dc(), 3, 5));
            ASSERT_TRUE(ImageList_Draw(strip->handle(), i, theirs.dc(), 3, 5, ILD_TRANSPARENT));
            // GDI may hold drawing calls back in a batch; the flush completes them before the
            // pixels are compared.
            GdiFlush();
            int differing = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) differing += ours.At(x, y) != theirs.At(x, y);
            // The whole canvas is compared, so a pixel drawn outside the picture counts as a
            // difference too.
            EXPECT_EQ(differing, 0) << "image " << i;
        }
    }
}

TEST(ImageList, IdentifiersOrDirectIndexes) {
    Bitmap strip = TestStrip();
    CXImageList images;
    ASSERT_TRUE(images.Create(strip.borrow(), 16));
    // To begin with a number is itself the index, checked against the count: 0 is found and 1
    // gives -1 in a strip of one image.
    EXPECT_EQ(images.IndexOf(0), 0);
    EXPECT_EQ(images.IndexOf(1), -1);
    images.SetIds({40});
    // From here numbers are looked up among the identifiers, so 40 finds image 0, while 0 is no
    // longer an index and gives -1.
    images.SetDirectIndex(false);
    EXPECT_EQ(images.IndexOf(40), 0);
    EXPECT_EQ(images.IndexOf(0), -1);
}

// The skin's own pixels, read from the resource.
struct SkinPixels {
    DibSection dib;
    // Copies the skin into a section of 92 by 23, four states of 23 columns side by side, whose
    // pixels can be read directly. The flush must come before the first read of those bits. The
    // device contexts are declared after the loaded bitmap and so are destroyed before it, which
    // means it is no longer selected anywhere when it is freed.
    SkinPixels() {
        Bitmap bitmap(
            static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_BUTTON_SKIN),
                                            IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        dib = CreateDibSection(92, 23);
        MemoryDC from, to;
        from.SelectBitmap(bitmap.borrow());
        to.SelectBitmap(dib.bitmap.borrow());
        BitBlt(to.dc(), 0, 0, 92, 23, from.dc(), 0, 0, SRCCOPY);
        GdiFlush();
    }
    // The mask drops the top byte, which is not part of the colour.
    COLORREF At(int x, int y) const { return ColorOfPixel(dib.bits[y * 92 + x] & 0xFFFFFF); }
};

TEST(BmpDraw, A23PixelButtonShowsTheStatePictureUnchanged) {
    ASSERT_TRUE(SetUpSharedLook());
    const SkinPixels skin;
    for (int state = 0; state < 4; ++state) {
        test::Canvas canvas(30, 23, kBack);
        ASSERT_TRUE(ButtonSkin().Draw(state, 23, canvas.dc(), 0));
        int keyed = 0;
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 23; ++x) {
                // The picture of a state starts at column 23 * state, so state 3 covers columns 69
                // to 91.
                const COLORREF source = skin.At(23 * state + x, y);
                keyed += source == CColor::kTransparent;
                ASSERT_EQ(canvas.At(x, y), source == CColor::kTransparent ? kBack : source)
                    << "state " << state << " at " << x << "," << y;
            }
        }
        EXPECT_GT(keyed, 0) << "the rounded corners are keyed out";
        // The canvas is 30 wide and the button 23, so the 7 columns to its right must stay
        // untouched.
        EXPECT_EQ(canvas.Count(RECT{23, 0, 30, 23}, kBack), 7 * 23) << "nothing beyond the width";
    }
}

// The 23 source columns divide into 11 for the left cap, 1 for the middle and 11 for the right
// cap. At width 60 the caps fill columns 0 to 10 and 49 to 59, and the 38 columns between them all
// repeat source column 11.
TEST(BmpDraw, WiderButtonsStretchTheMiddleBetweenTheCaps) {
    ASSERT_TRUE(SetUpSharedLook());
    const SkinPixels skin;
    const int width = 60, top = 4;
    test::Canvas canvas(width, 31, kBack);
    ASSERT_TRUE(ButtonSkin().Draw(kSkinHot, width, canvas.dc(), top));
    const int s = 23 * kSkinHot;
    for (int y = 0; y < 23; ++y) {
        // Key-coloured source pixels are not drawn, so the canvas must show through there.
        auto expect = [&](int sx) {
            const COLORREF c = skin.At(sx, y);
            return c == CColor::kTransparent ? kBack : c;
        };
        for (int x = 0; x < 11; ++x) {
            ASSERT_EQ(canvas.At(x, y + top), expect(s + x));
            ASSERT_EQ(canvas.At(width - 11 + x, y + top), expect(s + 12 + x));
        }
        for (int x = 11; x < width - 11; ++x) ASSERT_EQ(canvas.At(x, y + top), expect(s + 11));
    }
    EXPECT_EQ(canvas.Count(RECT{0, 0, width, top}, kBack), width * top);
    // The states are 0 to 3; state 4 must be refused.
    EXPECT_FALSE(ButtonSkin().Draw(4, 23, canvas.dc(), 0));
}

TEST(Frames, FrameRectangleRaisedFrameAndFocusFrame) {
    test::Canvas canvas(40, 40, kBack);
    // Right and bottom are exclusive: the frame covers x from 2 to 9 and y from 2 to 7. The points
    // at 10 and 8 and the one inside must stay as they were.
    DrawFrameRect(canvas.dc(), RECT{2, 2, 10, 8}, RGB(9, 9, 9));
    for (POINT p : {POINT{2, 2}, POINT{9, 2}, POINT{2, 7}, POINT{9, 7}, POINT{5, 2}, POINT{9, 5}}) {
        EXPECT_EQ(canvas.At(p.x, p.y), RGB(9, 9, 9)) << p.x << "," << p.y;
    }
    EXPECT_EQ(canvas.At(10, 2), kBack);
    EXPECT_EQ(canvas.At(2, 8), kBack);
    EXPECT_EQ(canvas.At(5, 5), kBack);

    const COLORREF c = RGB(100, 120, 140);
    // The frame's shades derive from the one colour given. The outer line is the colour itself at
    // the top left and 32 darker at the bottom right, as 100 - 32 = 68. The inner line is 64
    // lighter at the top left, 164, and 32 lighter at the bottom right, 132.
    DrawRaisedFrame(canvas.dc(), RECT{20, 20, 30, 30}, c, RGB(50, 50, 50));
    EXPECT_EQ(canvas.At(20, 20), c);
    EXPECT_EQ(canvas.At(29, 29), RGB(68, 88, 108));
    EXPECT_EQ(canvas.At(21, 21), RGB(164, 184, 204));
    EXPECT_EQ(canvas.At(28, 28), RGB(132, 152, 172));
    EXPECT_EQ(canvas.At(25, 25), RGB(50, 50, 50));

    // The inner line follows the keyboard focus.
    auto make = [] {
        return CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    };
    const HWND focused = make(), other = make();
    SetFocus(focused);
    // Without the focus really on this window the two passes below would not differ, so the test
    // stops here.
    ASSERT_EQ(GetFocus(), focused);
    for (HWND window : {focused, other}) {
        test::Canvas focus(20, 20, kBack);
        RECT r{0, 0, 20, 20};
        // Besides drawing two lines, the call shrinks the rectangle by 2 on each side, from 0..20
        // to 2..18. What remains is the inside, which it leaves unpainted.
        DrawFocusFrame(focus.dc(), r, window);
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.bottom, 18);
        EXPECT_EQ(focus.At(0, 0), CColor::kFrame);
        EXPECT_EQ(focus.At(1, 10), window == focused ? CColor::kFrame : CColor::kEditBackground);
        EXPECT_EQ(focus.At(2, 10), kBack);
    }
    DestroyWindow(focused);
    DestroyWindow(other);
}

}  // namespace
}  // namespace lc
