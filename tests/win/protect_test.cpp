// The sync password kept for the current Windows user.
#include <windows.h>

#include <gtest/gtest.h>

#include "win/protect.h"

namespace lc {
namespace {

// Takes a text through the per-user protection and back, and checks that the stored form is
// lower-case hex without the text in it. One changed digit, a text that is not hex and the plain
// text itself are refused, and the output ends empty although it held the secret before.
TEST(ProtectForUser, ComesBackForTheSameUserAndShowsNothingOfTheText) {
    const Text secret = u"s3cret p\u00e4ssword";
    const Text stored = ProtectForUser(secret);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(u"s3cret"), Text::npos);
    for (char16_t c : stored) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
    Text back;
    ASSERT_TRUE(UnprotectForUser(stored, back));
    EXPECT_EQ(back, secret);

    Text damaged = stored;
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == u'0' ? u'1' : u'0';
    EXPECT_FALSE(UnprotectForUser(damaged, back));
    EXPECT_FALSE(UnprotectForUser(u"not hex", back));
    EXPECT_FALSE(UnprotectForUser(secret, back));
    EXPECT_TRUE(back.empty());
}

}  // namespace
}  // namespace lc
