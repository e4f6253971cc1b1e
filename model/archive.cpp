#include "model/archive.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "model/item.h"
#include "util/file.h"

namespace lc {
namespace {

constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';

bool IsLineEnd(char16_t c) {
    return c == CR || c == LF;
}

// Character code to hexadecimal digit value; anything but 0-9 and a-f reads as 0.
constexpr std::array<uint8_t, 256> MakeHexTable() {
    std::array<uint8_t, 256> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = uint8_t(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) table[c] = uint8_t(c - 'a' + 10);
    return table;
}
constexpr std::array<uint8_t, 256> kHexTable = MakeHexTable();

int HexValue(char16_t c) {
    return c < 256 ? kHexTable[c] : 0;
}

// The first CR or LF at or after `from`, or `n`. Four characters are tested at a time: a lane of
// x ^ pattern is zero exactly where the character matches.
size_t FindLineEnd(const char16_t* t, size_t from, size_t n) {
    constexpr uint64_t kOnes = 0x0001000100010001ull, kHigh = 0x8000800080008000ull;
    constexpr uint64_t kCR = kOnes * CR, kLF = kOnes * LF;
    size_t i = from;
    for (; i + 4 <= n; i += 4) {
        uint64_t v;
        std::memcpy(&v, t + i, sizeof v);
        const uint64_t a = v ^ kCR, b = v ^ kLF;
        // A lane of 0 becomes 0xFFFF after the subtraction and keeps its high bit, while 0x0041
        // becomes 0x0040 and does not. A borrow can mark a lane above a real match as well, so
        // this only tells that a match is among the four; the loop below finds the first one and
        // also handles the last few characters.
        if ((((a - kOnes) & ~a) | ((b - kOnes) & ~b)) & kHigh) break;
    }
    while (i < n && !IsLineEnd(t[i])) ++i;
    return i;
}

}  // namespace

// These keys mark where an item begins. Records with other keys belong to the item before them.
bool IsItemRecordKey(TypeTag key) {
    return key == TAG_GRP || key == TAG_TXT || key == TAG_FIL || key == TAG_DIR || key == TAG_WEB ||
           key == TAG_WND;
}

std::vector<TextView> SplitAtCommas(TextView text, size_t maxParts) {
    std::vector<TextView> parts;
    if (maxParts == 0) return parts;
    size_t start = 0;
    // The last part keeps its commas: "1,2,3" in at most 2 parts gives "1" and "2,3". An empty
    // text gives one empty part.
    while (parts.size() + 1 < maxParts) {
        const size_t comma = text.find(u',', start);
        if (comma == TextView::npos) break;
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

int ParseRect(TextView value, Rect& rect) {
    if (value.empty()) return -1;
    const std::vector<TextView> parts = SplitAtCommas(value, 5);
    // Returning here leaves rect unchanged. With enough parts, "10,15,500,300,2" gives left 10,
    // top 15, right 510, bottom 315 and the state 2.
    if (parts.size() < 4) return -1;
    const int x = ToInt(parts[0]), y = ToInt(parts[1]);
    // Width and height added as 32-bit values that wrap, like the numbers themselves.
    rect = {x, y, int(uint32_t(x) + uint32_t(ToInt(parts[2]))), int(uint32_t(y) + uint32_t(ToInt(parts[3])))};
    return parts.size() == 5 ? ToInt(parts[4]) : 0;
}

Text FormatRect(const Rect& rect, int state) {
    Text out = FromInt(rect.left) + u"," + FromInt(rect.top) + u"," +
               FromInt(int(uint32_t(rect.right) - uint32_t(rect.left))) + u"," +
               FromInt(int(uint32_t(rect.bottom) - uint32_t(rect.top)));
    // Other states are left out, and ParseRect reads the four remaining numbers as state 0.
    if (state == 1 || state == 2) out += u"," + FromInt(state);
    return out;
}

Text FormatColour(Colour colour) {
    static const char kDigits[] = "0123456789abcdef";
    Text out;
    // The lowest byte comes first, so 0xCFB19D is written as "9db1cf"; ParseColour puts the pairs
    // back in the same order.
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned channel = (colour >> shift) & 0xFF;
        out.push_back(char16_t(kDigits[channel >> 4]));
        out.push_back(char16_t(kDigits[channel & 15]));
    }
    return out;
}

Colour ParseColour(TextView value) {
    if (value.size() < 6) return kWhite;
    Colour colour = 0;
    for (int pair = 0; pair < 3; ++pair) {
        const char16_t high = value[2 * pair], low = value[2 * pair + 1];
        // A zero character in the high place makes the channel 0 whatever follows it; otherwise
        // "9d" gives 9 * 16 + 13 = 157.
        const int channel = high == 0 ? 0 : HexValue(high) * 16 + HexValue(low);
        colour |= Colour(channel) << (8 * pair);
    }
    return colour;
}

TextView CXArchiveBase::Value(TypeTag, TextView) const {
    return TextView();
}

// ---- text files ----

// Both builds run on little-endian processors, where UTF-16LE is the character array's own layout.
static_assert(std::endian::native == std::endian::little);

std::string TextFileBytes(TextView text) {
    std::string bytes;
    bytes.resize(2 + 2 * text.size());
    bytes[0] = char(0xFF);
    bytes[1] = char(0xFE);
    if (!text.empty()) std::memcpy(bytes.data() + 2, text.data(), 2 * text.size());
    return bytes;
}

Text TextFromFileBytes(std::string_view bytes) {
    if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xFE) {
        // Text editors save UTF-8: such a file read byte by byte would come back as mojibake.
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
        if (ascii || !IsValidUtf8(bytes)) return Widen(bytes);
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return Utf8ToUtf16(bytes);
    }
    Text text;
    text.resize((bytes.size() - 2) / 2);
    std::memcpy(text.data(), bytes.data() + 2, 2 * text.size());
    return text;
}

bool ReadTextFile(const Text& path, Text& text) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    // The text is as large again as the bytes; no room for it is a file that cannot be read.
    try {
        // The assignment takes place only once the conversion has succeeded, so a failure leaves
        // the caller's text as it was.
        text = TextFromFileBytes(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool WriteTextFile(const Text& path, TextView text) {
    return WriteFileAtomic(path, TextFileBytes(text));
}

// ---- record stream ----

char16_t* CXArchive::Allocate(size_t bytes) {
    // The caller fills this buffer and then calls LoadText. The old entries go at once because
    // their positions belong to the replaced text.
    text_.assign(bytes / 2, u'\0');
    entries_.clear();
    current_ = next_ = 0;
    return text_.data();
}

void CXArchive::LoadText() {
    entries_.clear();
    Text& t = text_;
    const size_t n = t.size();
    char16_t* const base = t.data();
    // Most records are one line of some 40 to 80 characters.
    entries_.reserve(n / 48 + 4);
    const auto at = [&](size_t i) -> char16_t { return i < n ? base[i] : char16_t(0); };
    // A key line: three characters without a line break, then "=".
    const auto isKeyLine = [&](size_t i) {
        return i + 3 < n && !IsLineEnd(base[i]) && !IsLineEnd(base[i + 1]) && !IsLineEnd(base[i + 2]) &&
               base[i + 3] == u'=';
    };
    // The start of the line after the line break at i (CR LF, CR or LF).
    const auto afterBreak = [&](size_t i) {
        if (at(i) == CR) return at(i + 1) == LF ? i + 2 : i + 1;
        return i + 1;
    };
    const auto lineEnd = [&](size_t i) { return FindLineEnd(base, i, n); };

    size_t p = 0;
    while (true) {
        while (p < n && (IsLineEnd(base[p]) || base[p] == u' ' || base[p] == u'\t')) ++p;
        if (p >= n) break;
        if (!isKeyLine(p)) {  // not a record: ignore the line
            p = lineEnd(p);
            continue;
        }
        const TypeTag key = TypeTag(base[p] & 0xFF) | (TypeTag(base[p + 1] & 0xFF) << 8) |
                            (TypeTag(base[p + 2] & 0xFF) << 16);
        const size_t end = lineEnd(p + 4);
        entries_.push_back({key, uint32_t(p + 4), uint32_t(end - p - 4)});
        if (end >= n) break;
        p = afterBreak(end);
        if (p >= n || (isKeyLine(p) && base[p] != u'\\')) continue;

        // A text block: each line loses one leading backslash. Text moves towards the block's start
        // only once a backslash was dropped; until then it stays where it is.
        const size_t blockStart = p;
        size_t w = p;
        bool textEnded = false;
        while (true) {
            if (p < n && base[p] == u'\\') ++p;
            const size_t lineStop = lineEnd(p);
            const size_t nextLine = lineStop >= n ? n : afterBreak(lineStop);
            // A line break at the very end ends the last line, as every other one does (editors
            // leave one); it is no part of the text.
            const bool last =
                lineStop >= n || nextLine >= n || (isKeyLine(nextLine) && base[nextLine] != u'\\');
            // The line, and its break unless the block ends after it.
            const size_t keep = last ? lineStop : nextLine;
            if (w != p) std::memmove(base + w, base + p, (keep - p) * sizeof(char16_t));
            w += keep - p;
            if (lineStop >= n) {
                textEnded = true;
                break;
            }
            p = nextLine;
            if (last) break;
        }
        entries_.push_back({KEY_BLOCK, uint32_t(blockStart), uint32_t(w - blockStart)});
        if (textEnded) break;
    }
    Reset();
}

size_t CXArchive::FindItemRecord(size_t from) const {
    while (from < entries_.size() && !IsItemRecordKey(entries_[from].key)) ++from;
    return from;
}

void CXArchive::Reset() {
    current_ = 0;
    // Until the first NextItem call, Value therefore searches the records that stand before the
    // first item.
    next_ = FindItemRecord(0);
}

TextView CXArchive::EntryValue(size_t i) const {
    const Entry& e = entries_[i];
    return TextView(text_).substr(e.start, e.length);
}

bool CXArchive::NextItem(TypeTag& tag, int& level, TextView& name) {
    if (next_ >= entries_.size()) return false;
    current_ = next_;
    // Finding the following item now fixes the end of the current one, the limit Value searches up
    // to.
    next_ = FindItemRecord(current_ + 1);
    tag = entries_[current_].key;
    const TextView value = EntryValue(current_);
    if (tag == TAG_WND || tag == KEY_PAG) {
        level = 0;
        name = value;
        return true;
    }
    const size_t comma = value.find(u',');
    // Only the first comma separates: "2,a,b" gives level 2 and the name "a,b". A value without a
    // comma is all name, and level -1 tells that none was given.
    if (comma == TextView::npos) {
        level = -1;
        name = value;
    } else {
        level = ToInt(value.substr(0, comma));
        name = value.substr(comma + 1);
    }
    return true;
}

TextView CXArchive::Value(TypeTag key, TextView def) const {
    // The search stops at the next item, so a key this item lacks gives the default and not a
    // neighbour's value. Of repeated keys the first one counts.
    const size_t end = next_ < entries_.size() ? next_ : entries_.size();
    for (size_t i = current_; i < end; ++i)
        if (entries_[i].key == key) return EntryValue(i);
    return def;
}

Colour CXArchive::ItemColour() const {
    return ParseColour(Value(KEY_COL, TextView()));
}

void CXArchive::StartRecord(TypeTag tag) {
    if (!text_.empty()) text_ += u"\r\n";
    for (int shift = 0; shift < 24; shift += 8) text_.push_back(char16_t((tag >> shift) & 0xFF));
    text_.push_back(u'=');
}

void CXArchive::WriteRecord(TypeTag tag, TextView value) {
    StartRecord(tag);
    text_.append(value);
}

void CXArchive::WriteBlock(TextView text) {
    text_ += u"\r\n";
    size_t i = 0;
    while (true) {
        size_t end = i;
        while (end < text.size() && !IsLineEnd(text[end])) ++end;
        const TextView line = text.substr(i, end - i);
        if (!line.empty() && (line[0] == u'\\' || (line.size() >= 4 && line[3] == u'=')))
            text_.push_back(u'\\');
        text_.append(line);
        if (end >= text.size()) break;
        text_ += u"\r\n";
        i = (text[end] == CR && end + 1 < text.size() && text[end + 1] == LF) ? end + 2 : end + 1;
        // An empty last line is written as an escaped one, so that a text ending with a line break
        // keeps it also where the block ends the file.
        if (i >= text.size()) {
            text_.push_back(u'\\');
            break;
        }
    }
}

void CXArchive::WriteColour(Colour colour) {
    WriteRecord(KEY_COL, FormatColour(colour));
}

void CXArchive::WriteRect(const Rect& rect) {
    WriteRecord(KEY_POS, FormatRect(rect));
}

void CXArchive::WriteItem(TextView name, const CXObject& item, int level) {
    WriteItemRecord(name, item.TypeTag(), level);
    item.WriteKeys(*this);
}

void CXArchive::WriteItemRecord(TextView name, TypeTag tag, int level) {
    StartRecord(tag);
    if (tag != TAG_WND) {
        text_ += FromInt(level);
        text_.push_back(u',');
    }
    text_.append(name);
}

// ---- named settings ----

void CXArchiveIni::LoadText() {
    pairs_.clear();
    const Text& t = text_;
    const size_t n = t.size();
    size_t p = 0;
    while (p < n) {
        size_t eq = p;
        while (eq < n && t[eq] != u'=' && !IsLineEnd(t[eq])) ++eq;
        // Reaching the end without "=" means the last line is no setting, and nothing is left to
        // read.
        if (eq >= n) break;
        if (t[eq] == u'=') {
            size_t end = eq + 1;
            while (end < n && !IsLineEnd(t[end])) ++end;
            // The name ends at the first "=", so "a=b=c" stores "a" with the value "b=c". An empty
            // value is kept with length 0.
            pairs_.push_back(
                {Narrow(TextView(t).substr(p, eq - p)), uint32_t(eq + 1), uint32_t(end - eq - 1)});
            p = end;
        } else {
            p = eq;  // a line without "=" is skipped
        }
        while (p < n && IsLineEnd(t[p])) ++p;
    }
}

TextView CXArchiveIni::Lookup(std::string_view name, TextView def) const {
    // The first pair with a matching name wins over later duplicates.
    for (const Pair& pair : pairs_)
        if (EqualsNoCaseAZ(pair.name, name)) return TextView(text_).substr(pair.start, pair.length);
    return def;
}

int CXArchiveIni::GetInt(std::string_view name, int def) const {
    const TextView value = Lookup(name, TextView());
    // A name with an empty value gets the default, just like a name that is absent.
    return value.empty() ? def : ToInt(value);
}

int CXArchiveIni::GetRect(std::string_view name, Rect& rect, const Rect* def) const {
    const int state = ParseRect(Lookup(name, TextView()), rect);
    // Without a default the caller gets -1 and rect keeps its old content; with one, the result is
    // the default rectangle in state 0.
    if (state == -1 && def) {
        rect = *def;
        return 0;
    }
    return state;
}

// Each pair ends with its own line break. It goes into text_ only, so Lookup finds it after the
// next LoadText and not before.
void CXArchiveIni::PutText(std::string_view name, TextView value) {
    text_ += Widen(name);
    text_.push_back(u'=');
    text_.append(value);
    text_ += u"\r\n";
}

void CXArchiveIni::PutText(std::string_view name, std::string_view value) {
    PutText(name, Widen(value));
}

void CXArchiveIni::PutInt(std::string_view name, int value) {
    PutText(name, FromInt(value));
}

void CXArchiveIni::PutRect(std::string_view name, const Rect& rect, int state) {
    PutText(name, FormatRect(rect, state));
}

}  // namespace lc
