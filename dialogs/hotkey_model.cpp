/*
 * Translates between a hot key's text and its modifier bits and virtual key, in both directions.
 * ParseHotKey splits the text at plus signs and looks each part up; FormatHotKey writes the one
 * usual spelling, and HotKeyChoices builds its list with it so that entries can be compared as
 * plain strings. Parser and formatter share the modifier table and the F-key range, so a change
 * there reaches both.
 */
#include "dialogs/hotkey_model.h"

#include <algorithm>

namespace lc {
namespace {

constexpr unsigned kF1 = 0x70, kF12 = 0x7B;

struct ModifierName {
    const char16_t* text;
    unsigned bit;
};
// FormatHotKey writes the modifiers in this table's order; the parser takes them in any order.
constexpr ModifierName kModifiers[] = {
    {u"Ctrl", HotKey::kCtrl}, {u"Alt", HotKey::kAlt}, {u"Shift", HotKey::kShift}, {u"Win", HotKey::kWin}};

TextView Trimmed(TextView part) {
    while (!part.empty() && part.front() == u' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == u' ') part.remove_suffix(1);
    return part;
}

// The virtual key of a key name, or 0.
unsigned KeyOf(TextView name) {
    if (name.size() == 1) {
        const char16_t c = LowerAZ(name[0]);
        // The virtual keys of letters and digits equal their upper-case ASCII codes, so "l" gives
        // 'L', 0x4C.
        if (c >= u'a' && c <= u'z') return unsigned(c - u'a' + 'A');
        if (c >= u'0' && c <= u'9') return unsigned(c);
        return 0;
    }
    if ((name.size() == 2 || name.size() == 3) && LowerAZ(name[0]) == u'f') {
        unsigned n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < u'0' || name[i] > u'9') return 0;
            n = n * 10 + unsigned(name[i] - u'0');
        }
        // "F12" gives 0x70 + 12 - 1 = 0x7B; "F0" and "F13" fall through to 0, and "F05" reads as
        // F5.
        if (n >= 1 && n <= kF12 - kF1 + 1) return kF1 + n - 1;
    }
    return 0;
}

Text KeyName(unsigned key) {
    if (key >= kF1 && key <= kF12) return u"F" + Widen(std::to_string(key - kF1 + 1));
    return Text(1, char16_t(key));
}

}  // namespace

bool ParseHotKey(TextView text, HotKey& key) {
    text = Trimmed(text);
    // Cleared before any check, so a false return leaves the caller with no key instead of the old
    // one.
    key = HotKey();
    if (text.empty() || EqualsNoCaseAZ(text, kNoHotKeyText)) return true;
    HotKey parsed;
    size_t start = 0;
    while (true) {
        const size_t plus = text.find(u'+', start);
        const TextView part =
            Trimmed(text.substr(start, plus == TextView::npos ? TextView::npos : plus - start));
        // Only the part after the last plus can be the key; an empty one, as in "Ctrl+", gives 0
        // and is refused below.
        if (plus == TextView::npos) {
            parsed.key = KeyOf(part);
            break;
        }
        const ModifierName* m =
            std::find_if(std::begin(kModifiers), std::end(kModifiers),
                         [part](const ModifierName& n) { return EqualsNoCaseAZ(part, n.text); });
        // Refuses a repeated modifier as well as an unknown one, so "Ctrl+Ctrl+L" fails.
        if (m == std::end(kModifiers) || (parsed.modifiers & m->bit)) return false;
        parsed.modifiers |= m->bit;
        start = plus + 1;
    }
    if (parsed.key == 0) return false;
    const bool functionKey = parsed.key >= kF1 && parsed.key <= kF12;
    // Shift does not count here: "Shift+A" is refused, while "F5" passes without a modifier.
    if (!functionKey && !(parsed.modifiers & (HotKey::kCtrl | HotKey::kAlt | HotKey::kWin))) return false;
    key = parsed;
    return true;
}

Text FormatHotKey(const HotKey& key) {
    if (key.none()) return kNoHotKeyText;
    Text text;
    for (const ModifierName& m : kModifiers) {
        if (key.modifiers & m.bit) text += Text(m.text) + u"+";
    }
    return text + KeyName(key.key);
}

std::vector<Text> HotKeyChoices(const Text& current) {
    std::vector<Text> choices{kNoHotKeyText};
    for (const unsigned modifiers : {HotKey::kCtrl | HotKey::kAlt, HotKey::kCtrl | HotKey::kShift}) {
        std::vector<unsigned> keys;
        for (unsigned k = 'A'; k <= 'Z'; ++k) keys.push_back(k);
        for (unsigned k = '0'; k <= '9'; ++k) keys.push_back(k);
        for (unsigned k = kF1; k <= kF12; ++k) keys.push_back(k);
        for (const unsigned k : keys) choices.push_back(FormatHotKey(HotKey{modifiers, k}));
    }
    HotKey key;
    if (ParseHotKey(current, key)) {
        // Reformatting lets "alt+ctrl+l" match the listed "Ctrl+Alt+L" instead of being added as a
        // second entry.
        const Text text = FormatHotKey(key);
        if (std::find(choices.begin(), choices.end(), text) == choices.end()) choices.push_back(text);
    }
    return choices;
}

Text HotKeyTakenMessage(const Text& keyText) {
    return u"The key " + keyText +
           u" that shows the organizer is held by another program, so it does nothing here. Choose "
           u"another key on the General page of the settings.";
}

}  // namespace lc
