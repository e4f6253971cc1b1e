// The page layout's working parts, shared by the block and inline layout and the table layout.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "webview/web_layout_model.h"

namespace lc::web_layout {

struct Atom {
    enum Kind : std::uint8_t { kWord, kSpace, kImage, kBreak, kOpen, kClose, kAnchor };
    Kind kind = kWord;
    const WebNode* node = nullptr;  // whose style the atom takes
    Text text;                      // word, space, anchor name
    int width = 0;
    int height = 0;                 // image
    const Text* href = nullptr;
    bool breakable = false;         // space: a line may end here
    int font = -1;                  // word: the layout's font when not the style's own
};

// A space of no width and no text: a place a line may end inside a word.
inline bool IsSoftBreak(const Atom& a) {
    return a.kind == Atom::kSpace && a.text.empty();
}

inline bool Visible(const Atom& a) {
    return a.kind == Atom::kWord || a.kind == Atom::kImage;
}

class Layouter {
public:
    Layouter(CXWebMetrics& metrics, WebLayout& out) : metrics_(metrics), out_(out) {}

    int LayoutContent(const WebNode& box, int x, int y, int width, int definite);

private:
    struct FontInfo {
        int ascent = 0;
        int descent = 0;
        int space = 0;
    };
    struct OpenBox {
        const WebNode* node;
        int start;
        bool firstFragment;
    };

    int FontIndex(const WebStyle& s);
    int FontIndex(const WebFont& font);
    // The first family of the style's list that the system has.
    const Text& PrimaryFace(const WebStyle& s);
    // The font for one character: the style's own when it has the character, else the first of
    // the style's other families and then of the fallback families that has it.
    int FontFor(const WebStyle& s, int primary, char32_t c);
    const FontInfo& Info(int font) { return infos_[size_t(font)]; }
    const FontInfo& InfoOf(const WebStyle& s) { return Info(FontIndex(s)); }
    // The line's share above and below the baseline for text in this style (half the leading
    // each), in the given font or the style's own.
    void TextExtent(const WebStyle& s, int& above, int& below, int font = -1);
    int AtomFont(const Atom& a) { return a.font >= 0 ? a.font : FontIndex(a.node->style); }

    void AddText(TextView text, const WebNode& node, const Text* href, std::vector<Atom>& atoms);
    void AddWord(TextView word, const WebNode& node, const Text* href, std::vector<Atom>& atoms);
    // Cuts words wider than `width` into pieces that fit, with soft breaks between them.
    void SplitLongWords(std::vector<Atom>& atoms, int width);
    int LinkNumber(const Text* href);
    void CollectElement(const WebNode& element, const Text* href, std::vector<Atom>& atoms);
    void LayoutInline(std::vector<Atom>& atoms, const WebNode& block, int x, int& y, int width);
    // `last`: the paragraph's last line, or one ended by a break; a justified one stays as it is.
    void PlaceLine(const std::vector<Atom>& atoms, std::vector<size_t>& line, const WebNode& block, int x, int& y,
                   int width, int indent, bool last);
    void LayoutBlockChild(const WebNode& child, int x, int& y, int width, int& pendingMargin, int definite,
                          int listIndex);
    int LayoutTable(const WebNode& table, int x, int y, int width, int definite);
    void Intrinsic(const WebNode& box, int& minWidth, int& maxWidth);
    void MeasureIntrinsic(const WebNode& box, int& minWidth, int& maxWidth);
    void InlineIntrinsic(const std::vector<Atom>& atoms, int& minWidth, int& maxWidth);

    struct Grid {
        std::vector<std::vector<const WebNode*>> rows;
        std::vector<std::vector<int>> at;  // each cell's first column, past the cells spanning from above
        int columns = 0;
        std::vector<int> minW, maxW;
        std::vector<bool> fixed;
        int extras = 0;  // borders, padding and spacing of the table itself
        int overlap = 0;
        int spacing = 0;
    };
    void MeasureTable(const WebNode& table, Grid& grid);

    size_t ReserveFill() {
        out_.items.push_back(WebDrawItem{});
        return out_.items.size() - 1;
    }
    void SetFill(size_t slot, const WebRect& r, std::uint32_t colour) {
        out_.items[slot] = WebDrawItem{WebDrawItem::kFill, r, colour, -1, Text()};
    }
    void Fill(const WebRect& r, std::uint32_t colour) {
        if (r.right > r.left && r.bottom > r.top) out_.items.push_back(WebDrawItem{WebDrawItem::kFill, r, colour, -1, Text()});
    }
    void Borders(const WebStyle& s, const WebRect& r, bool left = true, bool right = true) {
        if (s.border[kTop]) Fill({r.left, r.top, r.right, r.top + s.border[kTop]}, s.borderColor[kTop]);
        if (s.border[kBottom]) Fill({r.left, r.bottom - s.border[kBottom], r.right, r.bottom}, s.borderColor[kBottom]);
        if (left && s.border[kLeft]) Fill({r.left, r.top, r.left + s.border[kLeft], r.bottom}, s.borderColor[kLeft]);
        if (right && s.border[kRight]) Fill({r.right - s.border[kRight], r.top, r.right, r.bottom}, s.borderColor[kRight]);
    }
    void Anchor(const WebNode& node, int y) {
        for (const char16_t* name : {u"id", u"name"}) {
            const Text* value = node.Attribute(name);
            if (value && !value->empty()) anchors_.emplace_back(*value, y);
        }
    }

    CXWebMetrics& metrics_;
    WebLayout& out_;
    std::vector<FontInfo> infos_;
    std::vector<std::pair<Text, int>> anchors_;
    std::vector<OpenBox> openBoxes_;  // inline boxes that go on from one line to the next
    std::map<const WebNode*, std::pair<int, int>> intrinsic_;  // content widths, least and most
    std::map<const Text*, int> linkNumbers_;  // by the address's own attribute: one per link element
    std::map<Text, bool> hasFace_;
    std::unordered_map<const WebStyle*, int> styleFonts_;
    int line_ = 0;
    int block_ = 0;
    int firstBaseline_ = -1;
    bool wantBaseline_ = false;

public:
    void Finish() {
        for (auto& [name, y] : anchors_) out_.anchors.emplace(name, y);
    }
};

}  // namespace lc::web_layout
