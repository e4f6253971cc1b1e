// Layout of a web view document: blocks stacked with their margins, borders and padding, text
// broken into lines, lists with their markers, tables with columns sized to their content, and
// pictures. The result is a list of things to draw and the places of links and anchors, in
// document pixels; the window only paints it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "uikit/web_page_model.h"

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
};

struct WebLayout {
    std::vector<WebDrawItem> items;  // in painting order
    std::vector<WebFont> fonts;
    std::vector<WebLink> links;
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
};

// Lays the document out for a view `width` by `height` pixels.
void LayoutWebPage(const WebDom& dom, int width, int height, CXWebMetrics& metrics, WebLayout& out);

}  // namespace lc
