// The key that brings the organizer up from anywhere: its text as config.ini and the general
// settings page show it ("Ctrl+Alt+L", "None"), and the key and modifiers the system registers.
#pragma once

#include <vector>

#include "util/text.h"

namespace lc {

struct HotKey {
    // The system's modifier bits.
    static constexpr unsigned kAlt = 1, kCtrl = 2, kShift = 4, kWin = 8;
    unsigned modifiers = 0;
    unsigned key = 0;  // virtual key: 'A' to 'Z', '0' to '9', or F1 to F12; 0 for none

    bool none() const { return key == 0; }
    bool operator==(const HotKey&) const = default;
};

constexpr char16_t kNoHotKeyText[] = u"None";
constexpr char16_t kDefaultHotKeyText[] = u"Ctrl+Alt+L";

// "Ctrl+Alt+L" and the like, the modifiers in any order and letter case, blanks around the parts
// allowed; "None" or nothing is no key. False for anything else, and for a letter or digit
// without Ctrl, Alt or Win (it would take a plain key from every program).
bool ParseHotKey(TextView text, HotKey& key);
// The text in its usual form: Ctrl, Alt, Shift, Win, then the key; "None" for no key.
Text FormatHotKey(const HotKey& key);
// The entries of the settings page's list: "None" first, then Ctrl+Alt and Ctrl+Shift with each
// letter, digit and function key. A key the list lacks (written into the file by hand) is added.
std::vector<Text> HotKeyChoices(const Text& current);

// What the user is told when another program holds the key.
Text HotKeyTakenMessage(const Text& keyText);

}  // namespace lc
