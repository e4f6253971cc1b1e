// The base of every dialog of the program: the kit's background and the colours of its controls.
//
// Background: nothing with the no-erase flag; the dialog brush (#cfd9e2) on the default
// background; otherwise a fill in the dialog's own background colour.
// Controls: edits and list boxes keep the platform's colours. Labels on a background of the
// dialog's own get an opaque text background in that colour and the dialog's text colour. Labels
// on the default background, buttons and the dialog itself draw their text transparently; read-only
// and disabled edits draw theirs on the dialog background. All of these fill with the dialog's
// background brush.
#pragma once

#include "uikit/look.h"
#include "win/dialog.h"

namespace lc {

class CXDialogBase : public Dialog {
public:
    explicit CXDialogBase(int templateId) : Dialog(templateId) {}

    void SetNoErase(bool on) { noErase_ = on; }
    bool noErase() const { return noErase_; }
    void SetBackgroundColor(COLORREF colour);
    COLORREF backgroundColor() const { return backgroundColor_; }
    bool hasDefaultBackground() const { return backgroundColor_ == CColor::kDialogBackground; }
    // Text of the labels on a background of the dialog's own.
    void SetTextColor(COLORREF colour) { textColor_ = colour; }
    COLORREF textColor() const { return textColor_; }

    // 1: the dialog adds something, 2: it changes something (read by dialogs that do both).
    static constexpr int kModeAdd = 1;
    static constexpr int kModeModify = 2;
    void SetMode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    // The colours of a child control; `msg` is the WM_CTLCOLOR* message.
    HBRUSH ControlColor(UINT msg, HDC dc, HWND control);
    // The brush the background is filled with.
    HBRUSH BackgroundBrush() const;

private:
    bool noErase_ = false;
    COLORREF backgroundColor_ = CColor::kDialogBackground;
    COLORREF textColor_ = RGB(0, 0, 0);
    int mode_ = kModeAdd;
    Brush ownBrush_;  // of a background colour of the dialog's own
};

}  // namespace lc
