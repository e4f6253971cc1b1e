/*
 * Reads a node's text and item payload out of its single block: the two sizes, a note's size for
 * notes only, the text's characters, then the payload's. kind_ decides where the characters start
 * and wide_ how many bytes each takes, so both must match the block as it was written. Text and
 * payload are copied out through AppendChars, while TextAt and NarrowTexts look into the block
 * directly. A node without a block reads as empty.
 */
#include "model/tree_node.h"

#include <cstring>
#include <type_traits>

namespace lc {

// Six links, the text block, and the numbers packed behind them: a loaded tree costs little more
// than its characters.
static_assert(sizeof(CXTreeNode) <= 7 * sizeof(void*) + 16, "a tree node grew");
static_assert(std::is_trivially_destructible_v<CXTreeNode>, "node slots are freed without a destructor");

// The order of Kind must match the table in ItemTag, which it indexes. A TAG_WND item therefore
// reads back as TAG_GRP, and an unknown tag as 0 although HasItem is true.
CXTreeNode::Kind CXTreeNode::KindOf(TypeTag tag) {
    switch (tag) {
        case TAG_GRP:
        case TAG_WND: return kGroup;  // a panel record inside a tree is a group, as when loaded
        case TAG_TXT: return kNote;
        case TAG_FIL: return kFile;
        case TAG_DIR: return kFolder;
        case TAG_WEB: return kWeb;
        default: return kUnknown;
    }
}

// from and count are in characters, not bytes.
void CXTreeNode::AppendChars(Text& out, size_t from, size_t count) const {
    if (!count) return;
    const size_t at = out.size();
    out.resize(at + count);
    // Taken after the resize, which may move the buffer.
    char16_t* to = &out[at];
    if (wide_) {
        std::memcpy(to, Chars() + 2 * from, 2 * count);
    } else {
        const unsigned char* p = Chars() + from;
        // The bytes are unsigned, so 0xE9 becomes U+00E9 without sign extension.
        for (size_t i = 0; i < count; ++i) to[i] = char16_t(p[i]);
    }
}

Text CXTreeNode::text() const {
    Text out;
    AppendText(out);
    return out;
}

void CXTreeNode::AppendText(Text& out) const {
    if (texts_) AppendChars(out, 0, texts_->textSize);
}

char16_t CXTreeNode::TextAt(size_t i) const {
    if (!texts_ || i >= texts_->textSize) return 0;
    if (!wide_) return char16_t(Chars()[i]);
    char16_t c;
    std::memcpy(&c, Chars() + 2 * i, 2);
    return c;
}

Text CXTreeNode::Payload() const {
    Text out;
    AppendPayload(out);
    return out;
}

// The payload starts right after the text: with 5 text characters and 3 of payload it is
// characters 5 to 7.
void CXTreeNode::AppendPayload(Text& out) const {
    if (texts_) AppendChars(out, texts_->textSize, texts_->payloadSize);
}

// Gives pointers into the node's own block, not copies, so they hold only as long as that block.
// On false the arguments are left untouched.
bool CXTreeNode::NarrowTexts(Bytes& text, Bytes& payload) const {
    if (wide_) return false;
    const size_t textSize = TextSize();
    text = Bytes{texts_ ? Chars() : nullptr, textSize};
    payload = Bytes{texts_ ? Chars() + textSize : nullptr, texts_ ? size_t(texts_->payloadSize) : 0};
    return true;
}

int CXTreeNode::NoteSize() const {
    if (kind_ != kNote || !texts_) return 0;
    int32_t size;
    // texts_ + 1 steps over the two sizes to the number stored before the characters.
    std::memcpy(&size, texts_ + 1, sizeof size);
    return size;
}

}  // namespace lc
