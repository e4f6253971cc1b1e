// The shared look of every window: the colour table, the font table, the two image strips, the
// button skin and the frame helpers. The current kit (uikit/kit.h) holds one of each;
// SetUpSharedLook makes its pieces once, at the start of the main window (or of the setup window);
// the colour table exists with the kit.
#pragma once

#include <windows.h>

#include <vector>

#include "uikit/bmp_draw.h"
#include "uikit/image_list.h"
#include "uikit/look_model.h"
#include "win/gdi.h"
#include "win/paint_buffer.h"

namespace lc {

// The kit's colours, and solid brushes of the dialog, edit and menu backgrounds.
class CColor {
public:
    static constexpr COLORREF kTransparent = Rgb(0xff, 0x00, 0xff);  // key of the strips and the skin
    static constexpr COLORREF kDialogBackground = Rgb(0xcf, 0xd9, 0xe2);
    static constexpr COLORREF kText = Rgb(0x20, 0x20, 0x30);          // ordinary tabs
    static constexpr COLORREF kSelectedText = Rgb(0x00, 0x00, 0x00);  // current tabs
    static constexpr COLORREF kFrame = Rgb(0x7c, 0x9f, 0xc1);         // tabs, lists, edits
    static constexpr COLORREF kMenuTitleText = Rgb(0xeb, 0xeb, 0xff);
    static constexpr COLORREF kMenuTitle = Rgb(0x31, 0x6a, 0xc5);
    static constexpr COLORREF kMenuBackground = Rgb(0xe2, 0xec, 0xfd);
    static constexpr COLORREF kMenuHighlight = Rgb(0xc1, 0xd2, 0xed);
    static constexpr COLORREF kMenuHighlightFrame = Rgb(0x31, 0x6a, 0xc5);
    static constexpr COLORREF kMenuStripe = Rgb(0xb7, 0xc8, 0xe3);
    static constexpr COLORREF kMenuText = Rgb(0x00, 0x00, 0x00);
    static constexpr COLORREF kMenuGreyText = Rgb(0x60, 0x60, 0x80);
    static constexpr COLORREF kButtonFrame = Rgb(0x31, 0x6a, 0xc5);  // buttons without skin
    static constexpr COLORREF kButtonText = Rgb(0x00, 0x24, 0x80);
    static constexpr COLORREF kSkinnedButtonText = Rgb(0x14, 0x14, 0x1e);
    static constexpr COLORREF kDisabledButtonText = Rgb(0x60, 0x60, 0x80);
    static constexpr COLORREF kFocusMark = Rgb(0x00, 0x64, 0x10);
    static constexpr COLORREF kEditBackground = Rgb(0xf5, 0xf5, 0xff);
    static constexpr COLORREF kHeaderLight = Rgb(0xed, 0xf7, 0xff);
    static constexpr COLORREF kHeaderBackground = Rgb(0xbe, 0xc4, 0xce);
    static constexpr COLORREF kHeaderText = Rgb(0x00, 0x00, 0x00);
    static constexpr COLORREF kHeaderArrow = Rgb(0xc1, 0xd2, 0xed);
    static constexpr COLORREF kListRow = Rgb(0xff, 0xff, 0xf5);
    static constexpr COLORREF kLightPanel = Rgb(0xf0, 0xf0, 0xfa);
    static constexpr COLORREF kStatusGreen = Rgb(0x82, 0xa0, 0x82);

    CColor();
    HBRUSH dialogBrush() const { return dialogBrush_.get(); }
    HBRUSH editBrush() const { return editBrush_.get(); }
    HBRUSH menuBrush() const { return menuBrush_.get(); }

private:
    Brush dialogBrush_;
    Brush editBrush_;
    Brush menuBrush_;
};

// Fonts with the height of "Mg" measured in each.
class FontTable {
public:
    // Face, size in points (pixels from the screen's vertical resolution) and weight; the index of
    // the new entry, or -1 when the font cannot be made.
    int Add(const wchar_t* face, int points, int weight);
    FontRef Get(int index) const;  // null for an index that is not in the table
    int Height(int index) const;
    int Count() const { return int(fonts_.size()); }
    void Clear() { fonts_.clear(); }

private:
    struct Entry {
        Font font;
        int height = 0;
    };
    std::vector<Entry> fonts_;
};

// Entries of the shared font table.
constexpr int kFontNormal = 0;           // tabs, tree rows, status bar, tooltips
constexpr int kFontActiveCaption = 1;    // caption of the active panel (bold)
constexpr int kFontInactiveCaption = 2;  // caption of the other panels
// Font 0 of the current kit's table, or the system's GUI font before the shared look is set up.
FontRef NormalFont();

// Images of the small strip (bitmap 129).
enum SmallImage {
    kSmallPlus,
    kSmallMinus,
    kSmallChevronUp,
    kSmallChevronDown,
    kSmallChevronLeft,
    kSmallChevronRight
};
// Images of the button strip (bitmap 130).
enum ButtonImage {
    kImageTick,
    kImageCross,
    kImageFolder,
    kImageFileShortcut,
    kImageFolderShortcut,
    kImageText,
    kImageWebShortcut,
    kImageLocked,
    kImageUnlocked,
    kImageGridOn,
    kImageGridOff,
    kImageSettings,
    kImageFind,
    kImageFindShown,
    kImageDelete,
    kImageEdit,
    kImageRename,
    kImageHelp,
    kImageAbout,
    kImageAddPage,
    kImageWindow,
    kImageBackup,
    kImageRestore,
    kImageOpen,
    kImageOpenAll
};

// The button skin's four states.
constexpr int kSkinNormal = 0, kSkinDisabled = 1, kSkinHot = 2, kSkinPressed = 3;

// The current kit's look: loads the two strips, creates the three fonts and loads the button skin,
// once per kit; later calls do nothing. False when one of the pieces could not be made (the rest
// is still set up).
bool SetUpSharedLook();
// The current kit's strips and skin.
CXImageList& SmallImages();
CXImageList& ButtonImages();
CXBmpDraw& ButtonSkin();
// The skin every button starts with: the button skin once the shared look is set up, else null.
const CXBmpDraw* DefaultButtonSkin();

// A one-pixel outline along the rectangle's inner edge (right and bottom lines one pixel inside).
void DrawFrameRect(HDC dc, const RECT& rect, COLORREF colour);
// Top and left lines in one colour, bottom and right in the other, along the inner edge.
void Draw3dRect(HDC dc, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);
// Fills with `fill`, then two 3D frames: c and c darkened by 32; inside, c lightened by 64 and that
// darkened by 32.
void DrawRaisedFrame(HDC dc, const RECT& rect, COLORREF colour, COLORREF fill);
// A line in the frame colour and inside it a second one, in the frame colour while `window` has
// the keyboard focus and in the edit background otherwise. `rect` shrinks by both lines.
void DrawFocusFrame(HDC dc, RECT& rect, HWND window);

}  // namespace lc
