#include "uikit/kit.h"

#include "resources/resource.h"

namespace lc {
namespace {

// Widths of the skin's twelve segments: four states of left cap, middle and right cap.
constexpr int kCap = 11;
constexpr int kMiddle = 1;

}  // namespace

FontRef CXKit::boldButtonFont() {
    const FontRef normal = StockFont(ANSI_VAR_FONT);
    if (!boldButtonFont_) {
        LOGFONTW lf{};
        GetObjectW(normal.get(), sizeof(lf), &lf);
        lf.lfWeight = 900;
        boldButtonFont_.Reset(CreateFontIndirectW(&lf));
    }
    return boldButtonFont_ ? boldButtonFont_.borrow() : normal;
}

bool CXKit::SetUpLook() {
    if (lookDone_) return lookOk_;
    lookDone_ = true;
    bool ok = smallImages_.Load(IDB_SMALL_STRIP);
    ok = buttonImages_.Load(IDB_BUTTON_STRIP) && ok;
    fonts_.Clear();
    ok = fonts_.Add(L"Tahoma", 8, 300) == kFontNormal && ok;
    ok = fonts_.Add(L"Tahoma", 8, 700) == kFontActiveCaption && ok;
    ok = fonts_.Add(L"Tahoma", 8, 300) == kFontInactiveCaption && ok;
    if (skin_.Load(IDB_BUTTON_SKIN, true, CColor::kTransparent)) {
        skin_.SetSegments(
            {kCap, kMiddle, kCap, kCap, kMiddle, kCap, kCap, kMiddle, kCap, kCap, kMiddle, kCap});
        skin_.AddState(0, 1, 2);    // normal
        skin_.AddState(3, 4, 5);    // disabled
        skin_.AddState(6, 7, 8);    // hot
        skin_.AddState(9, 10, 11);  // pressed
        skinLoaded_ = true;
    } else {
        ok = false;
    }
    lookOk_ = ok;
    return ok;
}

}  // namespace lc
