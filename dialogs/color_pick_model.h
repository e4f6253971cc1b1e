// The colour dialog's state and arithmetic without windows: the conversions between red, green,
// blue and hue, saturation, value, the positions of the field and the hue bar, the palette and
// its hit test, the reading of the three edits, and what the mouse does.
#pragma once

#include "model/archive.h"
#include "model/rect.h"
#include "util/text.h"

namespace lc {

struct Rgb3 {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb3&) const = default;
};

inline Rgb3 ChannelsOf(Colour c) {
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}
inline Colour ColourOf(const Rgb3& c) {
    return Colour(c.r & 0xFF) | (Colour(c.g & 0xFF) << 8) | (Colour(c.b & 0xFF) << 16);
}

// Hue in degrees, saturation and value from 0 to 1; channels cut (not rounded) to 0..255.
Rgb3 HsvToRgb(double hue, double saturation, double value);
void RgbToHsv(const Rgb3& c, double& hue, double& saturation, double& value);

// Positions 0 to 255 of the hue bar, the saturation (down the field) and the value (across it).
struct PickPositions {
    int hue = 0, saturation = 0, value = 0;
    bool operator==(const PickPositions&) const = default;
};
PickPositions PositionsOf(Colour colour);
Colour ColourAt(const PickPositions& positions);

// The field's pixel at x, y (0 to 255) for a hue position: value x / 255, saturation y / 255.
Colour FieldColour(int huePosition, int x, int y);
// The hue bar's row k (0 to 255 from its top): hue (k + 1) * 360 / 256, so red is at the bottom.
Colour HueBarColour(int row);

// Where the dialog paints, in client pixels.
namespace pick {
constexpr Rect kPaletteFrame{19, 13, 236, 122};
constexpr Rect kField{10, 135, 266, 391};
constexpr Rect kHueBar{276, 135, 292, 391};
constexpr Rect kHueHitArea{276, 135, 300, 391};
constexpr int kPaletteColumns = 12, kPaletteRows = 6, kPaletteCells = 72;
constexpr int kCellLeft = 20, kCellTop = 14, kCellStep = 18, kCellSize = 17;
}  // namespace pick

// The 72 preset colours, row by row.
extern const Colour kPickPalette[pick::kPaletteCells];
Rect PaletteCellRect(int cell);
// The cell under a point, -1 for none; the gaps between cells belong to the cell left or above.
int PaletteCellAt(Point p);

// A channel edit's text as atoi reads it, clamped to 0..255. `rewrite` is set (and `text` is
// what the edit must then show) when the value was below 0 or above 255.
struct ChannelText {
    int value = 0;
    bool rewrite = false;
    Text text;
};
ChannelText ReadChannelText(TextView text);

// The dialog's state between its messages.
class CXColorPickModel {
public:
    static constexpr int kDragNone = 0, kDragHue = 1, kDragField = 2;

    // The opener's colour: previous and current both.
    void Start(Colour colour);
    Colour previous() const { return previous_; }
    Colour current() const { return current_; }
    const PickPositions& positions() const { return positions_; }
    int dragMode() const { return dragMode_; }

    // What a mouse event asks of the window.
    struct Reaction {
        bool capture = false;   // take the mouse
        bool setEdits = false;  // put the current colour's channels into the edits
        bool repaint = false;
        bool closeOk = false;  // end the dialog with "Ok"
    };
    Reaction ButtonDown(Point p);
    Reaction Move(Point p);
    Reaction ButtonUp();  // the window releases the mouse
    Reaction DoubleClick(Point p);
    // The three edits changed: ignored while dragging; otherwise the current colour is taken from
    // the values and the positions from the colour. True when it was taken.
    bool EditsChanged(int red, int green, int blue);
    // "Cancel": the previous colour comes back.
    void Cancel() { current_ = previous_; }

private:
    void ApplyPoint(Point p);
    void TakeColour(Colour colour);

    Colour previous_ = 0;
    Colour current_ = 0;
    PickPositions positions_;
    int dragMode_ = kDragNone;
};

}  // namespace lc
