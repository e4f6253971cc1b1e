// The text of the key that shows the organizer, as config.ini and the settings list hold it.
#include "dialogs/hotkey_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lc {
namespace {

// Besides the verdict, each row gives the text written back from the parsed key. Modifiers are
// written as Ctrl, Shift, Alt, Win whatever their order when read, and blanks around the parts are
// ignored.
TEST(HotKeyText, IsReadInAnyOrderAndCaseAndWrittenInOne) {
    const struct {
        const char16_t* text;
        bool ok;
        const char16_t* formatted;  // FormatHotKey of what was read
    } cases[] = {
        {u"Ctrl+Alt+L", true, u"Ctrl+Alt+L"},
        {u" alt + ctrl + l ", true, u"Ctrl+Alt+L"},
        {u"Shift+Ctrl+7", true, u"Ctrl+Shift+7"},
        {u"Win+F12", true, u"Win+F12"},
        {u"F5", true, u"F5"},
        {u"None", true, u"None"},
        {u"none", true, u"None"},
        {u"", true, u"None"},
        {u"L", false, u"None"},  // a plain letter would be taken from every program
        {u"Shift+L", false, u"None"},
        {u"Ctrl+Ctrl+L", false, u"None"},
        {u"Ctrl+Alt+", false, u"None"},
        {u"Ctrl+Alt+LL", false, u"None"},
        {u"Ctrl+Alt+F13", false, u"None"},
        {u"Hyper+L", false, u"None"},
        {u"Ctrl+Alt+\u00e9", false, u"None"},
    };
    for (const auto& c : cases) {
        // Starting from Ctrl+Q shows that a refused text still overwrites the key: the rows with
        // false expect "None", not the old value.
        HotKey key{HotKey::kCtrl, 'Q'};
        EXPECT_EQ(ParseHotKey(c.text, key), c.ok) << Utf16ToUtf8(c.text);
        EXPECT_EQ(FormatHotKey(key), c.formatted) << Utf16ToUtf8(c.text);
    }
    HotKey key;
    ASSERT_TRUE(ParseHotKey(kDefaultHotKeyText, key));
    EXPECT_EQ(key, (HotKey{HotKey::kCtrl | HotKey::kAlt, 'L'}));
}

// The argument is the key now in use, and the list has to be able to show it.
TEST(HotKeyText, TheListStartsWithNoneHoldsTheDefaultAndKeepsAKeyFromTheFile) {
    const std::vector<Text> plain = HotKeyChoices(kDefaultHotKeyText);
    EXPECT_EQ(plain.front(), u"None");
    EXPECT_NE(std::find(plain.begin(), plain.end(), Text(kDefaultHotKeyText)), plain.end());
    // Text that does not parse adds no entry, so the list is as long as with the default.
    EXPECT_EQ(HotKeyChoices(u"garbage").size(), plain.size());
    // A valid key that the list lacks is appended last, in its formatted spelling.
    const std::vector<Text> extra = HotKeyChoices(u"win+alt+k");
    ASSERT_EQ(extra.size(), plain.size() + 1);
    EXPECT_EQ(extra.back(), u"Alt+Win+K");
}

}  // namespace
}  // namespace lc
