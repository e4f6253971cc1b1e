// What the kit's windows share while the program runs: the colours, the fonts, the two image
// strips and the button skin, the one tooltip, the one in-place editor and where hint texts go.
// The application makes one before its first window and releases it after its last; a test
// program, or a single test, makes its own the same way. A kit is the current one from its making
// until its release, when the one made before it is current again.
//
//   CXKit kit;                        // current from here
//   SetUpSharedLook();                // strips, fonts and skin of this kit
//   Kit().toolTip().Create(hwnd());
//   ...                               // its windows are gone and the one before is back at "}"
#pragma once

#include <functional>

#include "uikit/edit_float.h"
#include "uikit/look.h"
#include "uikit/tooltip.h"
#include "util/current.h"
#include "win/gdi.h"

namespace lc {

class CXKit : public Current<CXKit> {
public:
    const CColor& colors() const { return colors_; }
    FontTable& fonts() { return fonts_; }
    CXImageList& smallImages() { return smallImages_; }
    CXImageList& buttonImages() { return buttonImages_; }
    CXBmpDraw& buttonSkin() { return skin_; }
    // The skin every button starts with: the button skin once the look is set up, else null.
    const CXBmpDraw* defaultButtonSkin() const { return skinLoaded_ ? &skin_ : nullptr; }
    // A screen-compatible memory DC for measuring text in the kit's fonts.
    HDC measuringDC() const { return measuringDC_.dc(); }
    CXToolTipWnd& toolTip() { return toolTip_; }
    CXEditFloat& editor() { return editor_; }
    // The buttons' bold text: the system's variable-pitch font made heavy, on first use; the plain
    // font when it cannot be made.
    FontRef boldButtonFont();

    // Loads the two strips, makes the three fonts and loads the button skin, once; later calls do
    // nothing. False when one of the pieces could not be made (the rest is still set up).
    bool SetUpLook();

    // Where hint texts go (the main window's status bar); none: they are dropped.
    void SetStatusSink(std::function<void(const Text&)> sink) { statusSink_ = std::move(sink); }
    void ShowStatus(const Text& text) const {
        if (statusSink_) statusSink_(text);
    }

private:
    // Made in this order and released in the reverse one: the windows go before the fonts and
    // brushes they paint with.
    CColor colors_;
    FontTable fonts_;
    Font boldButtonFont_;
    MemoryDC measuringDC_;
    CXImageList smallImages_;
    CXImageList buttonImages_;
    CXBmpDraw skin_;
    bool lookDone_ = false;
    bool lookOk_ = false;
    bool skinLoaded_ = false;
    std::function<void(const Text&)> statusSink_;
    CXToolTipWnd toolTip_;
    CXEditFloat editor_;
};

// The current kit. There is one whenever a window of the kit exists.
inline CXKit& Kit() {
    return CXKit::Get();
}

}  // namespace lc
