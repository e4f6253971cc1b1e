#include "uikit/look.h"

#include "uikit/kit.h"

namespace lc {

CColor::CColor()
    : dialogBrush_(SolidBrush(kDialogBackground)),
      editBrush_(SolidBrush(kEditBackground)),
      menuBrush_(SolidBrush(kMenuBackground)) {}

int FontTable::Add(const wchar_t* face, int points, int weight) {
    ClientDC screen(nullptr);
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(points, GetDeviceCaps(screen.dc(), LOGPIXELSY), 72);
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    Entry entry;
    entry.font.Reset(CreateFontIndirectW(&lf));
    if (!entry.font) return -1;
    {
        Select font(screen.dc(), entry.font.borrow());
        SIZE size{};
        GetTextExtentPoint32W(screen.dc(), L"Mg", 2, &size);
        entry.height = size.cy;
    }
    fonts_.push_back(std::move(entry));
    return int(fonts_.size()) - 1;
}

FontRef FontTable::Get(int index) const {
    return index >= 0 && index < int(fonts_.size()) ? fonts_[size_t(index)].font.borrow() : FontRef();
}

int FontTable::Height(int index) const {
    return index >= 0 && index < int(fonts_.size()) ? fonts_[size_t(index)].height : 0;
}

FontRef NormalFont() {
    const FontRef font = Kit().fonts().Get(kFontNormal);
    return font ? font : StockFont(DEFAULT_GUI_FONT);
}

CXImageList& SmallImages() {
    return Kit().smallImages();
}

CXImageList& ButtonImages() {
    return Kit().buttonImages();
}

CXBmpDraw& ButtonSkin() {
    return Kit().buttonSkin();
}

const CXBmpDraw* DefaultButtonSkin() {
    return Kit().defaultButtonSkin();
}

bool SetUpSharedLook() {
    return Kit().SetUpLook();
}

void DrawFrameRect(HDC dc, const RECT& r, COLORREF colour) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, colour);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, colour);
}

void Draw3dRect(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // The light edges stop one pixel short, so the top-right and bottom-left corners take the
    // bottomRight colour. In a 10 by 10 square the top line covers x from 0 to 8.
    FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

// The fill covers the whole rectangle and so must come first; two rings follow, the inner one in a
// shade derived from the outer.
void DrawRaisedFrame(HDC dc, const RECT& rect, COLORREF colour, COLORREF fill) {
    FillSolid(dc, rect, fill);
    Draw3dRect(dc, rect, colour, ColorAdjust(colour, -32));
    RECT inner = rect;
    InflateRect(&inner, -1, -1);
    const COLORREF light = ColorAdjust(colour, 64);
    Draw3dRect(dc, inner, light, ColorAdjust(light, -32));
}

// Draws two rings and leaves `rect` as the area inside them: (0, 0, 200, 150) becomes (2, 2, 198,
// 148). A null window counts as not focused.
void DrawFocusFrame(HDC dc, RECT& rect, HWND window) {
    DrawFrameRect(dc, rect, CColor::kFrame);
    InflateRect(&rect, -1, -1);
    DrawFrameRect(dc, rect, window && GetFocus() == window ? CColor::kFrame : CColor::kEditBackground);
    InflateRect(&rect, -1, -1);
}

}  // namespace lc
