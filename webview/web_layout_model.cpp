/*
 * Turns a styled node tree into a flat WebLayout of draw items, links and text runs with pixel
 * positions. LayoutWebPage starts LayoutContent at the root; it gathers neighbouring inline
 * children into a list of atoms and hands block children to LayoutBlockChild, which calls it again
 * for their content. LayoutInline breaks the atoms into lines, and PlaceLine positions each line,
 * emits its items and moves y down. Intrinsic and its helpers walk the same tree for the narrowest
 * and widest widths without placing anything. Fonts, measured widths and link numbers are kept by
 * address, so the tree must not change during a layout.
 */
#include "webview/web_layout_model.h"

#include <algorithm>

#include "util/color.h"
#include "webview/web_layouter_model.h"

namespace lc {
namespace web_layout {
namespace {

// The no-break space (U+00A0) is left out on purpose of the rule: it stays inside a word, where it
// neither collapses nor lets a line break.
bool IsWhite(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Table rows and cells count too, so one met outside a table is laid out as an ordinary block.
bool IsBlockLevel(WebDisplay d) {
    return d == WebDisplay::kBlock || d == WebDisplay::kListItem || d == WebDisplay::kTable ||
           d == WebDisplay::kRowGroup || d == WebDisplay::kRow || d == WebDisplay::kCell;
}

// LayoutContent begins every box with a fresh atom list, so a link that encloses the box has to be
// found again from its ancestors. An `a` without href is passed over and the search goes on
// upwards.
const Text* NearestHref(const WebNode* node) {
    for (; node; node = node->parent) {
        if (node->tag == u"a") {
            if (const Text* href = node->Attribute(u"href")) return href;
        }
    }
    return nullptr;
}

// Tells whether the element needs kOpen and kClose atoms. Top or bottom padding alone is not
// tested, as it would neither paint anything nor widen the line.
bool HasInlineBox(const WebStyle& s) {
    return s.hasBackground || s.border[kLeft] || s.border[kRight] || s.border[kTop] || s.border[kBottom] ||
           s.padding[kLeft] || s.padding[kRight];
}

}  // namespace

int Layouter::FontIndex(const WebStyle& s) {
    // Asked for every atom: each style's answer is kept (the styles do not change while laid out).
    const auto known = styleFonts_.find(&s);
    if (known != styleFonts_.end()) return known->second;
    const int font = FontIndex(WebFont{PrimaryFace(s), s.fontSize, s.bold, s.italic, s.underline});
    styleFonts_.emplace(&s, font);
    return font;
}

// Finds the font or adds it. out_.fonts and infos_ grow together, so one index serves both; the
// draw items carry that index as well.
int Layouter::FontIndex(const WebFont& font) {
    for (size_t i = 0; i < out_.fonts.size(); ++i) {
        if (out_.fonts[i] == font) return int(i);
    }
    out_.fonts.push_back(font);
    FontInfo info;
    info.ascent = metrics_.Ascent(font);
    info.descent = metrics_.Descent(font);
    info.space = metrics_.TextWidth(font, u" ");
    infos_.push_back(info);
    return int(out_.fonts.size() - 1);
}

// The first family that the system has, with each name asked for only once. If none is there, the
// style's first family is returned all the same.
const Text& Layouter::PrimaryFace(const WebStyle& s) {
    if (!s.faces) return s.face;
    for (const Text& face : *s.faces) {
        auto known = hasFace_.find(face);
        if (known == hasFace_.end()) known = hasFace_.emplace(face, metrics_.HasFace(face)).first;
        if (known->second) return face;
    }
    return s.face;
}

// Chooses a font for one character: the primary one, then the page's other families, then
// kFallbackFaces. ASCII is taken to be in every primary font and is not looked up.
int Layouter::FontFor(const WebStyle& s, int primary, char32_t c) {
    if (c < 0x80 || metrics_.HasChar(out_.fonts[size_t(primary)], c)) return primary;
    // A copy in which only the face changes, so a fallback keeps the size, weight and slant. When
    // tryFace returns true it has left the matching face in here for FontIndex.
    WebFont font = out_.fonts[size_t(primary)];
    auto tryFace = [&](const Text& face) {
        if (face == out_.fonts[size_t(primary)].face) return false;
        auto known = hasFace_.find(face);
        if (known == hasFace_.end()) known = hasFace_.emplace(face, metrics_.HasFace(face)).first;
        if (!known->second) return false;
        font.face = face;
        return metrics_.HasChar(font, c);
    };
    if (s.faces) {
        for (const Text& face : *s.faces) {
            if (tryFace(face)) return FontIndex(font);
        }
    }
    for (size_t i = 0; i < kFallbackFaceCount; ++i) {
        if (tryFace(Text(kFallbackFaces[i]))) return FontIndex(font);
    }
    return primary;  // no font has it: the page's own draws its box
}

// Height of a line of text above and below its baseline. A `font` of -1 stands for the style's own
// font.
void Layouter::TextExtent(const WebStyle& s, int& above, int& below, int font) {
    const FontInfo& f = Info(font >= 0 ? font : FontIndex(s));
    const int natural = f.ascent + f.descent;
    int line = natural;
    if (s.linePx > 0) line = s.linePx;
    else if (s.lineFactor > 0) line = ClampedPx(float(s.fontSize) * s.lineFactor + 0.5f);
    // The difference to the natural height is split over both sides: ascent 12, descent 4 and a
    // line of 24 give half 4, above 16, below 8. A line lower than the font makes `half` negative.
    // Taking `below` as the rest keeps the sum exact when the difference is odd.
    const int half = (line - natural) / 2;
    above = f.ascent + half;
    below = line - above;
}

// Cuts a word where the font has to change or where a line may break without a space. "ab漢字"
// becomes "ab", "漢" and "字" with an empty breakable space between each two.
void Layouter::AddWord(TextView w, const WebNode& node, const Text* href, std::vector<Atom>& atoms) {
    const WebStyle& s = node.style;
    const int primary = FontIndex(s);
    size_t start = 0;
    // Not yet chosen. piece() uses it as an index, so it must not run before the first character
    // has set it; the tests for i > 0 below see to that.
    int font = -1;
    char32_t previous = 0;
    auto piece = [&](size_t end) {
        if (end <= start) return;
        Atom a;
        a.kind = Atom::kWord;
        a.node = &node;
        a.text = Text(w.substr(start, end - start));
        a.width = metrics_.TextWidth(out_.fonts[size_t(font)], a.text);
        a.href = href;
        // -1 marks the style's own font, so that only the pieces in a fallback font carry an
        // index.
        a.font = font == primary ? -1 : font;
        atoms.push_back(std::move(a));
        start = end;
    };
    // Plain ASCII, the common case: one piece in the style's font.
    if (std::all_of(w.begin(), w.end(), [](char16_t c) { return c < 0x80; })) {
        font = primary;
        piece(w.size());
        return;
    }
    for (size_t i = 0; i < w.size();) {
        char32_t c = w[i];
        size_t length = 1;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 1F600. An
            // unpaired half is handled as a character by itself.
            c = 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            length = 2;
        }
        const int want = FontFor(s, primary, c);
        const bool soft = i > 0 && !s.nowrap && CanBreakBetween(previous, c);
        // The piece is closed before `font` takes its new value, since piece() measures with the
        // font of the characters already passed.
        if (i > 0 && (soft || want != font)) piece(i);
        if (soft) {
            // A space without text: LayoutInline may end a line here, but nothing is drawn and no
            // space is reported for it.
            Atom a;
            a.kind = Atom::kSpace;
            a.node = &node;
            a.href = href;
            a.breakable = true;
            atoms.push_back(std::move(a));
        }
        font = want;
        previous = c;
        i += length;
    }
    piece(w.size());
}

// Breaks words wider than the whole line, which LayoutInline could not wrap, and puts an empty
// breakable space between the parts. Words under nowrap stay whole.
void Layouter::SplitLongWords(std::vector<Atom>& atoms, int width) {
    if (width <= 0) return;
    // Most lists need no split, so a first pass looks for one before the list is rebuilt.
    bool any = false;
    for (const Atom& a : atoms) any = any || (a.kind == Atom::kWord && a.width > width && !a.node->style.nowrap);
    if (!any) return;
    std::vector<Atom> out;
    for (Atom& a : atoms) {
        if (a.kind != Atom::kWord || a.width <= width || a.node->style.nowrap) {
            out.push_back(std::move(a));
            continue;
        }
        const WebFont& font = out_.fonts[size_t(AtomFont(a))];
        // A view into a.text, which is why `a` is copied for each part below and not moved.
        TextView rest(a.text);
        while (!rest.empty()) {
            // The longest start that fits, at least one character (a surrogate pair stays whole).
            size_t take = 0;
            int taken = 0;
            for (size_t n = 1; n <= rest.size(); ++n) {
                // Cutting here would separate the two halves of a surrogate pair.
                if (n < rest.size() && rest[n] >= 0xDC00 && rest[n] < 0xE000) continue;
                const int w = metrics_.TextWidth(font, rest.substr(0, n));
                if (w > width && take > 0) break;
                take = n;
                taken = w;
                // Reached when even the first character is too wide. It is taken anyway, otherwise
                // `rest` would never get shorter.
                if (w > width) break;
            }
            Atom part = a;
            part.text = Text(rest.substr(0, take));
            part.width = taken;
            out.push_back(std::move(part));
            rest.remove_prefix(take);
            if (!rest.empty()) {
                Atom soft;
                soft.kind = Atom::kSpace;
                soft.node = a.node;
                soft.href = a.href;
                soft.breakable = true;
                out.push_back(std::move(soft));
            }
        }
    }
    atoms = std::move(out);
}

// emplace leaves an existing entry alone, so a link keeps its first number and a new one gets the
// next, from 0. The pieces of one link on several lines therefore share a number.
int Layouter::LinkNumber(const Text* href) {
    return linkNumbers_.emplace(href, int(linkNumbers_.size())).first->second;
}

void Layouter::AddText(TextView text, const WebNode& node, const Text* href, std::vector<Atom>& atoms) {
    const WebStyle& s = node.style;
    const int font = FontIndex(s);
    // Preformatted text: each source line goes to AddWord in one go with its spaces, so they keep
    // their full width and are no places to break.
    if (s.pre) {
        size_t pos = 0;
        while (pos <= text.size()) {
            size_t end = text.find(u'\n', pos);
            if (end == TextView::npos) end = text.size();
            TextView line = text.substr(pos, end - pos);
            if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
            Text expanded;
            // A tab becomes four spaces wherever it stands; it does not move to a tab stop.
            for (const char16_t c : line) expanded += c == u'\t' ? Text(4, u' ') : Text(1, c);
            if (!expanded.empty()) AddWord(expanded, node, href, atoms);
            // A break stands only where there was a newline, not after the last line of the text.
            if (end < text.size()) {
                Atom br;
                br.kind = Atom::kBreak;
                br.node = &node;
                atoms.push_back(br);
            }
            pos = end + 1;
        }
        return;
    }
    size_t pos = 0;
    while (pos < text.size()) {
        if (IsWhite(text[pos])) {
            while (pos < text.size() && IsWhite(text[pos])) ++pos;
            // One space stands for any run, also across element boundaries.
            bool afterSpace = false;
            for (auto it = atoms.rbegin(); it != atoms.rend(); ++it) {
                if (it->kind == Atom::kOpen || it->kind == Atom::kClose || it->kind == Atom::kAnchor) continue;
                afterSpace = it->kind == Atom::kSpace || it->kind == Atom::kBreak;
                break;
            }
            // Also drops white space at the very start. For "a <b> b</b>" the look back steps over
            // the opening marker, finds the space after "a" and adds no second one.
            if (afterSpace || atoms.empty()) continue;
            Atom a;
            a.kind = Atom::kSpace;
            a.node = &node;
            a.text = u" ";
            a.width = Info(font).space;
            a.href = href;
            // Under nowrap the space keeps its width but offers no place to break.
            a.breakable = !s.nowrap;
            atoms.push_back(std::move(a));
            continue;
        }
        const size_t start = pos;
        while (pos < text.size() && !IsWhite(text[pos])) ++pos;
        AddWord(text.substr(start, pos - start), node, href, atoms);
    }
}

void Layouter::CollectElement(const WebNode& element, const Text* href, std::vector<Atom>& atoms) {
    const WebStyle& s = element.style;
    if (s.display == WebDisplay::kNone) return;
    // Anchors go in before the tests for br and img, so those can be jump targets too. An element
    // with both attributes gets two anchors.
    if (element.Attribute(u"id") || element.Attribute(u"name")) {
        for (const char16_t* name : {u"id", u"name"}) {
            const Text* value = element.Attribute(name);
            if (!value || value->empty()) continue;
            Atom a;
            a.kind = Atom::kAnchor;
            a.node = &element;
            a.text = *value;
            atoms.push_back(std::move(a));
        }
    }
    if (element.tag == u"br") {
        Atom a;
        a.kind = Atom::kBreak;
        a.node = &element;
        atoms.push_back(a);
        return;
    }
    if (element.tag == u"img") {
        const Text* src = element.Attribute(u"src");
        int w = 0, h = 0;
        const bool known = src && metrics_.ImageSize(*src, w, h);
        const int fontSize = element.parent ? element.parent->style.fontSize : s.fontSize;
        if (s.width.unit != WebLength::kAuto || s.height.unit != WebLength::kAuto) {
            // A 200 x 100 picture with only width 50 given gets height 100 * 50 / 200 = 25. If the
            // picture's own size is not known, the missing side equals the given one and the space
            // is square.
            const int sw = s.width.Resolve(fontSize, -1), sh = s.height.Resolve(fontSize, -1);
            // One given side keeps the picture's proportions.
            if (sw >= 0 && sh >= 0) w = sw, h = sh;
            else if (sw >= 0) h = known && w ? h * sw / w : sw, w = sw;
            else if (sh >= 0) w = known && h ? w * sh / h : sh, h = sh;
        } else if (!known) {
            // Neither a picture size nor a given one: the alternative text flows in its place, in
            // the style of the img element, or nothing at all.
            const Text* alt = element.Attribute(u"alt");
            if (alt && !alt->empty()) AddText(*alt, element, href, atoms);
            return;
        }
        Atom a;
        a.kind = Atom::kImage;
        a.node = &element;
        a.text = src ? *src : Text();
        a.width = std::max(0, w);
        a.height = std::max(0, h);
        a.href = href;
        atoms.push_back(std::move(a));
        return;
    }
    // An inner link replaces the outer one for its content; an `a` without href leaves the outer
    // one in force.
    if (element.tag == u"a") {
        if (const Text* own = element.Attribute(u"href")) href = own;
    }
    const bool box = HasInlineBox(s);
    if (box) {
        Atom open;
        open.kind = Atom::kOpen;
        open.node = &element;
        // The marker is as wide as the box's left margin, border and padding together, so the line
        // makes room for them like for a word.
        open.width = s.margin[kLeft].Resolve(0) + s.border[kLeft] + s.padding[kLeft];
        open.href = href;
        atoms.push_back(open);
    }
    // The display of these children is not looked at beyond "none": a block inside an inline
    // element flows as inline content.
    for (const auto& child : element.children) {
        if (child->IsText()) AddText(child->text, *child, href, atoms);
        else CollectElement(*child, href, atoms);
    }
    if (box) {
        Atom close;
        close.kind = Atom::kClose;
        close.node = &element;
        close.width = s.margin[kRight].Resolve(0) + s.border[kRight] + s.padding[kRight];
        close.href = href;
        atoms.push_back(close);
    }
}

// Fills lines greedily. `segment` holds the atoms since the last place to break, `line` what is
// settled for the current line; commit() moves the one to the other and starts a new line first if
// it would not fit.
void Layouter::LayoutInline(std::vector<Atom>& atoms, const WebNode& block, int x, int& y, int width) {
    openBoxes_.clear();
    // The split uses the width of the first line, the narrower one when the indent is positive. A
    // negative indent does not make the limit larger.
    SplitLongWords(atoms, width - std::max(0, block.style.textIndent));
    // Text runs carry this number; it also goes up at each break, so text before and after a br
    // belongs to different blocks.
    ++block_;
    std::vector<size_t> line, segment;
    int lineWidth = 0, segmentWidth = 0;
    bool first = true, visibleInLine = false;
    auto lineHasVisible = [&]() { return visibleInLine; };
    // `forced` makes a line even if it shows nothing, as the second of two br needs; `last` keeps
    // it from being justified.
    auto finish = [&](bool forced, bool last) {
        const bool visible = lineHasVisible();
        if (!visible && !forced) {
            // Nothing to show: anchors keep their place, no line is made.
            for (const size_t i : line) {
                if (atoms[i].kind == Atom::kAnchor) anchors_.emplace_back(atoms[i].text, y);
            }
        } else {
            PlaceLine(atoms, line, block, x, y, width, first ? block.style.textIndent : 0, last);
            first = false;
        }
        line.clear();
        lineWidth = 0;
        visibleInLine = false;
    };
    auto commit = [&]() {
        // Spaces at the end of the segment may hang over the edge, as PlaceLine removes them: a 40
        // px word with a 4 px space fits into 40.
        int trailing = 0;
        for (auto it = segment.rbegin(); it != segment.rend(); ++it) {
            const Atom& a = atoms[*it];
            if (a.kind == Atom::kSpace) trailing += a.width;
            else if (Visible(a)) break;
        }
        const int available = width - (first ? block.style.textIndent : 0);
        // A new line is started only if this one already shows something. A segment too wide for
        // any line is thus placed as it is and does not leave an empty line above it.
        if (lineHasVisible() && lineWidth + segmentWidth - trailing > available) finish(false, false);
        for (const size_t i : segment) {
            // A line does not begin with a space, also not the one left over from the wrap.
            if (atoms[i].kind == Atom::kSpace && !lineHasVisible()) continue;
            line.push_back(i);
            lineWidth += atoms[i].width;
            visibleInLine = visibleInLine || Visible(atoms[i]);
        }
        segment.clear();
        segmentWidth = 0;
    };
    for (size_t i = 0; i < atoms.size(); ++i) {
        const Atom& a = atoms[i];
        if (a.kind == Atom::kBreak) {
            // The text before the break has to be settled first, and may itself wrap, before the
            // line is ended.
            commit();
            // A break at the very end of a block makes no empty line.
            bool more = false;
            for (size_t j = i + 1; j < atoms.size() && !more; ++j) more = Visible(atoms[j]) || atoms[j].kind == Atom::kBreak;
            finish(more || lineHasVisible(), true);
            ++block_;
            continue;
        }
        segment.push_back(i);
        segmentWidth += a.width;
        if (a.kind == Atom::kSpace && a.breakable) commit();
    }
    commit();
    if (!line.empty()) finish(false, true);
    openBoxes_.clear();
}

// Emits one finished line: trims its end, finds the height and baseline, gives every atom its x,
// paints the inline boxes, then adds the words and pictures. At the end y is the line's bottom.
void Layouter::PlaceLine(const std::vector<Atom>& atoms, std::vector<size_t>& line, const WebNode& block, int x,
                         int& y, int width, int indent, bool last) {
    // Spaces at the end of a line take no room.
    bool spaceAfter = false;
    while (!line.empty()) {
        const Atom& a = atoms[line.back()];
        // Remembers that a real space was dropped, which the last text run reports, so that text
        // joined from the runs can have it back. An empty break does not count.
        spaceAfter = spaceAfter || (a.kind == Atom::kSpace && !IsSoftBreak(a));
        if (a.kind == Atom::kSpace) line.pop_back();
        else if (a.kind == Atom::kClose || a.kind == Atom::kAnchor) {
            // Look past markers for a trailing space.
            size_t k = line.size() - 1;
            while (k > 0 && (atoms[line[k]].kind == Atom::kClose || atoms[line[k]].kind == Atom::kAnchor)) --k;
            if (atoms[line[k]].kind == Atom::kSpace) {
                spaceAfter = spaceAfter || !IsSoftBreak(atoms[line[k]]);
                // Only the space is taken out; the markers behind it stay, because the boxes still
                // need closing and the anchors recording.
                line.erase(line.begin() + long(k));
            }
            else break;
        } else break;
    }
    int above = 0, below = 0;
    TextExtent(block.style, above, below);  // the block's own line, even around a picture alone
    int lineWidth = 0;
    for (const size_t i : line) {
        const Atom& a = atoms[i];
        lineWidth += a.width;
        if (a.kind == Atom::kWord || (a.kind == Atom::kSpace && !IsSoftBreak(a))) {
            int ab, be;
            // Measured with the atom's own font, as a fallback font may be taller than the style's
            // and needs a higher line.
            TextExtent(a.node->style, ab, be, AtomFont(a));
            above = std::max(above, ab);
            below = std::max(below, be);
        } else if (a.kind == Atom::kImage) {
            const WebStyle& s = a.node->style;
            int up = a.height + s.valignPx, down = -s.valignPx;
            if (s.valign == 2) {
                // Middle alignment puts the picture's centre a quarter of the font size above the
                // baseline: height 40 and font size 16 give up 24 and down 16.
                const int half = (a.node->parent ? a.node->parent->style.fontSize : s.fontSize) / 4;
                up = a.height / 2 + half;
                down = a.height - up;
            }
            above = std::max(above, up);
            below = std::max(below, down);
        }
    }
    const int top = y, baseline = y + above, bottom = baseline + below;
    int cursor = x + indent;
    // Negative when a word or picture is wider than the line; the line then starts at the left
    // whatever the alignment.
    const int free = width - indent - lineWidth;
    if (free > 0 && block.style.align == 1) cursor += free / 2;
    if (free > 0 && block.style.align == 2) cursor += free;
    // Only the first line after LayoutBlockChild asked for it counts; the list marker is set on
    // this baseline.
    if (wantBaseline_ && firstBaseline_ < 0) firstBaseline_ = baseline;

    // Justified: the room left over goes to the spaces between the words, except on the last line.
    int gaps = 0;
    if (block.style.align == 3 && !last && free > 0) {
        for (const size_t i : line) gaps += atoms[i].kind == Atom::kSpace && !IsSoftBreak(atoms[i]);
    }
    // Positions first, so that the inline boxes' backgrounds go under the text.
    std::vector<int> at(line.size());
    for (size_t k = 0, gap = 0; k < line.size(); ++k) {
        at[k] = cursor;
        cursor += atoms[line[k]].width;
        if (gaps > 0 && atoms[line[k]].kind == Atom::kSpace && !IsSoftBreak(atoms[line[k]])) {
            // Differences of running totals lose no pixel to rounding: 10 px over 3 gaps gives 3,
            // 3 and 4.
            cursor += int(long(free) * long(gap + 1) / gaps - long(free) * long(gap) / gaps);
            ++gap;
        }
    }
    const int lineEnd = cursor;
    // An inline box is as high as its own font plus padding and border, not as the line. Its
    // vertical padding may reach past the line without moving the neighbouring ones.
    auto boxRect = [&](const WebNode& node, int left, int right) {
        const WebStyle& s = node.style;
        const FontInfo& f = InfoOf(s);
        return WebRect{left, baseline - f.ascent - s.padding[kTop] - s.border[kTop], right,
                       baseline + f.descent + s.padding[kBottom] + s.border[kBottom]};
    };
    auto paintBox = [&](const OpenBox& box, int right, bool last) {
        const WebStyle& s = box.node->style;
        const WebRect r = boxRect(*box.node, box.start, right);
        if (s.hasBackground) Fill(r, s.background);
        Borders(s, r, box.firstFragment, last);
    };
    // Boxes left open by the line before go on here from the left edge, and no longer as their
    // first fragment, so that Borders can tell a continued box from one that begins.
    std::vector<OpenBox> open = openBoxes_;
    for (OpenBox& box : open) {
        box.start = x + indent;
        box.firstFragment = false;
    }
    for (size_t k = 0; k < line.size(); ++k) {
        const Atom& a = atoms[line[k]];
        if (a.kind == Atom::kOpen) {
            // The marker's width includes the margin, but the painted box begins after it.
            open.push_back(OpenBox{a.node, at[k] + a.node->style.margin[kLeft].Resolve(0), true});
        } else if (a.kind == Atom::kClose) {
            // Searched from the innermost box outwards, since boxes close in the reverse order of
            // opening.
            for (size_t b = open.size(); b-- > 0;) {
                if (open[b].node == a.node) {
                    paintBox(open[b], at[k] + a.width - a.node->style.margin[kRight].Resolve(0), true);
                    open.erase(open.begin() + long(b));
                    break;
                }
            }
        }
    }
    // Boxes that go on in the next line are painted to the end of this one, not as the last
    // fragment, and handed over through openBoxes_.
    for (const OpenBox& box : open) paintBox(box, lineEnd, false);
    openBoxes_ = open;

    // Words, pictures, links and anchors.
    for (size_t k = 0; k < line.size();) {
        const Atom& a = atoms[line[k]];
        if (a.kind == Atom::kAnchor) {
            anchors_.emplace_back(a.text, top);
            ++k;
            continue;
        }
        if (a.kind == Atom::kImage) {
            const WebStyle& s = a.node->style;
            int up = a.height + s.valignPx;
            // Has to match the `up` of the height pass above, or the picture would stand outside
            // the room made for it.
            if (s.valign == 2) up = a.height / 2 + (a.node->parent ? a.node->parent->style.fontSize : s.fontSize) / 4;
            const WebRect r{at[k], baseline - up, at[k] + a.width, baseline - up + a.height};
            out_.items.push_back(WebDrawItem{WebDrawItem::kImage, r, 0, -1, a.text});
            if (a.href) out_.links.push_back(WebLink{r, *a.href, LinkNumber(a.href)});
            ++k;
            continue;
        }
        if (a.kind != Atom::kWord && a.kind != Atom::kSpace) {
            ++k;
            continue;
        }
        // One item per word with the spaces after it: each word stands where the layout measured
        // it, whatever the system makes of a longer string's width.
        Text run = a.text;
        // The item may also begin with a space, namely one that belongs to another element or link
        // than the word before it.
        const int start = at[k];
        size_t j = k + 1;
        while (j < line.size()) {
            const Atom& b = atoms[line[j]];
            // A space of another element or link has its own colour, underline or target and so
            // gets an item of its own.
            if (b.kind != Atom::kSpace || b.node != a.node || b.href != a.href) break;
            run += b.text;
            ++j;
        }
        // Where the next atom starts, so a space stretched by justification is covered by the item
        // and by its link.
        const int end = j < line.size() ? at[j] : lineEnd;
        const WebStyle& s = a.node->style;
        const int font = AtomFont(a);
        const FontInfo& f = Info(font);
        // The run points to the item added next, so it has to be pushed before the item changes
        // the count.
        out_.runs.push_back(WebTextRun{out_.items.size(), line_, block_});
        out_.items.push_back(
            WebDrawItem{WebDrawItem::kText, {start, baseline - f.ascent, end, baseline + f.descent}, s.color, font, run});
        if (a.href) {
            const WebRect r{start, top, end, bottom};
            const int number = LinkNumber(a.href);
            // Words of one link on one line share a rectangle, even across a gap of up to 8 px; on
            // the next line the different top starts a new one.
            if (!out_.links.empty() && out_.links.back().index == number && out_.links.back().rect.top == top &&
                out_.links.back().rect.right >= start - 8)
                out_.links.back().rect.right = end;
            else
                out_.links.push_back(WebLink{r, *a.href, number});
        }
        k = j;
    }
    // The test is for lines without text, where the last run belongs to an earlier line and must
    // keep its own answer.
    if (!out_.runs.empty() && out_.runs.back().line == line_) out_.runs.back().spaceAfter = spaceAfter;
    ++line_;
    y = bottom;
}

// Stacks the children from y down and returns the height they take. `definite` is the height that
// percentages refer to, or -1 if the box has none fixed.
int Layouter::LayoutContent(const WebNode& box, int x, int y, int width, int definite) {
    int cy = y, pendingMargin = 0, listIndex = 0;
    std::vector<Atom> atoms;
    const Text* href = NearestHref(&box);
    auto flush = [&]() {
        if (atoms.empty()) return;
        // The margin left by the block above is used up only if the inline content shows
        // something. White space between two blocks leaves it pending, so their margins still
        // overlap.
        for (const Atom& a : atoms) {
            if (Visible(a)) {
                cy += pendingMargin;
                pendingMargin = 0;
                break;
            }
        }
        LayoutInline(atoms, box, x, cy, width);
        atoms.clear();
    };
    for (const auto& child : box.children) {
        if (child->IsText()) {
            AddText(child->text, *child, href, atoms);
            continue;
        }
        const WebDisplay display = child->style.display;
        if (display == WebDisplay::kNone) continue;
        if (IsBlockLevel(display)) {
            flush();
            // Counts the list items of this box alone, so a nested list starts again at 1.
            if (display == WebDisplay::kListItem) ++listIndex;
            LayoutBlockChild(*child, x, cy, width, pendingMargin, definite, listIndex);
        } else {
            CollectElement(*child, href, atoms);
        }
    }
    flush();
    // The last child's bottom margin becomes part of this box's height; it does not overlap with
    // the parent's own margin.
    cy += pendingMargin;
    return cy - y;
}

// Places one block at y, moves y to its bottom edge and leaves its bottom margin in pendingMargin
// for whatever follows.
void Layouter::LayoutBlockChild(const WebNode& child, int x, int& y, int width, int& pendingMargin, int definite,
                                int listIndex) {
    const WebStyle& s = child.style;
    const int mt = s.margin[kTop].Resolve(width), mb = s.margin[kBottom].Resolve(width);
    // Margins of neighbouring blocks overlap: the larger one is the gap.
    y += std::max(pendingMargin, mt);
    pendingMargin = 0;
    Anchor(child, y);
    int own = -1;  // the block's height when it is fixed
    // This is the height of the content without padding and border. A percentage counts only when
    // the parent's height is fixed; otherwise the content decides.
    if (s.height.unit == WebLength::kPx) own = int(s.height.value);
    else if (s.height.unit == WebLength::kPercent && definite >= 0) own = s.height.Resolve(definite);
    // A table sizes itself in LayoutTable, so the width, border and marker steps below do not
    // apply to it.
    if (s.display == WebDisplay::kTable) {
        y += LayoutTable(child, x, y, width, own >= 0 ? own : -1);
        pendingMargin = mb;
        return;
    }
    const int bl = s.border[kLeft], br = s.border[kRight], bt = s.border[kTop], bb = s.border[kBottom];
    const int pl = s.padding[kLeft], pr = s.padding[kRight], pt = s.padding[kTop], pb = s.padding[kBottom];
    const bool autoLeft = s.margin[kLeft].unit == WebLength::kAuto, autoRight = s.margin[kRight].unit == WebLength::kAuto;
    int ml = s.margin[kLeft].Resolve(width), mr = s.margin[kRight].Resolve(width);
    // A given width is that of the content alone; an automatic one is what margins, borders and
    // padding leave. In 800 px with 10, 1 and 5 on each side that is 768.
    int contentWidth = s.width.unit != WebLength::kAuto ? s.width.Resolve(width) : width - ml - mr - bl - br - pl - pr;
    if (s.maxWidth.unit != WebLength::kAuto) contentWidth = std::min(contentWidth, s.maxWidth.Resolve(width));
    contentWidth = std::max(0, contentWidth);
    const int boxWidth = contentWidth + bl + br + pl + pr;
    // Two automatic margins centre the box: 600 in 800 gives 100 on the left. If only the left one
    // is automatic, the box goes to the right edge. A box that is too wide starts at x.
    if (autoLeft && autoRight) ml = std::max(0, (width - boxWidth) / 2);
    else if (autoLeft) ml = std::max(0, width - boxWidth - mr);
    const int left = x + ml;
    // The height is known only after the content is laid out, but the background must come before
    // it among the items, so its place is kept now and filled in below.
    const size_t background = s.hasBackground ? ReserveFill() : size_t(-1);

    const bool listItem = s.display == WebDisplay::kListItem && !s.listNone;
    // Saved because a list item may contain further list items, each of which looks for a first
    // baseline of its own.
    const int savedBaseline = firstBaseline_;
    const bool savedWant = wantBaseline_;
    if (listItem) {
        firstBaseline_ = -1;
        wantBaseline_ = true;
    }
    int contentHeight = LayoutContent(child, left + bl + pl, y + bt + pt, contentWidth, own);
    // A fixed height acts as a minimum: longer content makes the box grow.
    if (own >= 0) contentHeight = std::max(contentHeight, own);
    contentHeight = std::max(contentHeight, s.minHeight);
    const WebRect r{left, y, left + boxWidth, y + bt + pt + contentHeight + pb + bb};
    if (background != size_t(-1)) SetFill(background, r, s.background);
    Borders(s, r);

    if (listItem) {
        const bool ordered = child.parent && child.parent->tag == u"ol";
        const Text marker = ordered ? FromInt(listIndex) + u"." : Text(u"\u2022");
        const int font = FontIndex(s);
        const FontInfo& f = Info(font);
        // An item without a line of its own gets its marker where the baseline of a first line
        // would be.
        const int baseline = firstBaseline_ >= 0 ? firstBaseline_ : r.top + bt + pt + f.ascent;
        const int markerWidth = metrics_.TextWidth(out_.fonts[size_t(font)], marker);
        // Markers are aligned at their right end, left of the content, so "9." and "10." end at
        // the same x.
        const int right = left + bl + pl - (ordered ? 4 : 6);
        out_.items.push_back(WebDrawItem{WebDrawItem::kText,
                                         {right - markerWidth, baseline - f.ascent, right, baseline + f.descent},
                                         s.color, font, marker});
        firstBaseline_ = savedBaseline;
        wantBaseline_ = savedWant;
    }
    y = r.bottom;
    pendingMargin = mb;
}

// The narrowest width is the widest stretch without a place to break, the widest one the longest
// line without wrapping. Words of 30 and 50 with a 4 px space give 50 and 84. Both only ever grow
// here, so a caller can add up several lists.
void Layouter::InlineIntrinsic(const std::vector<Atom>& atoms, int& minWidth, int& maxWidth) {
    int segment = 0, line = 0;
    for (const Atom& a : atoms) {
        if (a.kind == Atom::kBreak) {
            minWidth = std::max(minWidth, segment);
            maxWidth = std::max(maxWidth, line);
            segment = line = 0;
            continue;
        }
        if (a.kind == Atom::kSpace && a.breakable) {
            minWidth = std::max(minWidth, segment);
            segment = 0;
            line += a.width;
            continue;
        }
        segment += a.width;
        line += a.width;
    }
    minWidth = std::max(minWidth, segment);
    maxWidth = std::max(maxWidth, line);
}

// Covers the content alone; the caller adds the box's own padding, border and margins.
void Layouter::Intrinsic(const WebNode& box, int& minWidth, int& maxWidth) {
    // Each box is measured once: tables in tables would otherwise be measured again at every level.
    const auto known = intrinsic_.find(&box);
    if (known != intrinsic_.end()) {
        minWidth = known->second.first;
        maxWidth = known->second.second;
        return;
    }
    MeasureIntrinsic(box, minWidth, maxWidth);
    intrinsic_.emplace(&box, std::make_pair(minWidth, maxWidth));
}

// Follows the walk of LayoutContent, with inline stretches between the blocks, and has to treat
// children the same way, or the widths would not fit the later layout.
void Layouter::MeasureIntrinsic(const WebNode& box, int& minWidth, int& maxWidth) {
    minWidth = maxWidth = 0;
    std::vector<Atom> atoms;
    const Text* href = NearestHref(&box);
    for (const auto& child : box.children) {
        if (child->IsText()) {
            AddText(child->text, *child, href, atoms);
            continue;
        }
        const WebStyle& s = child->style;
        if (s.display == WebDisplay::kNone) continue;
        if (!IsBlockLevel(s.display)) {
            CollectElement(*child, href, atoms);
            continue;
        }
        InlineIntrinsic(atoms, minWidth, maxWidth);
        atoms.clear();
        int cmin = 0, cmax = 0;
        if (s.display == WebDisplay::kTable) {
            // Columns stand side by side, so their widths are added up, where blocks stacked on
            // each other only need the largest.
            Grid grid;
            MeasureTable(*child, grid);
            for (int c = 0; c < grid.columns; ++c) {
                cmin += grid.minW[size_t(c)];
                cmax += grid.maxW[size_t(c)];
            }
            cmin += grid.extras;
            cmax += grid.extras;
        } else {
            Intrinsic(*child, cmin, cmax);
            const int extra = s.border[kLeft] + s.border[kRight] + s.padding[kLeft] + s.padding[kRight];
            cmin += extra;
            cmax += extra;
        }
        // A fixed width sets both limits, but not below what the content needs at least.
        if (s.width.unit == WebLength::kPx) cmin = cmax = std::max(cmin, int(s.width.value));
        const int margins = s.margin[kLeft].Resolve(0) + s.margin[kRight].Resolve(0);
        minWidth = std::max(minWidth, cmin + margins);
        maxWidth = std::max(maxWidth, cmax + margins);
    }
    InlineIntrinsic(atoms, minWidth, maxWidth);
    maxWidth = std::max(maxWidth, minWidth);
}

}  // namespace web_layout

// FontFor tries these in order and takes the first one that is installed and has the character, so
// the order is one of preference.
const char16_t* const kFallbackFaces[] = {
    u"Tahoma", u"Segoe UI", u"Arial", u"Microsoft Sans Serif", u"Arial Unicode MS", u"Microsoft YaHei",
    u"SimSun", u"Yu Gothic", u"MS Gothic", u"Meiryo", u"Malgun Gothic", u"Gulim", u"PMingLiU",
    u"Noto Sans CJK SC", u"Noto Sans", u"DejaVu Sans", u"WenQuanYi Micro Hei", u"Droid Sans Fallback"};
const size_t kFallbackFaceCount = sizeof(kFallbackFaces) / sizeof(kFallbackFaces[0]);

// Allows a line break without a space next to an East Asian character: one wide side is enough,
// unless punctuation forbids it. "漢字" may break, "ab" may not, and "字。" stays together.
bool CanBreakBetween(char32_t before, char32_t after) {
    auto wide = [](char32_t c) {
        return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
               (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFF);
    };
    if (!wide(before) && !wide(after)) return false;
    // Characters that must not begin a line, mainly closing punctuation and small kana. Both
    // tables end with the zero of the string literal, which stops the loops.
    static const char32_t kNoBreakBefore[] = U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01\uFF09\u300D\u300F"
                                             U"\u3011\u3015\u3009\u300B\u30FC\u3005\u3041\u3043\u3045\u3047\u3049"
                                             U"\u3063\u3083\u3085\u3087\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3"
                                             U"\u30E5\u30E7\u30FB\u309D\u309E\u30FD\u30FE.,:;?!)]}\u201D\u2019";
    // Opening brackets and quotes, which must not be left at the end of a line.
    static const char32_t kNoBreakAfter[] = U"\uFF08\u300C\u300E\u3010\u3014\u3008\u300A([{\u201C\u2018";
    for (const char32_t* c = kNoBreakBefore; *c; ++c) {
        if (*c == after) return false;
    }
    for (const char32_t* c = kNoBreakAfter; *c; ++c) {
        if (*c == before) return false;
    }
    return true;
}

namespace {

// Depth first, the node itself before its children. A node is compared before the depth is tested,
// so the default start reaches four levels below the root.
const WebNode* FindTag(const WebNode& node, TextView tag, int depth = 0) {
    if (node.tag == tag) return &node;
    if (depth > 3) return nullptr;  // html, head and body sit near the top
    for (const auto& child : node.children) {
        if (const WebNode* found = FindTag(*child, tag, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

void LayoutWebPage(const WebDom& dom, int width, int height, CXWebMetrics& metrics, WebLayout& out) {
    // Clears whatever an earlier layout left, so `out` can be used again. Without a root it stays
    // empty apart from the width.
    out = WebLayout();
    out.width = width;
    if (!dom.root) return;
    web_layout::Layouter layouter(metrics, out);
    // The view's height is passed as definite, so a height in percent works on the top elements.
    out.height = layouter.LayoutContent(*dom.root, 0, 0, std::max(0, width), std::max(0, height));
    layouter.Finish();
    const WebNode* body = FindTag(*dom.root, u"body");
    const WebNode* html = FindTag(*dom.root, u"html");
    out.canvas = Rgb(0xFF, 0xFF, 0xFF);
    // The body's colour is tested last and wins over that of html; white remains if neither has
    // one.
    if (html && html->style.hasBackground) out.canvas = html->style.background;
    if (body && body->style.hasBackground) out.canvas = body->style.background;
    out.scrolls = !((body && body->style.overflowHidden) || (html && html->style.overflowHidden));
    // Starting at -2 lets the search go two levels deeper than for html and body.
    if (const WebNode* title = FindTag(*dom.root, u"title", -2)) {
        for (const auto& child : title->children) out.title += child->text;
    }
}

}  // namespace lc
