/*
 * Turns the HTML of a page into a tree of nodes, gives each node its computed style, and looks up
 * the pictures the page names. ParseHtml first lifts style sheet text out of the source into the
 * document's css, then DomBuilder grows the tree from the tokenizer's callbacks. ApplyStyles
 * parses that css and walks the tree from parent to child, so it needs ParseHtml to have run;
 * Rebuild keeps this order. Image works apart from the tree: it resolves an address, takes the
 * bytes from the page's own parts or the fetch callback, and caches the outcome.
 */
#include "webview/web_page_model.h"

#include <algorithm>

#include "exchange/html_entities.h"
#include "exchange/html_parser.h"
#include "util/color.h"
#include "webview/mhtml_model.h"
#include "webview/web_css_properties_model.h"
#include "webview/web_style_sheet_model.h"

namespace lc {
namespace {

bool OneOf(TextView tag, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) {
        if (tag == name) return true;
    }
    return false;
}

bool IsVoid(TextView tag) {
    // These elements take no content. OnTag adds them but does not make them current, so what
    // follows becomes a sibling rather than a child.
    return OneOf(tag, {u"br", u"img", u"hr", u"meta", u"link", u"input", u"area", u"base", u"col", u"param",
                       u"wbr", u"basefont", u"frame"});
}

// Elements that start a block and so end an open paragraph.
bool ClosesParagraph(TextView tag) {
    return OneOf(tag, {u"p", u"div", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"ul", u"ol", u"dl", u"table",
                       u"pre", u"hr", u"blockquote", u"center", u"form", u"address", u"li", u"dt", u"dd"});
}

// The tree builder over the tokenizer.
class DomBuilder : public CXHTMLParser {
public:
    explicit DomBuilder(WebDom& dom) : dom_(dom) {
        // A fresh root replaces any earlier tree, so pointers to old nodes end here. White space
        // is kept because it matters in preformatted text and between words.
        dom_.root = std::make_unique<WebNode>();
        dom_.root->tag = u"#document";
        current_ = dom_.root.get();
        SetKeepWhiteSpace(true);
    }

protected:
    void OnText(TextView text) override {
        // The text belongs to the script or style element whose end tag has not yet come, so it
        // must not show up as page text.
        if (inScript_ || inStyle_) return;
        auto node = std::make_unique<WebNode>();
        node->text = DecodeCharacterReferences(text);
        Add(std::move(node));
    }

    void OnTag(TextView rawName, int count, const HtmlAttribute* attributes) override {
        const bool end = !rawName.empty() && rawName[0] == u'/';
        const Text name = LowerAZ(end ? rawName.substr(1) : rawName);
        if (inScript_ || inStyle_) {
            // Only the end tag of the element that was opened ends the skipping; every other tag
            // until then is dropped.
            if (end && name == (inScript_ ? u"script" : u"style")) inScript_ = inStyle_ = false;
            return;
        }
        // Declarations ("<!DOCTYPE ...>") are no elements.
        if (name.empty() || name[0] == u'!') return;
        if (end) {
            Close(name);
            return;
        }
        if (name == u"script") {
            inScript_ = true;
            return;
        }
        if (name == u"style") {
            inStyle_ = true;
            return;
        }
        // HTML lets authors leave out end tags, so a start tag closes what it cannot sit inside.
        // In "<p><b>x<div>" the div closes both the b and the p and becomes the p's sibling. The
        // boundaries stop the search: a div in a table cell leaves a paragraph around the table
        // open.
        if (ClosesParagraph(name)) CloseWithin(u"p", {u"td", u"th", u"li", u"div", u"body", u"table", u"blockquote"});
        // The list boundaries let an item of an inner list stay inside the outer item, while
        // "<li>a<li>b" gives two siblings.
        if (name == u"li") CloseWithin(u"li", {u"ul", u"ol", u"table"});
        if (name == u"dt" || name == u"dd") {
            CloseWithin(u"dt", {u"dl"});
            CloseWithin(u"dd", {u"dl"});
        }
        if (name == u"td" || name == u"th") {
            // A new cell ends the cell before it in the same row. The search stops at the row or
            // table, so a table nested in a cell does not close that outer cell.
            CloseWithin(u"td", {u"tr", u"table"});
            CloseWithin(u"th", {u"tr", u"table"});
        }
        if (name == u"tr") CloseWithin(u"tr", {u"table"});
        if (name == u"tbody" || name == u"thead" || name == u"tfoot") {
            CloseWithin(u"tr", {u"table"});
            CloseWithin(u"tbody", {u"table"});
            CloseWithin(u"thead", {u"table"});
        }
        // A head or body tag that arrives again is not a new element.
        if ((name == u"html" || name == u"body" || name == u"head") && Find(name)) return;
        auto node = std::make_unique<WebNode>();
        node->tag = name;
        for (int i = 0; i < count; ++i) {
            const Text attrName = LowerAZ(attributes[i].name);
            // The slash of a tag like "<br/>" can arrive as an attribute of its own and is left
            // out. Names are stored in lower case, which the exact comparison in Attribute relies
            // on.
            if (attrName.empty() || attrName == u"/") continue;
            node->attributes.emplace_back(attrName, DecodeCharacterReferences(attributes[i].value));
        }
        WebNode* added = Add(std::move(node));
        // Past a sane depth, elements are kept side by side rather than nested, so the walks over
        // the tree stay within the stack.
        if (!IsVoid(name) && depth_ < kMaxDepth) {
            current_ = added;
            ++depth_;
        }
    }

private:
    // The parent's child list takes ownership. The returned pointer stays good when the list
    // grows, since only the owning pointers move and not the nodes.
    WebNode* Add(std::unique_ptr<WebNode> node) {
        node->parent = current_;
        current_->children.push_back(std::move(node));
        return current_->children.back().get();
    }

    // Looks among the open elements only, from the innermost outwards. The root is left out, so no
    // end tag can close it.
    WebNode* Find(TextView name) const {
        for (WebNode* n = current_; n && n != dom_.root.get(); n = n->parent) {
            if (n->tag == name) return n;
        }
        return nullptr;
    }

    void Close(TextView name) {
        // Closing an element closes whatever is still open inside it: "</b>" after "<b><i>" ends
        // both. An end tag with no open partner is ignored.
        if (WebNode* open = Find(name)) MoveUpTo(open->parent);
    }

    void MoveUpTo(WebNode* node) {
        // The node must be current_ or one of its ancestors. Each step up takes one from depth_,
        // which keeps it equal to the number of open elements below the root.
        for (WebNode* n = current_; n && n != node; n = n->parent) --depth_;
        current_ = node;
    }

    // Closes an open element of the name unless one of the boundaries comes first.
    void CloseWithin(TextView name, std::initializer_list<const char16_t*> boundaries) {
        for (WebNode* n = current_; n && n != dom_.root.get(); n = n->parent) {
            if (n->tag == name) {
                MoveUpTo(n->parent);
                return;
            }
            if (OneOf(n->tag, boundaries)) return;
        }
    }

    static constexpr int kMaxDepth = 120;

    WebDom& dom_;
    WebNode* current_;
    int depth_ = 0;
    bool inScript_ = false;
    bool inStyle_ = false;
};

}  // namespace

int AttributePx(TextView value) {
    // Negative values become 0 and huge ones are cut to the limit, which keeps later sums of
    // widths and paddings small.
    return std::clamp(ToInt(value), 0, kMaxWebLength);
}

namespace {

// The style every tag has before the page's own rules.
void ApplyTagDefaults(WebNode& node, const WebStyle& parent) {
    // On entry the style holds the inherited values, with everything else at its start value. The
    // parent is passed as well because heading, small and big sizes are taken from its font size.
    WebStyle& s = node.style;
    const Text& t = node.tag;
    // Sizes use whole-number division: with a parent of 16 pixels, h1 gets 16 * 200 / 100 = 32 and
    // h5 gets 16 * 83 / 100 = 13. The margin is in ems of the new size, so h1 gets 0.67 * 32 =
    // 21.44 pixels above and below. The lower limit of 1 keeps tiny text from reaching size 0.
    auto heading = [&](int percent, float marginEm) {
        s.display = WebDisplay::kBlock;
        s.bold = true;
        s.fontSize = std::max(1, parent.fontSize * percent / 100);
        const float m = marginEm * float(s.fontSize);
        s.margin[kTop] = s.margin[kBottom] = WebLength{m, WebLength::kPx};
    };
    // Turned into pixels at once, from the font size at this point, before the page's attributes
    // and rules are applied.
    auto verticalMargins = [&](float em) {
        s.margin[kTop] = s.margin[kBottom] = WebLength{em * float(s.fontSize), WebLength::kPx};
    };
    if (OneOf(t, {u"head", u"title", u"meta", u"link", u"script", u"style", u"base"})) {
        s.display = WebDisplay::kNone;
    } else if (OneOf(t, {u"html", u"div", u"center", u"form", u"address", u"dl", u"dt", u"noscript"})) {
        s.display = WebDisplay::kBlock;
    } else if (t == u"body") {
        s.display = WebDisplay::kBlock;
        for (WebLength& m : s.margin) m = WebLength{8, WebLength::kPx};
    } else if (t == u"p") {
        s.display = WebDisplay::kBlock;
        verticalMargins(1);
    } else if (t == u"h1") heading(200, 0.67f);
    else if (t == u"h2") heading(150, 0.83f);
    else if (t == u"h3") heading(117, 1);
    else if (t == u"h4") heading(100, 1.33f);
    else if (t == u"h5") heading(83, 1.67f);
    else if (t == u"h6") heading(67, 2.33f);
    else if (t == u"ul" || t == u"ol") {
        s.display = WebDisplay::kBlock;
        verticalMargins(1);
        s.padding[kLeft] = 40;
    } else if (t == u"li") {
        s.display = WebDisplay::kListItem;
    } else if (t == u"dd") {
        s.display = WebDisplay::kBlock;
        s.margin[kLeft] = WebLength{40, WebLength::kPx};
    } else if (t == u"blockquote") {
        s.display = WebDisplay::kBlock;
        verticalMargins(1);
        s.margin[kLeft] = s.margin[kRight] = WebLength{40, WebLength::kPx};
    } else if (t == u"pre") {
        s.display = WebDisplay::kBlock;
        s.face = u"Courier New";
        // The inherited family list is dropped together with the face, or the parent's families
        // would still stand beside the new one.
        s.faces.reset();
        s.pre = s.nowrap = true;
        verticalMargins(1);
    } else if (t == u"hr") {
        s.display = WebDisplay::kBlock;
        verticalMargins(0.5f);
        for (int side = 0; side < 4; ++side) {
            s.border[side] = 1;
            // Dark top and left edges with light bottom and right ones make the rule look sunken.
            s.borderColor[side] = side == kTop || side == kLeft ? Rgb(0x9a, 0x9a, 0x9a) : Rgb(0xee, 0xee, 0xee);
        }
    } else if (t == u"table") {
        s.display = WebDisplay::kTable;
    } else if (t == u"caption") {
        s.display = WebDisplay::kBlock;
        s.align = 1;
    } else if (t == u"tr") {
        s.display = WebDisplay::kRow;
    } else if (OneOf(t, {u"tbody", u"thead", u"tfoot"})) {
        s.display = WebDisplay::kRowGroup;
    } else if (t == u"td" || t == u"th") {
        s.display = WebDisplay::kCell;
        // The code for middle; ApplyAttributes uses 1 for top, 3 for bottom and 0 for other
        // values. For align, 1 is centre, 2 right, 3 justified and 0 the rest.
        s.valign = 2;
        for (int& p : s.padding) p = 1;
        if (t == u"th") {
            s.bold = true;
            s.align = 1;
        }
    } else if (t == u"b" || t == u"strong") {
        s.bold = true;
    } else if (OneOf(t, {u"i", u"em", u"cite", u"var", u"dfn"})) {
        s.italic = true;
    } else if (t == u"u" || t == u"ins") {
        s.underline = true;
    } else if (OneOf(t, {u"code", u"tt", u"kbd", u"samp"})) {
        s.face = u"Courier New";
        s.faces.reset();
    } else if (t == u"small") {
        s.fontSize = std::max(1, parent.fontSize * 5 / 6);
    } else if (t == u"big") {
        s.fontSize = parent.fontSize * 6 / 5;
    } else if (t == u"a" && node.Attribute(u"href")) {
        s.color = Rgb(0x00, 0x00, 0xee);
        s.underline = true;
    }
}

const WebNode* AncestorTable(const WebNode& node) {
    // The nearest table wins, so a cell in a nested table takes its padding and border from the
    // inner one.
    for (const WebNode* n = node.parent; n; n = n->parent) {
        if (n->tag == u"table") return n;
    }
    return nullptr;
}

// The old attributes for looks: align, bgcolor, width, height, color, border, cellpadding ...
void ApplyAttributes(WebNode& node) {
    WebStyle& s = node.style;
    WebLength length;
    std::uint32_t colour;
    for (const auto& [name, value] : node.attributes) {
        if (name == u"align") {
            const Text lower = LowerAZ(value);
            // On these two tags align places the box itself, not the text within. A centred table
            // gets automatic left and right margins; the other values change nothing here.
            if (node.tag == u"img" || node.tag == u"table") {
                if (lower == u"center" && node.tag == u"table")
                    s.margin[kLeft] = s.margin[kRight] = WebLength{0, WebLength::kAuto};
            } else {
                s.align = lower == u"center" ? 1 : lower == u"right" ? 2 : lower == u"justify" ? 3 : 0;
            }
        } else if (name == u"valign") {
            const Text lower = LowerAZ(value);
            s.valign = lower == u"top" ? 1 : lower == u"bottom" ? 3 : lower == u"middle" ? 2 : 0;
        } else if (name == u"bgcolor") {
            // ParseColor writes its result only on success, so a bad value leaves the background
            // as it was.
            if (ParseColor(value, colour)) {
                s.hasBackground = true;
                s.background = colour;
            }
        } else if (name == u"color" && node.tag == u"font") {
            if (ParseColor(value, colour)) s.color = colour;
        } else if (name == u"face" && node.tag == u"font") {
            ApplyFontFamily(s, value);
        } else if (name == u"size" && node.tag == u"font") {
            static const int kSizes[] = {10, 13, 16, 18, 24, 32, 48};
            int size = ToInt(value);
            // A signed size counts from the middle step 3: "-1" gives 2, which is 13 pixels. The
            // result is held to 1 to 7, so "20" ends at 48 pixels.
            if (!value.empty() && (value[0] == u'+' || value[0] == u'-')) size += 3;
            s.fontSize = kSizes[std::clamp(size, 1, 7) - 1];
        } else if ((name == u"width" || name == u"height") && node.tag != u"font") {
            if (ParseLength(value, s.fontSize, length)) (name == u"width" ? s.width : s.height) = length;
        } else if (name == u"border" && node.tag == u"table") {
            // The bare attribute with no value means a border of one pixel.
            const int width = value.empty() ? 1 : AttributePx(value);
            for (int side = 0; side < 4; ++side) {
                s.border[side] = width;
                s.borderColor[side] = Rgb(0x80, 0x80, 0x80);
            }
        } else if (name == u"cellspacing" && node.tag == u"table") {
            s.spacing = AttributePx(value);
        }
    }
    // Cell padding and borders are written on the table but drawn by its cells, so each cell looks
    // them up there. This runs after the loop and replaces the cell's default padding of 1.
    // However thick the table's border, a cell's is one pixel; border="0" gives none.
    if (node.tag == u"td" || node.tag == u"th") {
        if (const WebNode* table = AncestorTable(node)) {
            if (const Text* padding = table->Attribute(u"cellpadding"))
                for (int& p : s.padding) p = AttributePx(*padding);
            const Text* border = table->Attribute(u"border");
            if (border && (border->empty() || ToInt(*border) > 0)) {
                for (int side = 0; side < 4; ++side) {
                    s.border[side] = 1;
                    s.borderColor[side] = Rgb(0x80, 0x80, 0x80);
                }
            }
        }
    }
}

// Styles one node and then its children. Later steps overwrite earlier ones: inherited values, tag
// defaults, old attributes, matching rules in list order, then the element's own style attribute.
// Text nodes stop at the inherited values. The recursion goes as deep as the tree, which
// DomBuilder's depth limit bounds.
void StyleTree(WebNode& node, const WebStyle& parent, const std::vector<StyleRule>& rules) {
    WebStyle& s = node.style;
    // Inherited values come from the parent; the rest start over.
    s = WebStyle();
    // Copies just the inherited part of the parent's style; margins, borders and the like must not
    // pass down.
    static_cast<WebInheritedStyle&>(s) = parent;
    if (!node.IsText()) {
        ApplyTagDefaults(node, parent);
        ApplyAttributes(node);
        for (const StyleRule& rule : rules) {
            if (!RuleMatches(rule, node)) continue;
            for (const auto& [name, value] : rule.declarations) ApplyDeclaration(s, parent, name, value);
        }
        if (const Text* inline_ = node.Attribute(u"style")) {
            for (const auto& [name, value] : ParseDeclarations(*inline_)) ApplyDeclaration(s, parent, name, value);
        }
    }
    // Children come last, because they inherit from the finished style.
    for (auto& child : node.children) StyleTree(*child, s, rules);
}

}  // namespace

// Returns the first attribute of that name, or null when there is none; an attribute without a
// value gives an empty text instead. The pointer refers into the node, so it lasts only while the
// attribute list is unchanged.
const Text* WebNode::Attribute(TextView name) const {
    for (const auto& [key, value] : attributes) {
        if (key == name) return &value;
    }
    return nullptr;
}

// Reads "#rgb", "#rrggbb" or one of the names below, in either case and with spaces around it. On
// false the caller's colour is untouched.
bool ParseColor(TextView s, std::uint32_t& colour) {
    s = Trim(s);
    if (!s.empty() && s[0] == u'#') {
        const TextView hex = s.substr(1);
        int v[6];
        for (size_t i = 0; i < hex.size() && i < 6; ++i) {
            const char16_t c = LowerAZ(hex[i]);
            if (c >= u'0' && c <= u'9') v[i] = c - u'0';
            else if (c >= u'a' && c <= u'f') v[i] = c - u'a' + 10;
            else return false;
        }
        // A short digit stands for itself doubled, which is times 17: "#fc0" gives 255, 204, 0.
        // Only lengths 3 and 6 pass, so digits beyond the six checked above are refused and unset
        // entries of v are not read.
        if (hex.size() == 3) {
            colour = Rgb(v[0] * 17, v[1] * 17, v[2] * 17);
            return true;
        }
        if (hex.size() == 6) {
            colour = Rgb(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
            return true;
        }
        return false;
    }
    static const std::pair<const char16_t*, std::uint32_t> kNames[] = {
        {u"black", Rgb(0, 0, 0)},          {u"white", Rgb(255, 255, 255)},  {u"red", Rgb(255, 0, 0)},
        {u"green", Rgb(0, 128, 0)},        {u"blue", Rgb(0, 0, 255)},       {u"yellow", Rgb(255, 255, 0)},
        {u"gray", Rgb(128, 128, 128)},     {u"grey", Rgb(128, 128, 128)},   {u"silver", Rgb(192, 192, 192)},
        {u"navy", Rgb(0, 0, 128)},         {u"maroon", Rgb(128, 0, 0)},     {u"purple", Rgb(128, 0, 128)},
        {u"teal", Rgb(0, 128, 128)},       {u"olive", Rgb(128, 128, 0)},    {u"lime", Rgb(0, 255, 0)},
        {u"aqua", Rgb(0, 255, 255)},       {u"fuchsia", Rgb(255, 0, 255)},  {u"orange", Rgb(255, 165, 0)}};
    const Text lower = LowerAZ(s);
    for (const auto& [name, value] : kNames) {
        if (lower == name) {
            colour = value;
            return true;
        }
    }
    return false;
}

bool ParseResAddress(TextView address, Text& path, int& number) {
    constexpr TextView kScheme = u"res://";
    if (address.size() <= kScheme.size() || !EqualsNoCaseAZ(address.substr(0, kScheme.size()), kScheme)) return false;
    const TextView rest = address.substr(kScheme.size());
    const size_t img = LowerAZ(rest).rfind(u"/img/");
    if (img == TextView::npos || img == 0) return false;
    const TextView digits = rest.substr(img + 5);
    // Five digits at most keep the number well within an int.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of(u"0123456789") != TextView::npos) return false;
    path = Text(rest.substr(0, img));
    number = ToInt(digits);
    return number > 0;
}

namespace {

// Script and style blocks are raw text up to their end tag ("a<b" in a script is no tag): their
// contents are taken out before the tokenizer sees the document, the style sheet kept aside.
Text TakeRawBlocks(TextView html, Text& css) {
    Text out;
    out.reserve(html.size());
    // Searches run on the lower-case copy, but text is cut from the original at the same
    // positions; this needs both to have the same length.
    const Text lower = LowerAZ(html);
    size_t pos = 0;
    while (pos < html.size()) {
        size_t at = lower.find(u'<', pos);
        if (at == Text::npos) break;
        const TextView rest = TextView(lower).substr(at + 1);
        const bool script = rest.substr(0, 6) == u"script", style = rest.substr(0, 5) == u"style";
        const size_t nameEnd = at + 1 + (script ? 6 : 5);
        // A longer name that merely begins alike, such as "<styles>", is an ordinary tag. Copying
        // just past its "<" lets the search go on from there.
        if ((!script && !style) || (nameEnd < lower.size() && IsNameChar(lower[nameEnd]))) {
            out.append(html.substr(pos, at + 1 - pos));
            pos = at + 1;
            continue;
        }
        const size_t open = lower.find(u'>', nameEnd);
        // The tag has no end, so the rest of the source is copied unchanged after the loop.
        if (open == Text::npos) break;
        const size_t close = lower.find(script ? u"</script" : u"</style", open);
        // Without an end tag the block runs to the end of the document.
        const size_t contentEnd = close == Text::npos ? html.size() : close;
        // Both tags stay in the output and only the content goes. For "<style>a{}</style>", open
        // is 6 and close is 10: "<style>" is copied, the three characters "a{}" go to css, and the
        // search resumes at "</style>", which the builder needs to leave its skipping state.
        out.append(html.substr(pos, open + 1 - pos));
        if (style) css += html.substr(open + 1, contentEnd - open - 1);
        pos = contentEnd;
    }
    if (pos < html.size()) out.append(html.substr(pos));
    return out;
}

}  // namespace

void ParseHtml(TextView html, WebDom& dom) {
    Text css;
    const Text rest = TakeRawBlocks(html, css);
    DomBuilder builder(dom);
    builder.LoadText(rest);
    builder.Parse();
    dom.css = std::move(css);
}

void ApplyStyles(WebDom& dom) {
    std::vector<StyleRule> rules;
    ParseStyleSheet(dom.css, rules);
    WebStyle initial;
    initial.display = WebDisplay::kBlock;
    StyleTree(*dom.root, initial, rules);
    // The walk has just rewritten the root's style, so block display has to be set after it.
    dom.root->style.display = WebDisplay::kBlock;
}

void CXWebPage::Rebuild() {
    ParseHtml(html, dom);
    ApplyStyles(dom);
}

// Returns null when the picture cannot be found or decoded. That outcome is cached too, so a
// failed address is not fetched again on each call. The cache owns the image; callers only borrow
// the pointer.
const RgbaImage* CXWebPage::Image(TextView source) {
    const Text address = ResolveAddress(location, Trim(source));
    auto found = images_.find(address);
    if (found != images_.end()) return found->second.get();
    std::unique_ptr<RgbaImage> image;
    std::string bytes;
    auto part = parts.find(address);
    // A part may be listed under the address just as the page writes it, so that is tried before
    // fetching.
    if (part == parts.end()) part = parts.find(Text(Trim(source)));
    bool have = part != parts.end();
    if (have) bytes = part->second;
    else if (fetch) have = fetch(address, bytes);
    if (have) {
        image = std::make_unique<RgbaImage>();
        // The decode callback gets its turn only when the bytes are not a PNG that can be read; if
        // both fail the image becomes null.
        if (!DecodePng(bytes, *image) && !(decode && decode(bytes, *image))) image.reset();
    }
    // The plain pointer has to be taken before the move empties the owning one.
    const RgbaImage* result = image.get();
    images_[address] = std::move(image);
    return result;
}

}  // namespace lc
