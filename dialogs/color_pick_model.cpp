/*
 * Converts between packed colours, their channels and hue, saturation and value, and turns mouse
 * and edit input into the picker's current colour. Input takes one of two routes: a drag sets the
 * positions first and ApplyPoint computes the colour from them, while a preset or typed channels
 * set the colour first and TakeColour derives the positions. CXColorPickModel touches no window;
 * its mouse handlers return a Reaction for the caller to carry out. Start must come first to set
 * both colours, and dragMode_ ties a ButtonDown to the moves that follow until ButtonUp.
 */
#include "dialogs/color_pick_model.h"

#include <algorithm>
#include <cmath>

namespace lc {

namespace {

// Values that are whole numbers on paper may come out a hair below them in floating point; the
// cut must not turn 204 into 203.
constexpr double kCutSlack = 1e-9;

int Cut(double x) {
    return int(std::floor(x + kCutSlack));
}

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

}  // namespace

// Splits the circle into six sectors of 60 degrees; in each, one channel stays at v, one at p, and
// the third runs between them by f. Hue 360 gives sector 6 with f 0, which the default case turns
// into the same red as hue 0.
Rgb3 HsvToRgb(double hue, double s, double v) {
    const double h = std::clamp(hue / 360.0, 0.0, 1.0) * 6.0;
    const int sector = int(std::floor(h));
    const double f = h - sector;
    const double p = v * (1 - s);
    const double q = v * (1 - f * s);
    const double t = v * (1 - (1 - f) * s);
    double r, g, b;
    switch (sector) {
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: r = v, g = t, b = p; break;  // sector 0, and 6 at the very end of the circle
    }
    return {Clamp255(Cut(r * 255)), Clamp255(Cut(g * 255)), Clamp255(Cut(b * 255))};
}

void RgbToHsv(const Rgb3& c, double& hue, double& saturation, double& value) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    value = max;
    saturation = max == 0 ? 0 : (max - min) / max;
    // Greys have no hue, and d would be a zero divisor below, so they leave with hue 0; value and
    // saturation are already set by now.
    if (max == min) {
        hue = 0;
        return;
    }
    const double d = max - min;
    // Adding 6 keeps the hues between magenta and red from going negative: (255, 0, 51) gives -0.2
    // + 6 = 5.8, so 348 degrees.
    if (r == max)
        hue = 60 * ((g - b) / d + (g < b ? 6 : 0));
    else if (g == max)
        hue = 60 * ((b - r) / d + 2);
    else
        hue = 60 * ((r - g) / d + 4);
}

PickPositions PositionsOf(Colour colour) {
    double h, s, v;
    RgbToHsv(ChannelsOf(colour), h, s, v);
    return {Clamp255(Cut(h * 255 / 360)), Clamp255(Cut(s * 255)), Clamp255(Cut(v * 255))};
}

Colour ColourAt(const PickPositions& pos) {
    return ColourOf(HsvToRgb(pos.hue * 360.0 / 255, pos.saturation / 255.0, pos.value / 255.0));
}

Colour FieldColour(int huePosition, int x, int y) {
    return ColourOf(HsvToRgb(huePosition * 360.0 / 255, y / 255.0, x / 255.0));
}

Colour HueBarColour(int row) {
    return ColourOf(HsvToRgb((row + 1) * 360.0 / 256, 1, 1));
}

namespace {
// P(0x0066FF) gives 0xFF6600: red and blue trade places and green stays.
constexpr Colour P(uint32_t rrggbb) {  // written as #RRGGBB, kept with red lowest
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}
}  // namespace

// The order must match PaletteCellRect and PaletteCellAt, which number cells as row * 12 + column:
// white is cell 11 and black is cell 71.
const Colour kPickPalette[pick::kPaletteCells] = {
    P(0xF4CCCC), P(0xF2DCDB), P(0xFDEADA), P(0xFFF2CC), P(0xF8F8DC), P(0xEBF1DD), P(0xD9EAD3), P(0xD0E0E3),
    P(0xD0DAE8), P(0xE3EFFD), P(0xE5E0EC), P(0xFFFFFF), P(0xEA9999), P(0xE5B9B7), P(0xFBD5B5), P(0xFFE599),
    P(0xF7F7C5), P(0xD7E3BC), P(0xB6D7A8), P(0xA2C4C9), P(0x8DB3E2), P(0xC5D9F7), P(0xCCC1D9), P(0xEEEEEE),
    P(0xE06666), P(0xD99694), P(0xFAC08F), P(0xFFD966), P(0xF7F794), P(0xC3D69B), P(0x93C47D), P(0x76A5AF),
    P(0x548DD4), P(0x94BBF7), P(0xB2A2C7), P(0xCCCCCC), P(0xCC0000), P(0xC0504D), P(0xF79646), P(0xF1C232),
    P(0xE5E544), P(0x9BBB59), P(0x6AA84F), P(0x45818E), P(0x1F497D), P(0x4485E5), P(0x8064A2), P(0x999999),
    P(0x990000), P(0x953734), P(0xE36C09), P(0xBF9000), P(0xFFFF00), P(0x76923C), P(0x38761D), P(0x134F5C),
    P(0x17365D), P(0x0066FF), P(0x5F497A), P(0x666666), P(0x660000), P(0x632423), P(0x974806), P(0x7F6000),
    P(0xCCCC14), P(0x4F6128), P(0x274E13), P(0x0C343D), P(0x0F243E), P(0x145DCC), P(0x3F3151), P(0x000000),
};

Rect PaletteCellRect(int cell) {
    const int column = cell % pick::kPaletteColumns, row = cell / pick::kPaletteColumns;
    const int left = pick::kCellLeft + pick::kCellStep * column, top = pick::kCellTop + pick::kCellStep * row;
    return {left, top, left + pick::kCellSize, top + pick::kCellSize};
}

int PaletteCellAt(Point p) {
    // Integer division cuts towards zero, so without this test a point up to 17 pixels left of or
    // above the grid would fall into the first column or row.
    if (p.x < pick::kCellLeft || p.y < pick::kCellTop) return -1;
    const int column = (p.x - pick::kCellLeft) / pick::kCellStep;
    const int row = (p.y - pick::kCellTop) / pick::kCellStep;
    if (column >= pick::kPaletteColumns || row >= pick::kPaletteRows) return -1;
    return row * pick::kPaletteColumns + column;
}

ChannelText ReadChannelText(TextView text) {
    const int read = ToInt(text);
    ChannelText result;
    result.value = Clamp255(read);
    if (read != result.value) {
        result.rewrite = true;
        result.text = FromInt(result.value);
    }
    return result;
}

void CXColorPickModel::Start(Colour colour) {
    previous_ = current_ = colour;
    positions_ = PositionsOf(colour);
    dragMode_ = kDragNone;
}

// Keeps the given colour exact rather than recomputing it, because the positions are coarser:
// (255, 100, 0) has a hue of about 23.5 degrees, cut to position 16, from which ColourAt would
// make (255, 96, 0).
void CXColorPickModel::TakeColour(Colour colour) {
    current_ = colour;
    positions_ = PositionsOf(colour);
}

// Clamping lets a drag go on outside its area: y 100 lies 35 above the hue bar and counts as
// position 0. The positions are not derived back from the colour here, so dragging through grey or
// black keeps the hue.
void CXColorPickModel::ApplyPoint(Point p) {
    if (dragMode_ == kDragHue) {
        positions_.hue = Clamp255(p.y - pick::kHueBar.top);
    } else if (dragMode_ == kDragField) {
        positions_.value = Clamp255(p.x - pick::kField.left);
        positions_.saturation = Clamp255(p.y - pick::kField.top);
    }
    current_ = ColourAt(positions_);
}

CXColorPickModel::Reaction CXColorPickModel::ButtonDown(Point p) {
    Reaction r;
    // A further press during a drag changes nothing, so the area where the drag began stays in
    // charge until ButtonUp.
    if (dragMode_ != kDragNone) return r;
    r.repaint = true;
    if (RectContains(pick::kHueHitArea, p))
        dragMode_ = kDragHue;
    else if (RectContains(pick::kField, p))
        dragMode_ = kDragField;
    if (dragMode_ != kDragNone) {
        ApplyPoint(p);
        r.capture = r.setEdits = true;
        return r;
    }
    const int cell = PaletteCellAt(p);
    if (cell >= 0) {
        TakeColour(kPickPalette[cell]);
        r.setEdits = true;
    }
    return r;
}

CXColorPickModel::Reaction CXColorPickModel::Move(Point p) {
    Reaction r;
    if (dragMode_ == kDragNone) return r;
    ApplyPoint(p);
    r.setEdits = r.repaint = true;
    return r;
}

CXColorPickModel::Reaction CXColorPickModel::ButtonUp() {
    dragMode_ = kDragNone;
    return {};
}

CXColorPickModel::Reaction CXColorPickModel::DoubleClick(Point p) {
    Reaction r;
    if (RectContains(pick::kField, p)) {
        r.closeOk = true;  // the first click of the pair has taken the point's colour
        return r;
    }
    if (RectContains(pick::kHueHitArea, p)) return r;
    const int cell = PaletteCellAt(p);
    if (cell >= 0) {
        TakeColour(kPickPalette[cell]);
        r.setEdits = r.repaint = r.closeOk = true;
    }
    return r;
}

bool CXColorPickModel::EditsChanged(int red, int green, int blue) {
    // Refilling the edits during a drag can change their text; taking the cut channels back then
    // would move the positions under the mouse.
    if (dragMode_ != kDragNone) return false;
    TakeColour(ColourOf({Clamp255(red), Clamp255(green), Clamp255(blue)}));
    return true;
}

}  // namespace lc
