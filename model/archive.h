// The two reader-writers of the program's UTF-16 data files: the record stream of page files, drag
// data and backups (CXArchive) and the named settings of config.ini (CXArchiveIni).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/text.h"

namespace lc {

// Left, top, right, bottom.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Wrapping like the file's numbers: positions read from a file may lie anywhere in int.
    int Width() const { return int(uint32_t(right) - uint32_t(left)); }
    int Height() const { return int(uint32_t(bottom) - uint32_t(top)); }
    bool operator==(const Rect&) const = default;
};

// 32-bit colour, red in the lowest byte, then green, then blue.
using Colour = uint32_t;
constexpr Colour kWhite = 0xFFFFFF;

// Three lower-case ASCII letters packed into 32 bits, the first letter in the lowest byte.
using TypeTag = uint32_t;
constexpr TypeTag MakeTag(const char (&s)[4]) {
    return TypeTag(uint8_t(s[0])) | (TypeTag(uint8_t(s[1])) << 8) | (TypeTag(uint8_t(s[2])) << 16);
}
constexpr TypeTag TAG_GRP = MakeTag("grp");
constexpr TypeTag TAG_TXT = MakeTag("txt");
constexpr TypeTag TAG_FIL = MakeTag("fil");
constexpr TypeTag TAG_DIR = MakeTag("dir");
constexpr TypeTag TAG_WEB = MakeTag("web");
constexpr TypeTag TAG_WND = MakeTag("wnd");
constexpr TypeTag KEY_PAG = MakeTag("pag");
constexpr TypeTag KEY_COL = MakeTag("col");
constexpr TypeTag KEY_POS = MakeTag("pos");
constexpr TypeTag KEY_SIZ = MakeTag("siz");
constexpr TypeTag KEY_BLOCK = 0;  // the key of a text block

// The tags that open a record; every other key belongs to the record before it.
bool IsItemRecordKey(TypeTag key);

// Cuts the text at commas into at most `maxParts` parts; the last part keeps the rest, commas included.
std::vector<TextView> SplitAtCommas(TextView text, size_t maxParts);

// The rectangle form x,y,w,h[,state]. Returns -1 when there are fewer than four numbers, else the
// fifth number (0 without one); `rect` is (x, y, x + w, y + h).
int ParseRect(TextView value, Rect& rect);
// x,y,w,h, with the state appended only for 1 (maximised) and 2 (minimised).
Text FormatRect(const Rect& rect, int state = 0);
// Six lower-case hexadecimal digits, red first. Only the low 24 bits are written.
Text FormatColour(Colour colour);
// Reads the first six characters of a colour value; empty or shorter than six gives white.
Colour ParseColour(TextView value);

class CXObject;

class CXArchiveBase {
public:
    virtual ~CXArchiveBase() = default;
    // The value of a key, or the default; the base knows no keys. The view points into the
    // archive's buffer (or at the default) and stays valid until the archive changes.
    virtual TextView Value(TypeTag key, TextView def) const;
};

// Reads a data file: UTF-16LE after an FF FE mark; otherwise UTF-8 when the bytes are valid UTF-8
// and not plain ASCII (after an EF BB BF mark, which is dropped), else each byte as one character.
// False only when the file cannot be opened.
bool ReadTextFile(const Text& path, Text& text);
// FF FE and the text as UTF-16LE, written through a temporary file moved over the old one; false
// (and the old file unchanged) on any failure.
bool WriteTextFile(const Text& path, TextView text);
// The bytes a text file holds for the text (mark included), and the text of such bytes.
std::string TextFileBytes(TextView text);
Text TextFromFileBytes(std::string_view bytes);

// The record stream. Parsing indexes the buffer in one pass: values are views into it and text
// blocks are unescaped in place.
class CXArchive : public CXArchiveBase {
public:
    struct Entry {
        TypeTag key;     // KEY_BLOCK for a text block
        uint32_t start;  // offset of the value inside the buffer
        uint32_t length;
    };

    // The buffer: what was written, or what LoadText parses.
    const Text& text() const { return text_; }
    Text& text() { return text_; }
    void SetText(Text text) { text_ = std::move(text); }
    // Sizes the buffer for `bytes` bytes of UTF-16 (an odd last byte is dropped) so that a caller can
    // fill it, e.g. by decompressing into it, before LoadText.
    char16_t* Allocate(size_t bytes);

    // Parses the buffer and resets.
    void LoadText();
    // current = 0; next = the first item record.
    void Reset();
    // Steps to the next item record: false at the end. For "wnd" (and "pag") the level is 0 and the
    // name the whole value; otherwise level and name are split at the first comma, and a value
    // without a comma gives level -1 and the whole value.
    bool NextItem(TypeTag& tag, int& level, TextView& name);
    // The first value of the key within the current record; KEY_BLOCK asks for its text block.
    TextView Value(TypeTag key, TextView def) const override;
    // "col" of the current record; white when missing or shorter than six characters.
    Colour ItemColour() const;

    size_t EntryCount() const { return entries_.size(); }
    const Entry& EntryAt(size_t i) const { return entries_[i]; }
    TextView EntryValue(size_t i) const;

    // Writing: record lines, key lines and text blocks appended to the buffer.
    void WriteRecord(TypeTag tag, TextView value);
    // CR LF and then the text line by line; lines end at CR LF, a lone CR or a lone LF, and every
    // line end is written as CR LF. A line that starts with a backslash or has "=" as its fourth
    // character gets one backslash in front, and so does an empty last line (a text that ends with
    // a line break), since a line break at the end of the file ends the line before it.
    void WriteBlock(TextView text);
    void WriteColour(Colour colour);
    void WriteRect(const Rect& rect);
    // The record line of an item ("wnd": the name alone; other tags: level, comma, name), then the
    // item's own keys.
    void WriteItem(TextView name, const CXObject& item, int level);
    // The record line alone.
    void WriteItemRecord(TextView name, TypeTag tag, int level);

private:
    size_t FindItemRecord(size_t from) const;
    // A line break unless the buffer is empty, then the tag and "=".
    void StartRecord(TypeTag tag);

    Text text_;
    std::vector<Entry> entries_;
    size_t current_ = 0;
    size_t next_ = 0;
};

// The named settings of config.ini: name=value lines.
class CXArchiveIni : public CXArchiveBase {
public:
    const Text& text() const { return text_; }
    void SetText(Text text) { text_ = std::move(text); }

    void LoadText();
    // The value of the first setting of that name (letters A to Z compared without case).
    TextView Lookup(std::string_view name, TextView def) const;
    // An empty or missing value gives the default, otherwise the integer form.
    int GetInt(std::string_view name, int def) const;
    // -1 when the value is empty or has fewer than four numbers (a given default is then copied
    // and the result is 0); otherwise the state (0, 1 or 2) of the rectangle form.
    int GetRect(std::string_view name, Rect& rect, const Rect* def) const;

    void PutText(std::string_view name, TextView value);
    void PutText(std::string_view name, std::string_view value);
    void PutInt(std::string_view name, int value);
    void PutRect(std::string_view name, const Rect& rect, int state);

    size_t PairCount() const { return pairs_.size(); }

private:
    struct Pair {
        std::string name;
        uint32_t start;
        uint32_t length;
    };
    Text text_;
    std::vector<Pair> pairs_;
};

}  // namespace lc
