// A tolerant, callback-driven HTML tokenizer. It never decodes character references (its users do,
// with exchange/html_entities.h) and never copies: every text it reports points into the document
// it holds.
#pragma once

#include <string_view>

#include "util/text.h"

namespace lc {

struct HtmlAttribute {
    TextView name;
    TextView value;  // empty when the attribute has none
};

class CXHTMLParser {
public:
    static constexpr int kMaxAttributes = 100;

    virtual ~CXHTMLParser() = default;

    // Reads and decodes the file; false when it cannot be read.
    bool LoadFile(const Text& path);
    // Decodes the bytes of a file as LoadFile does.
    void LoadBytes(std::string_view bytes);
    void LoadText(Text text) { document_ = std::move(text); }
    const Text& Document() const { return document_; }

    // Runs over the whole document from its start.
    void Parse();
    // Off (the default): white space before a text is dropped, and runs of only white space are not
    // reported. On: texts come with all their white space, as a renderer needs it between words.
    void SetKeepWhiteSpace(bool on) { keepWhite_ = on; }

protected:
    virtual void OnComment(TextView /*text*/) {}
    virtual void OnText(TextView /*text*/) {}
    virtual void OnTag(TextView /*name*/, int /*count*/, const HtmlAttribute* /*attributes*/) {}

private:
    char16_t Current() const { return pos_ < document_.size() ? document_[pos_] : u'\0'; }
    bool AtEnd() const { return pos_ >= document_.size(); }
    void SkipWhite();
    void SkipPast(char16_t c);
    void ReadTag(size_t nameStart, size_t nameEnd);
    void ReadDeclaration();
    bool ReadAttribute(HtmlAttribute& attribute);
    size_t FindCommentEnd(size_t from);

    Text document_;
    size_t pos_ = 0;
    // Where the next "-->" was last found, so that many unclosed comments stay linear.
    size_t commentEndCache_ = 0;
    bool commentEndKnown_ = false;
    bool keepWhite_ = false;
    HtmlAttribute attributes_[kMaxAttributes];
};

// The decoding of a bookmarks file: UTF-8 after its byte-order mark, UTF-16 after FF FE, otherwise
// UTF-8 when the bytes are valid UTF-8 and one character per byte when they are not.
Text DecodeHtmlFile(std::string_view bytes);

}  // namespace lc
