// The document model of the web view: HTML read into a tree of nodes, the page's style sheet
// applied to every node, and the pictures the page names. Layout is in web_layout_model.h.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "webview/png_model.h"
#include "util/text.h"

namespace lc {

// Every length a page gives is kept within this many pixels either way (and a font within
// kMaxFontSize) where it is read, so that the layout's sums of them stay far inside int.
constexpr int kMaxWebLength = 100000;
constexpr int kMaxFontSize = 2000;
// The whole pixels of a length within the bounds; infinities go to a bound and NaN to 0.
inline int ClampedPx(float value, int limit = kMaxWebLength) {
    if (!(value == value)) return 0;
    if (value >= float(limit)) return limit;
    if (value <= -float(limit)) return -limit;
    return int(value);
}
// A decimal attribute ("border", "cellpadding") within 0 and kMaxWebLength.
int AttributePx(TextView value);

struct WebLength {
    enum Unit : std::uint8_t { kPx, kPercent, kAuto };
    float value = 0;
    Unit unit = kPx;
    // Pixels against a reference width (percent) or `fallback` when auto.
    int Resolve(int reference, int fallback = 0) const {
        if (unit == kAuto) return fallback;
        if (unit == kPercent) return ClampedPx(float(reference) * value / 100.0f);
        return ClampedPx(value);
    }
};

enum class WebDisplay : std::uint8_t { kInline, kBlock, kListItem, kTable, kRowGroup, kRow, kCell, kNone };

enum WebSide { kTop, kRight, kBottom, kLeft };

// What an element takes over from its parent, whole (the properties marked inherited in
// web_css_properties_model.cpp set these fields and no others).
struct WebInheritedStyle {
    std::uint32_t color = 0;  // red in the lowest byte
    Text face = u"Tahoma";
    // The whole font-family list, generic names mapped; null: `face` alone. Shared, as every
    // element inherits it.
    std::shared_ptr<const std::vector<Text>> faces;
    int fontSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int align = 0;  // 0 left, 1 centre, 2 right, 3 justified
    bool nowrap = false;
    bool pre = false;
    float lineFactor = 0;  // line height as a factor of the font size; 0 with linePx 0: the font's own
    int linePx = 0;
    int textIndent = 0;
    bool listNone = false;
};

// An element's style: the inherited part and what each element starts afresh.
struct WebStyle : WebInheritedStyle {
    WebDisplay display = WebDisplay::kInline;
    bool hasBackground = false;
    std::uint32_t background = 0;
    int valign = 0;  // 0 baseline, 1 top, 2 middle, 3 bottom
    int valignPx = 0;  // a length for vertical-align: raises the box by that much
    WebLength margin[4];
    int padding[4] = {};
    int border[4] = {};
    std::uint32_t borderColor[4] = {};
    WebLength width{0, WebLength::kAuto};
    WebLength height{0, WebLength::kAuto};
    WebLength maxWidth{0, WebLength::kAuto};
    int minHeight = 0;
    bool collapse = false;  // border-collapse
    int spacing = 2;        // between table cells when not collapsed
    bool overflowHidden = false;
};

struct WebNode {
    Text tag;   // lower case; empty for a text
    Text text;  // a text's characters, references decoded
    std::vector<std::pair<Text, Text>> attributes;  // names lower case, values decoded
    WebNode* parent = nullptr;
    std::vector<std::unique_ptr<WebNode>> children;
    WebStyle style;

    bool IsText() const { return tag.empty(); }
    // The attribute's value, or null when the node has none of that name.
    const Text* Attribute(TextView name) const;
};

struct WebDom {
    std::unique_ptr<WebNode> root;  // tag "#document"
    Text css;                       // the text of every style block, in order
};

// Builds the tree the way browsers mend common mistakes: a block closes an open paragraph, a list
// item the previous one, a cell or row the previous cell or row; an end tag with no open element
// of its name is ignored. Style blocks go to the sheet, scripts are dropped.
void ParseHtml(TextView html, WebDom& dom);
// Computes every node's style: the built-in one of its tag, the presentational attributes, the
// page's rules in order of selector weight, then its own style attribute.
void ApplyStyles(WebDom& dom);

// "#rgb", "#rrggbb" or one of the common colour names; false for anything else.
bool ParseColor(TextView s, std::uint32_t& colour);

// "res://<program path>/img/<number>": the path and number of a picture stored in a program file.
bool ParseResAddress(TextView address, Text& path, int& number);

// One document of the view: its HTML, the parts an MHTML file carried, and what was read of it.
struct CXWebPage {
    Text html;      // as loaded or written
    Text location;  // the address relative ones are read against
    std::map<Text, std::string> parts;
    WebDom dom;
    // Bytes of an address the parts do not hold (the program file's pictures); false: none.
    std::function<bool(const Text& address, std::string& bytes)> fetch;
    // Decodes a picture that is not a PNG (the system's decoders: GIF, JPEG); none: PNG alone.
    std::function<bool(std::string_view bytes, RgbaImage& out)> decode;

    // Parses `html` again and applies its styles.
    void Rebuild();
    // The picture an element names, decoded once; null when it cannot be had.
    const RgbaImage* Image(TextView source);

private:
    std::map<Text, std::unique_ptr<RgbaImage>> images_;  // null entries: could not be read
};

}  // namespace lc
