#include "exchange/html_parser.h"

#include <new>

#include "util/file.h"
#include "util/read_limits.h"

namespace lc {
namespace {

bool IsWhite(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'-';
}

}  // namespace

Text DecodeHtmlFile(std::string_view bytes) {
    if (bytes.size() >= 4) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return Utf8ToUtf16Lenient(bytes.substr(3));
        if (bytes.substr(0, 2) == "\xFF\xFE") {
            Text out;
            out.resize((bytes.size() - 2) / 2);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = char16_t(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                  (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
            return out;
        }
    }
    // Firefox writes its file in UTF-8 without a mark; other 8-bit files are taken byte by byte.
    // (On valid UTF-8 the lenient decoder gives the strict result.)
    if (IsValidUtf8(bytes)) return Utf8ToUtf16Lenient(bytes);
    return Widen(bytes);
}

bool CXHTMLParser::LoadFile(const Text& path) {
    std::string bytes;
    // A file past the caps of every reader is not read.
    CXReadBudget budget;
    if (!ReadFileCapped(path, bytes, budget)) return false;
    // The decoded text needs as much room again; without it the file counts as unreadable.
    try {
        LoadBytes(bytes);
    } catch (const std::bad_alloc&) {
        document_.clear();
        return false;
    }
    return true;
}

void CXHTMLParser::LoadBytes(std::string_view bytes) {
    document_ = DecodeHtmlFile(bytes);
}

void CXHTMLParser::SkipWhite() {
    while (!AtEnd() && IsWhite(document_[pos_])) ++pos_;
}

void CXHTMLParser::SkipPast(char16_t c) {
    const size_t hit = document_.find(c, pos_);
    pos_ = hit == Text::npos ? document_.size() : hit + 1;
}

void CXHTMLParser::Parse() {
    pos_ = 0;
    commentEndKnown_ = false;
    SkipWhite();
    while (!AtEnd()) {
        if (document_[pos_] == u'<') {
            ++pos_;
            const char16_t c = Current();
            if (AtEnd()) break;
            if (c == u'!') {
                ReadDeclaration();
            } else if (IsNameChar(c) || c == u'/') {
                const size_t start = pos_++;
                while (!AtEnd() && IsNameChar(document_[pos_])) ++pos_;
                ReadTag(start, pos_);
            } else if (c == u'>') {
                ++pos_;
            } else {
                SkipPast(u'>');  // processing instructions and stray "<"
            }
        } else {
            if (!keepWhite_) SkipWhite();
            const size_t start = pos_;
            while (!AtEnd() && document_[pos_] != u'<') ++pos_;
            if (pos_ > start) OnText(TextView(document_).substr(start, pos_ - start));
        }
    }
}

// The tag name is already read; reads the attributes up to ">" and reports the tag. A tag cut off by
// the end of the document is dropped.
void CXHTMLParser::ReadTag(size_t nameStart, size_t nameEnd) {
    int count = 0;
    while (true) {
        SkipWhite();
        if (AtEnd()) return;
        if (document_[pos_] == u'>') {
            ++pos_;
            OnTag(TextView(document_).substr(nameStart, nameEnd - nameStart), count, attributes_);
            return;
        }
        HtmlAttribute attribute;
        if (ReadAttribute(attribute) && count < kMaxAttributes) attributes_[count++] = attribute;
    }
}

// Reads one attribute at the current character (which is neither white space nor ">"). False when the
// attribute is dropped because its "=" has no value.
bool CXHTMLParser::ReadAttribute(HtmlAttribute& attribute) {
    const TextView doc(document_);
    const char16_t first = document_[pos_];
    if (first == u'"' || first == u'\'') {
        const size_t start = ++pos_;
        while (!AtEnd() && document_[pos_] != first) ++pos_;
        attribute.name = doc.substr(start, pos_ - start);
        if (!AtEnd()) ++pos_;
    } else {
        // The first character is taken whatever it is, so every attribute moves the reader on.
        const size_t start = pos_++;
        while (!AtEnd() && IsNameChar(document_[pos_])) ++pos_;
        attribute.name = doc.substr(start, pos_ - start);
    }
    SkipWhite();
    if (Current() != u'=' || AtEnd()) {
        attribute.value = TextView();
        return true;
    }
    ++pos_;
    SkipWhite();
    if (AtEnd()) {
        attribute.value = TextView();
        return true;
    }
    const char16_t c = document_[pos_];
    if (c == u'"' || c == u'\'') {
        const size_t start = ++pos_;
        while (!AtEnd() && document_[pos_] != c) ++pos_;
        if (AtEnd()) {
            attribute.value = TextView();
        } else {
            attribute.value = doc.substr(start, pos_ - start);
            ++pos_;
        }
        return true;
    }
    if (c == u'>') return false;
    const size_t start = pos_;
    while (!AtEnd() && !IsWhite(document_[pos_]) && document_[pos_] != u'>') ++pos_;
    attribute.value = AtEnd() ? TextView() : doc.substr(start, pos_ - start);
    return true;
}

size_t CXHTMLParser::FindCommentEnd(size_t from) {
    if (!commentEndKnown_ || (commentEndCache_ != Text::npos && commentEndCache_ < from)) {
        commentEndCache_ = document_.find(u"-->", from);
        commentEndKnown_ = true;
    }
    return commentEndCache_;
}

// At the "!" after "<": a comment, or a declaration read like a tag whose name is its first word.
void CXHTMLParser::ReadDeclaration() {
    const size_t wordStart = pos_;
    while (!AtEnd() && !IsWhite(document_[pos_]) && document_[pos_] != u'>') ++pos_;
    if (AtEnd()) return;
    const TextView word = TextView(document_).substr(wordStart, pos_ - wordStart);
    if (word.substr(0, 3) != u"!--") {
        ReadTag(wordStart, pos_);
        return;
    }
    const size_t textStart = wordStart + 3;
    size_t end = FindCommentEnd(textStart);
    size_t resume;
    if (end != Text::npos) {
        resume = end + 3;
    } else {
        end = document_.find(u'>', textStart);
        if (end == Text::npos) end = document_.size();
        resume = end < document_.size() ? end + 1 : end;
    }
    OnComment(TextView(document_).substr(textStart, end - textStart));
    pos_ = resume;
}

}  // namespace lc
