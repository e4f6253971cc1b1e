#include <gtest/gtest.h>

#include "dialogs/color_pick_model.h"

namespace lc {
namespace {

constexpr Colour Hex(uint32_t rrggbb) {
    return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

TEST(ColorPickModel, HsvAndRgbConvertBothWays) {
    struct Case {
        double h, s, v;
        Rgb3 rgb;
    };
    const Case cases[] = {
        {0, 1, 1, {255, 0, 0}},       {120, 1, 1, {0, 255, 0}},      {240, 1, 1, {0, 0, 255}},
        {60, 1, 1, {255, 255, 0}},    {300, 1, 1, {255, 0, 255}},    {360, 1, 1, {255, 0, 0}},
        {0, 0, 0.8, {204, 204, 204}}, {30, 0.5, 1, {255, 191, 127}},  // fractions are cut, not rounded
    };
    for (const Case& c : cases) EXPECT_EQ(HsvToRgb(c.h, c.s, c.v), c.rgb) << c.h << " " << c.s << " " << c.v;

    double h, s, v;
    RgbToHsv({0, 0, 255}, h, s, v);
    EXPECT_DOUBLE_EQ(h, 240);
    EXPECT_DOUBLE_EQ(s, 1);
    RgbToHsv({255, 0, 128}, h, s, v);  // red the maximum, green below blue: plus 6
    EXPECT_NEAR(h, 329.88, 0.01);
    RgbToHsv({0, 0, 0}, h, s, v);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(v, 0);
}

TEST(ColorPickModel, PositionsOfColours) {
    EXPECT_EQ(PositionsOf(Hex(0xCC0000)), (PickPositions{0, 255, 204}));
    EXPECT_EQ(PositionsOf(Hex(0x0000FF)), (PickPositions{170, 255, 255}));
    // A grey has hue 0, so the field shows the reds.
    EXPECT_EQ(PositionsOf(Hex(0x999999)), (PickPositions{0, 0, 153}));
    EXPECT_EQ(ColourAt({0, 255, 255}), Hex(0xFF0000));
    EXPECT_EQ(ColourAt({0, 0, 153}), Hex(0x999999));
    // Reds and greys survive the trip through the positions; other hues are quantised to 256 steps,
    // which is why the dialog keeps the colour it was given rather than the one its positions make.
    for (Colour c : {Hex(0xCC0000), Hex(0x990000), Hex(0x660000), Hex(0xFFFFFF), Hex(0x000000)})
        EXPECT_EQ(ColourAt(PositionsOf(c)), c) << std::hex << c;
    EXPECT_EQ(ColourAt(PositionsOf(Hex(0xFFFF00))), Hex(0xFFFC00));
}

TEST(ColorPickModel, FieldAndHueBarPixels) {
    EXPECT_EQ(FieldColour(0, 255, 255), Hex(0xFF0000));          // bottom right: full value and saturation
    EXPECT_EQ(FieldColour(0, 255, 0), Hex(0xFFFFFF));            // top right: white
    EXPECT_EQ(FieldColour(170, 0, 200), Hex(0x000000));          // left edge: black
    EXPECT_EQ(HueBarColour(255), Hex(0xFF0000));                 // the bar ends with red at its bottom
    EXPECT_EQ(ChannelsOf(HueBarColour(84)), (Rgb3{1, 255, 0}));  // hue 119.5
}

TEST(ColorPickModel, PaletteCellsAndTheirHitTest) {
    EXPECT_EQ(kPickPalette[0], Hex(0xF4CCCC));
    EXPECT_EQ(kPickPalette[3 * 12], Hex(0xCC0000));  // row 4, column 1
    EXPECT_EQ(kPickPalette[71], Hex(0x000000));
    EXPECT_EQ(PaletteCellRect(0), (Rect{20, 14, 37, 31}));
    EXPECT_EQ(PaletteCellRect(71), (Rect{218, 104, 235, 121}));
    struct Case {
        int x, y, cell;
    };
    const Case cases[] = {
        {19, 20, -1},  {25, 13, -1}, {20, 14, 0},  {37, 14, 0},  // the gap right of a cell is that cell's
        {38, 14, 1},   {20, 31, 0},  {20, 32, 12}, {234, 120, 71}, {236, 20, -1},  // past column 11
        {20, 122, -1},                                                             // past row 5
    };
    for (const Case& c : cases) EXPECT_EQ(PaletteCellAt({c.x, c.y}), c.cell) << c.x << "," << c.y;
}

TEST(ColorPickModel, ChannelEditsAreClampedAndRewritten) {
    struct Case {
        const char16_t* text;
        int value;
        bool rewrite;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"300", 255, true, u"255"}, {u"-5", 0, true, u"0"}, {u"12", 12, false, u""},
        {u"", 0, false, u""},        {u"7x", 7, false, u""},  // read as atoi reads it
        {u"255", 255, false, u""},
    };
    for (const Case& c : cases) {
        const ChannelText t = ReadChannelText(c.text);
        EXPECT_EQ(t.value, c.value);
        EXPECT_EQ(t.rewrite, c.rewrite);
        EXPECT_EQ(t.text, c.shown);
    }
}

TEST(ColorPickModel, PaletteClickTakesTheCellsColourAndMovesTheHueMarker) {
    CXColorPickModel m;
    m.Start(Hex(0x548DD4));
    const Rect cell = PaletteCellRect(36);
    const auto r = m.ButtonDown({cell.left + 3, cell.top + 3});
    EXPECT_FALSE(r.capture);
    EXPECT_TRUE(r.setEdits);
    EXPECT_EQ(m.current(), Hex(0xCC0000));
    EXPECT_EQ(m.previous(), Hex(0x548DD4));
    EXPECT_EQ(m.positions().hue, 0);
}

TEST(ColorPickModel, DraggingInTheFieldAndOnTheBar) {
    CXColorPickModel m;
    m.Start(Hex(0x0000FF));
    auto r = m.ButtonDown({pick::kField.left + 100, pick::kField.top + 50});
    EXPECT_TRUE(r.capture);
    EXPECT_EQ(m.dragMode(), CXColorPickModel::kDragField);
    EXPECT_EQ(m.positions(), (PickPositions{170, 50, 100}));
    // Outside the field the positions are clamped; edits are not read while dragging.
    m.Move({-40, 1000});
    EXPECT_EQ(m.positions(), (PickPositions{170, 255, 0}));
    EXPECT_EQ(m.current(), Hex(0x000000));
    EXPECT_FALSE(m.EditsChanged(0, 0, 0));
    m.ButtonUp();
    EXPECT_EQ(m.dragMode(), CXColorPickModel::kDragNone);

    r = m.ButtonDown({pick::kHueHitArea.right - 1, pick::kHueBar.top + 200});  // where the marker sits
    EXPECT_EQ(m.dragMode(), CXColorPickModel::kDragHue);
    EXPECT_EQ(m.positions().hue, 200);
    m.Move({0, pick::kHueBar.top - 9});
    EXPECT_EQ(m.positions().hue, 0);
    m.ButtonUp();
}

TEST(ColorPickModel, DoubleClicksCloseOnlyInTheFieldAndOnCells) {
    CXColorPickModel m;
    m.Start(Hex(0x00FF00));
    // Bottom-right corner of the field: the first click takes the colour, the double click closes.
    const Point corner{pick::kField.right - 1, pick::kField.bottom - 1};
    m.ButtonDown(corner);
    m.ButtonUp();
    EXPECT_TRUE(m.DoubleClick(corner).closeOk);
    EXPECT_EQ(m.current(), Hex(0x00FF00));  // fully saturated, full value, of the current hue

    const Point bar{pick::kHueBar.left + 2, pick::kHueBar.top + 10};
    m.ButtonDown(bar);
    m.ButtonUp();
    EXPECT_FALSE(m.DoubleClick(bar).closeOk);
    EXPECT_FALSE(m.DoubleClick({5, 5}).closeOk);

    const Rect cell = PaletteCellRect(11);
    const auto r = m.DoubleClick({cell.left, cell.top});
    EXPECT_TRUE(r.closeOk);
    EXPECT_EQ(m.current(), Hex(0xFFFFFF));
}

TEST(ColorPickModel, EditsSetTheColourAndCancelBringsThePreviousBack) {
    CXColorPickModel m;
    m.Start(Hex(0x336699));
    EXPECT_TRUE(m.EditsChanged(128, 128, 128));
    EXPECT_EQ(m.current(), Hex(0x808080));
    EXPECT_EQ(m.positions().hue, 0);
    m.Cancel();
    EXPECT_EQ(m.current(), Hex(0x336699));
}

}  // namespace
}  // namespace lc
