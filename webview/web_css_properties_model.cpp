/*
 * Turns CSS declarations into fields of a WebStyle. ApplyDeclaration finds the property's row in
 * kProperties and calls its apply function; most rows pair a reader, which turns text into a
 * field's type, with Set, SetSide or SetSides, which choose the field, and the rest have a
 * function of their own. Relative lengths and default border colours are worked out at once from
 * the style's current fontSize and color, so the order of declarations matters: the font size and
 * colour have to be in place before the values that depend on them.
 */
#include "webview/web_css_properties_model.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "webview/web_style_sheet_model.h"

namespace lc {

// Reads an optional sign, digits with at most one point, then a unit, and writes `out` once the
// unit is known. "-1.5em" with an em of 16 gives -24 px.
bool ParseLength(TextView s, int em, WebLength& out) {
    s = Trim(s);
    if (EqualsNoCaseAZ(s, u"auto")) {
        out = WebLength{0, WebLength::kAuto};
        return true;
    }
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    float value = 0, scale = 0;
    bool digits = false;
    // `scale` is 0 until the point is met, then the weight of the next digit: "1.25" adds 2 * 0.1
    // and 5 * 0.01 to 1. A second point ends the number and lands in the unit, so "1.2.3" is
    // refused.
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            if (scale == 0) value = value * 10 + float(c - u'0');
            else {
                value += float(c - u'0') * scale;
                scale /= 10;
            }
        } else if (c == u'.' && scale == 0) {
            scale = 0.1f;
        } else {
            break;
        }
    }
    // A sign or a unit alone is no length; ".5" is, as one digit on either side of the point is
    // enough.
    if (!digits) return false;
    if (negative) value = -value;
    // Held within the bounds before any unit scales it ("2e9px", a run of a thousand digits) and
    // after; fractions stay, as "line-height: 1.5" and "0.5em" need them.
    const float limit = float(kMaxWebLength);
    value = std::clamp(value, -limit, limit);
    const Text unit = LowerAZ(Trim(s.substr(i)));
    // A percentage keeps its unit because its base is not known here; pt, em and ex become pixels
    // at once. 9pt gives 12 px, and an ex counts as half an em.
    if (unit.empty() || unit == u"px") out = WebLength{value, WebLength::kPx};
    else if (unit == u"%") out = WebLength{value, WebLength::kPercent};
    else if (unit == u"pt") out = WebLength{value * 4 / 3, WebLength::kPx};
    else if (unit == u"em") out = WebLength{value * float(em), WebLength::kPx};
    else if (unit == u"ex") out = WebLength{value * float(em) / 2, WebLength::kPx};
    else return false;
    out.value = std::clamp(out.value, -limit, limit);
    return true;
}

namespace {

// Whole pixels of a length; unreadable text, "auto" and percentages give the fallback. The half
// pixel is added away from zero, so 2.6 is passed on as 3.1 and -2.6 as -3.1.
int Px(TextView s, int em, int fallback = 0) {
    WebLength l;
    if (!ParseLength(s, em, l) || l.unit != WebLength::kPx) return fallback;
    return ClampedPx(l.value + (l.value < 0 ? -0.5f : 0.5f));
}

// A font size in pixels from a length: a percentage of the parent's, within 1 and kMaxFontSize.
int FontPx(const WebLength& length, int parentSize) {
    // 80% of a 16 px parent is 12.8. An "auto" would count as its value 0 and come out as 1, so
    // both callers rule it out first.
    const float px = length.unit == WebLength::kPercent ? float(parentSize) * length.value / 100 : length.value;
    return std::max(1, ClampedPx(px, kMaxFontSize));
}

// Splits at white space, but a word that starts with a quote runs to the matching one, or to the
// end if there is none. The quotes stay in the word, and the words are views into `s`, which has
// to outlive them.
std::vector<TextView> Words(TextView s) {
    std::vector<TextView> out;
    size_t pos = 0;
    while (pos < s.size()) {
        while (pos < s.size() && IsWhite(s[pos])) ++pos;
        const size_t start = pos;
        if (pos < s.size() && (s[pos] == u'"' || s[pos] == u'\'')) {
            const char16_t quote = s[pos];
            const size_t end = s.find(quote, pos + 1);
            pos = end == TextView::npos ? s.size() : end + 1;
        } else {
            while (pos < s.size() && !IsWhite(s[pos])) ++pos;
        }
        if (pos > start) out.push_back(s.substr(start, pos - start));
    }
    return out;
}

// One to four words for the four sides, top, right, bottom, left; the missing ones repeat the
// opposite side (right repeats top).
template <class Set>
void FourSides(TextView value, Set set) {
    const std::vector<TextView> w = Words(value);
    // An empty value or a fifth word drops the whole declaration; no side is touched.
    if (w.empty() || w.size() > 4) return;
    // "1px 2px 3px" gives top 1, right 2, bottom 3 and left 2, the same as right.
    const TextView top = w[0], right = w.size() > 1 ? w[1] : top, bottom = w.size() > 2 ? w[2] : top,
                   left = w.size() > 3 ? w[3] : right;
    set(kTop, top);
    set(kRight, right);
    set(kBottom, bottom);
    set(kLeft, left);
}

// A negative result means "not a width", and ApplyBorder relies on it to go on and try the word as
// a colour. Zero is a real width.
int BorderWidth(TextView word, int em) {
    if (EqualsNoCaseAZ(word, u"thin")) return 1;
    if (EqualsNoCaseAZ(word, u"medium")) return 3;
    if (EqualsNoCaseAZ(word, u"thick")) return 5;
    return Px(word, em, -1);
}

// "1px solid #7c9fc1" in any order; a style of none or hidden takes the border away.
void ApplyBorder(WebStyle& s, int side, TextView value) {
    // What holds when the value names no width: "solid red" makes a border 3 px wide, like
    // "medium".
    int width = 3;
    bool none = false;
    // The text colour is copied now; a `color` applied later does not reach this border.
    std::uint32_t colour = s.color;
    for (const TextView word : Words(value)) {
        std::uint32_t c;
        const int w = BorderWidth(word, s.fontSize);
        if (w >= 0) width = w;
        else if (ParseColor(word, c)) colour = c;
        else if (EqualsNoCaseAZ(word, u"none") || EqualsNoCaseAZ(word, u"hidden")) none = true;
    }
    // Decided after all the words, so "none 2px" and "2px none" both end with width 0.
    s.border[side] = none ? 0 : width;
    s.borderColor[side] = colour;
}

// ---- Readers: a value into the field's type; false leaves the field as it was -------------------

bool Pixels(TextView v, int em, int& out) {
    // Negative and unreadable values become 0 and are stored, they do not leave the old value. The
    // same goes for percentages, which Px does not resolve.
    out = std::max(0, Px(v, em));
    return true;
}

// Keeps the sign, which text-indent needs to pull the first line out to the left.
bool SignedPixels(TextView v, int em, int& out) {
    out = Px(v, em);
    return true;
}

// The -1 that BorderWidth returns for an unreadable word is raised to 0 here, so such a word sets
// a width of 0.
bool BorderPixels(TextView v, int em, int& out) {
    out = std::max(0, BorderWidth(v, em));
    return true;
}

// The unused em parameter gives this reader the same shape as the others, so that the Set
// templates can call any of them.
bool Colour(TextView v, int, std::uint32_t& out) {
    return ParseColor(v, out);
}

// A border style of none or hidden takes the border away; any other keeps its width.
bool NoBorder(TextView v, int, int& width) {
    // The style is not stored anywhere: a width of 0 is how "no border" is kept. False for "solid"
    // and the like leaves the width alone.
    if (!EqualsNoCaseAZ(v, u"none") && !EqualsNoCaseAZ(v, u"hidden")) return false;
    width = 0;
    return true;
}

// Numeric weights count as bold from 600 up: "700" sets the flag, "500" clears it.
bool Bold(TextView v, int, bool& out) {
    const Text lower = LowerAZ(v);
    out = lower == u"bold" || lower == u"bolder" || ToInt(lower) >= 600;
    return true;
}

// Any other word clears the flag, which is how "normal" undoes an inherited italic.
bool Italic(TextView v, int, bool& out) {
    out = EqualsNoCaseAZ(v, u"italic") || EqualsNoCaseAZ(v, u"oblique");
    return true;
}

// Searched for, not compared, as the value may list several lines ("underline overline"). A value
// without it, such as "none", switches the underline off.
bool Underline(TextView v, int, bool& out) {
    out = LowerAZ(v).find(u"underline") != Text::npos;
    return true;
}

// The codes are those PlaceLine tests: 1 centres, 2 sets right, 3 justifies; anything else is 0,
// left.
bool TextAlign(TextView v, int, int& out) {
    const Text lower = LowerAZ(v);
    out = lower == u"center" ? 1 : lower == u"right" ? 2 : lower == u"justify" ? 3 : 0;
    return true;
}

bool Collapse(TextView v, int, bool& out) {
    out = EqualsNoCaseAZ(v, u"collapse");
    return true;
}

bool Hidden(TextView v, int, bool& out) {
    out = EqualsNoCaseAZ(v, u"hidden");
    return true;
}

// "none" may stand among other words in list-style ("none inside"), hence the search; a value
// without it brings the marker back.
bool NoMarker(TextView v, int, bool& out) {
    out = LowerAZ(v).find(u"none") != Text::npos;
    return true;
}

bool Display(TextView v, int, WebDisplay& out) {
    // inline-block is treated as plain inline. A word missing from this table leaves the display
    // as it was, so the element keeps what it had before.
    static const std::pair<TextView, WebDisplay> kKinds[] = {
        {u"none", WebDisplay::kNone},      {u"block", WebDisplay::kBlock},    {u"inline", WebDisplay::kInline},
        {u"inline-block", WebDisplay::kInline}, {u"list-item", WebDisplay::kListItem},
        {u"table", WebDisplay::kTable},    {u"table-row", WebDisplay::kRow},  {u"table-cell", WebDisplay::kCell}};
    const Text lower = LowerAZ(v);
    for (const auto& [word, kind] : kKinds) {
        if (lower == word) {
            out = kind;
            return true;
        }
    }
    return false;
}

// ---- Where a reader's value goes: a field, one side of a four-sided field, or all four sides ----

template <auto Field, auto Read>
void Set(WebStyle& s, const WebStyle&, TextView value) {
    Read(Trim(value), s.fontSize, s.*Field);
}

// Field, reader and side are template arguments, so each row gets a plain function that fits the
// table's function pointer; a lambda with captures would not.
template <auto Field, auto Read, int Side>
void SetSide(WebStyle& s, const WebStyle&, TextView value) {
    Read(Trim(value), s.fontSize, (s.*Field)[Side]);
}

template <auto Field, auto Read>
void SetSides(WebStyle& s, const WebStyle&, TextView value) {
    const int em = s.fontSize;
    // Each word is read by itself, so "margin: 0 auto" gives 0 above and below and "auto" on both
    // sides, which LayoutBlockChild takes as centring.
    FourSides(value, [&](int side, TextView word) { Read(word, em, (s.*Field)[side]); });
}

// ---- Properties read by hand: more than one field, or sizes of the parent's font --------------

void Background(WebStyle& s, const WebStyle&, TextView value) {
    // Words take effect in order, and one that is neither a colour nor a clearing word, such as
    // "no-repeat", is passed over.
    for (const TextView word : Words(value)) {
        std::uint32_t colour;
        if (ParseColor(word, colour)) {
            s.hasBackground = true;
            s.background = colour;
        } else if (EqualsNoCaseAZ(word, u"transparent") || EqualsNoCaseAZ(word, u"none")) {
            // The old colour stays in `background`, so hasBackground has to be tested before that
            // field is used.
            s.hasBackground = false;
        }
    }
}

void FontSize(WebStyle& s, const WebStyle& parent, TextView value) {
    const Text lower = LowerAZ(Trim(value));
    // Fixed pixel sizes that do not depend on the parent, unlike "smaller" and "larger" below.
    static const std::pair<const char16_t*, int> kKeywords[] = {
        {u"xx-small", 9}, {u"x-small", 10}, {u"small", 13}, {u"medium", 16}, {u"large", 18}, {u"x-large", 24},
        {u"xx-large", 32}};
    bool done = false;
    for (const auto& [word, px] : kKeywords) {
        if (lower == word) {
            s.fontSize = px;
            done = true;
        }
    }
    // Whole-number arithmetic on the parent's size: from 16, smaller gives 13 and larger 19.
    if (lower == u"smaller") s.fontSize = parent.fontSize * 5 / 6, done = true;
    if (lower == u"larger") s.fontSize = std::min(kMaxFontSize, parent.fontSize * 6 / 5), done = true;
    WebLength length;
    // em and % refer to the parent's font here, not to s.fontSize, or a second rule on the same
    // element would multiply the first one's result. Lengths under 1 px are ignored, while a tiny
    // percentage is raised to 1 by FontPx.
    if (!done && ParseLength(value, parent.fontSize, length) && length.unit != WebLength::kAuto &&
        (length.unit == WebLength::kPercent || length.value >= 1))
        s.fontSize = FontPx(length, parent.fontSize);
    // "smaller" under a 1 px parent comes to 0 in whole numbers.
    if (s.fontSize < 1) s.fontSize = 1;
}

void FontFamily(WebStyle& s, const WebStyle&, TextView value) {
    ApplyFontFamily(s, value);
}

// "bold 12px Tahoma, sans-serif": weight and style words, the size, then the families.
void Font(WebStyle& s, const WebStyle& parent, TextView value) {
    const std::vector<TextView> words = Words(value);
    for (size_t i = 0; i < words.size(); ++i) {
        const Text lower = LowerAZ(words[i]);
        // Only the part of the word before a slash is read as the size: "12px/1.5" gives 12, and
        // the line height after it is not used.
        WebLength length;
        if (lower == u"bold") s.bold = true;
        else if (lower == u"italic") s.italic = true;
        else if (ParseLength(words[i].substr(0, words[i].find(u'/')), parent.fontSize, length)) {
            s.fontSize = length.unit == WebLength::kAuto ? parent.fontSize : FontPx(length, parent.fontSize);
            // The families are cut from `value`, not taken from `words`, because names such as
            // Times New Roman hold spaces and the commas between them matter.
            const size_t rest = value.find(words[i]) + words[i].size();
            ApplyFontFamily(s, value.substr(std::min(rest, value.size())));
            break;
        }
    }
}

void VerticalAlign(WebStyle& s, const WebStyle&, TextView value) {
    const Text lower = LowerAZ(Trim(value));
    WebLength length;
    // Cleared before the keywords are tried, so that an offset from an earlier declaration does
    // not remain beside a new keyword.
    s.valignPx = 0;
    if (lower == u"top" || lower == u"text-top") s.valign = 1;
    else if (lower == u"middle") s.valign = 2;
    else if (lower == u"bottom" || lower == u"text-bottom") s.valign = 3;
    else if (ParseLength(value, s.fontSize, length) && length.unit == WebLength::kPx) {
        // A length means the baseline moved up by that much; PlaceLine adds it to a picture's
        // height above the baseline.
        s.valign = 0;
        s.valignPx = ClampedPx(length.value);
    } else {
        s.valign = 0;
    }
}

void WhiteSpace(WebStyle& s, const WebStyle&, TextView value) {
    const Text lower = LowerAZ(Trim(value));
    // Two independent flags: nowrap forbids line breaks at spaces, pre keeps spaces and newlines.
    // "pre" sets both, "pre-wrap" only the second, "normal" neither.
    s.nowrap = lower == u"nowrap" || lower == u"pre";
    s.pre = lower == u"pre" || lower == u"pre-wrap";
}

// A plain number or a percentage is a factor of the font size, a length a height in pixels.
void LineHeight(WebStyle& s, const WebStyle&, TextView value) {
    const Text lower = LowerAZ(Trim(value));
    WebLength length;
    // Both are reset so that at most one is set afterwards; TextExtent looks at linePx first, and
    // a leftover would hide a new factor.
    s.lineFactor = 0;
    s.linePx = 0;
    if (lower == u"normal") return;
    if (ParseLength(value, s.fontSize, length)) {
        // ParseLength reports "1.5" and "1.5px" alike as pixels, so the text itself is checked for
        // a unit. "150%" and "1.5" both give the factor 1.5, "24px" a fixed height.
        if (length.unit == WebLength::kPercent) s.lineFactor = length.value / 100;
        else if (lower.find_first_not_of(u"0123456789.") == Text::npos) s.lineFactor = length.value;
        else s.linePx = ClampedPx(length.value);
    }
}

void Border(WebStyle& s, const WebStyle&, TextView value) {
    for (int side = 0; side < 4; ++side) ApplyBorder(s, side, value);
}

template <int Side>
void BorderSide(WebStyle& s, const WebStyle&, TextView value) {
    ApplyBorder(s, Side, value);
}

constexpr bool kInherited = true, kOwn = false;

// Names are compared exactly and have to be lower case here. Several rows may write one field, and
// then the declaration applied last wins. Margins go through ParseLength and can stay "auto" or a
// percentage, while padding and border widths are stored as whole pixels.
const CssProperty kProperties[] = {
    {u"color", kInherited, Set<&WebStyle::color, Colour>},
    {u"font-size", kInherited, FontSize},
    {u"font-weight", kInherited, Set<&WebStyle::bold, Bold>},
    {u"font-style", kInherited, Set<&WebStyle::italic, Italic>},
    {u"font-family", kInherited, FontFamily},
    {u"font", kInherited, Font},
    {u"text-decoration", kInherited, Set<&WebStyle::underline, Underline>},
    {u"text-align", kInherited, Set<&WebStyle::align, TextAlign>},
    {u"white-space", kInherited, WhiteSpace},
    {u"line-height", kInherited, LineHeight},
    {u"text-indent", kInherited, Set<&WebStyle::textIndent, SignedPixels>},
    {u"list-style", kInherited, Set<&WebStyle::listNone, NoMarker>},
    {u"list-style-type", kInherited, Set<&WebStyle::listNone, NoMarker>},

    {u"display", kOwn, Set<&WebStyle::display, Display>},
    {u"background", kOwn, Background},
    {u"background-color", kOwn, Background},
    {u"vertical-align", kOwn, VerticalAlign},
    {u"width", kOwn, Set<&WebStyle::width, ParseLength>},
    {u"height", kOwn, Set<&WebStyle::height, ParseLength>},
    {u"max-width", kOwn, Set<&WebStyle::maxWidth, ParseLength>},
    {u"min-height", kOwn, Set<&WebStyle::minHeight, Pixels>},
    {u"overflow", kOwn, Set<&WebStyle::overflowHidden, Hidden>},
    {u"margin", kOwn, SetSides<&WebStyle::margin, ParseLength>},
    {u"margin-top", kOwn, SetSide<&WebStyle::margin, ParseLength, kTop>},
    {u"margin-right", kOwn, SetSide<&WebStyle::margin, ParseLength, kRight>},
    {u"margin-bottom", kOwn, SetSide<&WebStyle::margin, ParseLength, kBottom>},
    {u"margin-left", kOwn, SetSide<&WebStyle::margin, ParseLength, kLeft>},
    {u"padding", kOwn, SetSides<&WebStyle::padding, Pixels>},
    {u"padding-top", kOwn, SetSide<&WebStyle::padding, Pixels, kTop>},
    {u"padding-right", kOwn, SetSide<&WebStyle::padding, Pixels, kRight>},
    {u"padding-bottom", kOwn, SetSide<&WebStyle::padding, Pixels, kBottom>},
    {u"padding-left", kOwn, SetSide<&WebStyle::padding, Pixels, kLeft>},
    {u"border", kOwn, Border},
    {u"border-top", kOwn, BorderSide<kTop>},
    {u"border-right", kOwn, BorderSide<kRight>},
    {u"border-bottom", kOwn, BorderSide<kBottom>},
    {u"border-left", kOwn, BorderSide<kLeft>},
    {u"border-width", kOwn, SetSides<&WebStyle::border, BorderPixels>},
    {u"border-top-width", kOwn, SetSide<&WebStyle::border, BorderPixels, kTop>},
    {u"border-right-width", kOwn, SetSide<&WebStyle::border, BorderPixels, kRight>},
    {u"border-bottom-width", kOwn, SetSide<&WebStyle::border, BorderPixels, kBottom>},
    {u"border-left-width", kOwn, SetSide<&WebStyle::border, BorderPixels, kLeft>},
    {u"border-color", kOwn, SetSides<&WebStyle::borderColor, Colour>},
    {u"border-top-color", kOwn, SetSide<&WebStyle::borderColor, Colour, kTop>},
    {u"border-right-color", kOwn, SetSide<&WebStyle::borderColor, Colour, kRight>},
    {u"border-bottom-color", kOwn, SetSide<&WebStyle::borderColor, Colour, kBottom>},
    {u"border-left-color", kOwn, SetSide<&WebStyle::borderColor, Colour, kLeft>},
    {u"border-style", kOwn, SetSides<&WebStyle::border, NoBorder>},
    {u"border-top-style", kOwn, SetSide<&WebStyle::border, NoBorder, kTop>},
    {u"border-right-style", kOwn, SetSide<&WebStyle::border, NoBorder, kRight>},
    {u"border-bottom-style", kOwn, SetSide<&WebStyle::border, NoBorder, kBottom>},
    {u"border-left-style", kOwn, SetSide<&WebStyle::border, NoBorder, kLeft>},
    {u"border-collapse", kOwn, Set<&WebStyle::collapse, Collapse>},
    {u"border-spacing", kOwn, Set<&WebStyle::spacing, Pixels>},
};

}  // namespace

const Text kGenericSans = u"Arial";

void ApplyFontFamily(WebStyle& s, TextView value) {
    // Every family is kept: the layout takes the first one the system has, and the others for
    // characters it lacks.
    std::vector<Text> faces;
    size_t pos = 0;
    // After the last family `pos` is one past the size, which ends the loop; a trailing comma
    // gives one more round with an empty name, which is skipped.
    while (pos <= value.size()) {
        size_t comma = value.find(u',', pos);
        if (comma == TextView::npos) comma = value.size();
        TextView family = Trim(value.substr(pos, comma - pos));
        pos = comma + 1;
        if (family.size() >= 2 && (family.front() == u'"' || family.front() == u'\'')) family = family.substr(1, family.size() - 2);
        if (family.empty()) continue;
        const Text lower = LowerAZ(family);
        if (lower == u"sans-serif") faces.push_back(kGenericSans);
        else if (lower == u"serif") faces.push_back(u"Times New Roman");
        else if (lower == u"monospace") faces.push_back(u"Courier New");
        else faces.push_back(Text(family));
    }
    // A list without a single name leaves the inherited faces in place.
    if (faces.empty()) return;
    // Copied out before the list is moved away on the next line. The shared list is const and is
    // replaced as a whole, so styles copied from this one can go on pointing to the old list.
    s.face = faces.front();
    s.faces = std::make_shared<const std::vector<Text>>(std::move(faces));
}

std::span<const CssProperty> CssProperties() {
    return kProperties;
}

// A linear search; the pointer refers to the static table and stays valid for the whole run.
const CssProperty* FindCssProperty(TextView name) {
    for (const CssProperty& property : kProperties) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

void ApplyDeclaration(WebStyle& s, const WebStyle& parent, TextView name, TextView value) {
    if (const CssProperty* property = FindCssProperty(name)) property->apply(s, parent, value);
}

}  // namespace lc
