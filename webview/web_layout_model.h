// Layout of a web view document: blocks stacked with their margins, borders and padding, text
// broken into lines, lists with their markers, tables with columns sized to their content, and
// pictures. The result is a list of things to draw and the places of links and anchors, in
// document pixels; the window only paints it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "webview/web_page_model.h"

namespace lc {

struct WebFont {
    Text face;
    int size = 12;  // pixels, the em height
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const WebFont& other) const = default;
};

struct WebRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct WebDrawItem {
    enum Kind : std::uint8_t { kFill, kText, kImage };
    Kind kind = kFill;
    WebRect rect;            // text: from the font's top to its bottom
    std::uint32_t colour = 0;
    int font = -1;           // text: index into the layout's fonts
    Text text;               // text: the characters; image: its address as the page names it
};

struct WebLink {
    WebRect rect;
    Text href;
    int index = 0;  // the link's number in reading order; every piece of one link has the same
};

// A text item in reading order: the selection and the reading of the page walk these.
struct WebTextRun {
    size_t item = 0;  // into the layout's items
    int line = 0;     // runs of one line have the same number, rising down the page
    int block = 0;    // runs of one paragraph (up to a block's end or a line break) have the same
    bool spaceAfter = false;  // the line ends here at a space (not inside a word)
};

struct WebLayout {
    std::vector<WebDrawItem> items;  // in painting order
    std::vector<WebFont> fonts;
    std::vector<WebLink> links;      // each line's piece of a link, in reading order
    std::vector<WebTextRun> runs;
    std::map<Text, int> anchors;     // "name" and "id" to their top
    int width = 0;
    int height = 0;                  // of the whole document
    std::uint32_t canvas = 0xFFFFFF;  // the page's background colour
    bool scrolls = true;             // false when the page hides its overflow
    Text title;
};

// What the layout asks of the screen.
class CXWebMetrics {
public:
    virtual ~CXWebMetrics() = default;
    virtual int TextWidth(const WebFont& font, TextView text) = 0;
    virtual int Ascent(const WebFont& font) = 0;
    virtual int Descent(const WebFont& font) = 0;
    // The natural size of a picture the page names; false when it cannot be shown.
    virtual bool ImageSize(TextView source, int& width, int& height) = 0;
    // Whether the system has a font of this family, and whether the font has a glyph for `c`.
    virtual bool HasFace(const Text& /*face*/) { return true; }
    virtual bool HasChar(const WebFont& /*font*/, char32_t /*c*/) { return true; }
};

// Families that cover many scripts, tried for a character that the page's own fonts lack.
extern const char16_t* const kFallbackFaces[];
extern const size_t kFallbackFaceCount;

// Whether a line may break between these two characters with no space between them: next to
// Chinese, Japanese or Korean text it may, but not before closing or after opening punctuation.
bool CanBreakBetween(char32_t before, char32_t after);

// Lays the document out for a view `width` by `height` pixels.
void LayoutWebPage(const WebDom& dom, int width, int height, CXWebMetrics& metrics, WebLayout& out);

}  // namespace lc
