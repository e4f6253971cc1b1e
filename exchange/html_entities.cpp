#include "exchange/html_entities.h"

#include <algorithm>
#include <cstdint>

namespace lc {
namespace {

// One named reference: its name in kEntityNames, and its one or two characters (the second as an
// index into kEntitySeconds, 0 for none).
struct HtmlEntity {
    std::uint16_t name;
    std::uint8_t length;
    std::uint8_t second;
    char32_t first;
};

#include "exchange/html_entity_table.inc"

// The longest name, "CounterClockwiseContourIntegral": a longer run of letters is no reference.
constexpr size_t kLongestName = 31;

// The characters browsers take for the numbers 0x80 to 0x9F, which Windows-1252 texts used.
constexpr char16_t kWindows1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

int DigitValue(char16_t c, bool hex) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (!hex) return -1;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Negative when the entity's name sorts before the name, 0 when they are the same.
int CompareName(const HtmlEntity& entity, TextView name) {
    const size_t n = std::min<size_t>(entity.length, name.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = static_cast<unsigned char>(kEntityNames[entity.name + i]);
        if (c != name[i]) return c < name[i] ? -1 : 1;
    }
    return int(entity.length) - int(std::min<size_t>(name.size(), 0xFFFF));
}

// The character of a numeric reference's value as browsers read it.
char32_t NumericCharacter(char32_t value, bool tooLarge) {
    if (tooLarge || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0xFFFD;
    if (value >= 0x80 && value <= 0x9F) return kWindows1252[value - 0x80];
    return value;
}

// Decodes the reference whose "&" is at `at`, appending its characters; returns where the text goes
// on after its ";", or 0 when there is no reference there.
size_t DecodeAt(TextView text, size_t at, Text& out) {
    size_t p = at + 1;
    if (p < text.size() && text[p] == u'#') {
        ++p;
        const bool hex = p < text.size() && (text[p] == u'x' || text[p] == u'X');
        if (hex) ++p;
        const size_t digits = p;
        char32_t value = 0;
        bool tooLarge = false;
        for (int d; p < text.size() && (d = DigitValue(text[p], hex)) >= 0; ++p) {
            value = value * (hex ? 16 : 10) + char32_t(d);
            if (value > 0x10FFFF) {
                tooLarge = true;
                value = 0x110000;  // stays above the range however many digits follow
            }
        }
        if (p == digits || p >= text.size() || text[p] != u';') return 0;
        AppendUtf16(out, NumericCharacter(value, tooLarge));
        return p + 1;
    }
    const size_t start = p;
    while (p < text.size() && p - start <= kLongestName && IsAsciiAlnum(text[p])) ++p;
    if (p == start || p >= text.size() || text[p] != u';') return 0;
    char32_t first, second;
    if (!LookupNamedReference(text.substr(start, p - start), first, second)) return 0;
    AppendUtf16(out, first);
    if (second) AppendUtf16(out, second);
    return p + 1;
}

}  // namespace

bool LookupNamedReference(TextView name, char32_t& first, char32_t& second) {
    const HtmlEntity* end = std::end(kEntities);
    const HtmlEntity* hit =
        std::lower_bound(std::begin(kEntities), end, name,
                         [](const HtmlEntity& e, TextView n) { return CompareName(e, n) < 0; });
    if (hit == end || CompareName(*hit, name) != 0) return false;
    first = hit->first;
    second = kEntitySeconds[hit->second];
    return true;
}

Text DecodeCharacterReferences(TextView text) {
    Text out;
    out.reserve(text.size());
    // The text between references is copied a run at a time.
    for (size_t i = 0; i < text.size();) {
        const size_t amp = std::min(text.find(u'&', i), text.size());
        out.append(text.substr(i, amp - i));
        if (amp == text.size()) break;
        const size_t next = DecodeAt(text, amp, out);
        if (next) {
            i = next;
        } else {
            out.push_back(u'&');
            i = amp + 1;
        }
    }
    return out;
}

}  // namespace lc
