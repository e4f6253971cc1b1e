// The colour swatch of the page and panel dialogs and the colour dialog it opens.
//
// CXColorPickCtl is a small child dialog: a framed 40 x 22 swatch of its colour and a "..." button.
// Attach puts it in the place of a placeholder control of the host dialog; the button runs
// CDlgColorPick with the swatch's colour, and "Ok" there gives the swatch the chosen colour.
//
// CDlgColorPick offers the 72 preset colours, a saturation and value field under a hue bar, and
// red, green and blue edits, beside the previous and the current colour. "Cancel" (or Escape)
// gives back the previous colour; a double click in the field or on a preset closes with "Ok".
#pragma once

#include "dialogs/color_pick_model.h"
#include "dialogs/edit_dialog.h"
#include "uikit/button.h"
#include "uikit/dialog_base.h"
#include "uikit/edit.h"
#include "win/gdi.h"

namespace lc {

// The colour a swatch starts with: red 223, green 231, blue 249.
constexpr Colour kDefaultSwatchColour = 0xF9E7DF;

class CDlgColorPick : public CXEditDialog {
public:
    CDlgColorPick();

    // Previous and current colour both, before the dialog runs.
    void SetColour(Colour colour) { model_.Start(colour); }
    Colour previous() const { return model_.previous(); }
    // The result: the chosen colour after "Ok", the previous one after "Cancel".
    Colour current() const { return model_.current(); }
    const CXColorPickModel& model() const { return model_; }

    // Paints the client area as it stands into a device (WM_PAINT copies the same to the screen).
    void Paint(HDC dc);
    // The client size the dialog gives itself, in pixels.
    static constexpr int kClientWidth = 404, kClientHeight = 401;

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void LayOut();
    void SetEdits();
    void ReadEdits();
    void React(const CXColorPickModel::Reaction& reaction);
    void BuildHueBar();
    void BuildField();
    RECT ChildRect(int id) const;

    CXColorPickModel model_;
    CXEdit red_, green_, blue_;
    DibSection field_;
    int fieldHue_ = -1;  // the hue the field image was made for
    DibSection hueBar_;
    bool settingEdits_ = false;
};

class CXColorPickCtl : public CXDialogBase {
public:
    CXColorPickCtl();

    // Takes the place of the host's control `placeholderId`: hides it and shows the swatch on its
    // rectangle. False when the host has no such control or the swatch cannot be made.
    bool Attach(HWND host, int placeholderId);
    Colour colour() const { return colour_; }
    void SetColour(Colour colour);

    void Paint(HDC dc);
    // Runs the colour dialog as the "..." button does; true after "Ok".
    bool PickColour();

protected:
    bool OnInitDialog() override;
    LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    Colour colour_ = kDefaultSwatchColour;
    CXButton button_;
};

}  // namespace lc
