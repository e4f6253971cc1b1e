/*
 * Pins down when the update check runs, which date it stores next, and how the server's answer is
 * judged. Dates are compared with a fixed day, so the table does not depend on the clock. The
 * request goes through a function passed in by the caller, which lets the test supply the answer
 * and see the address asked for.
 */
#include "setup/update_model.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

const CalendarDate kToday{2026, 12, 18};

TEST(UpdateCheck, WhenDueAndWhatIsStored) {
    // A due check is rescheduled 30 days from today, not from the stored date: 2026-12-18 and
    // 2026-12-17 both become 2027-01-17. A check that is not due leaves the text exactly as it was
    // written, except that an empty one is filled in.
    struct Case {
        const char16_t* stored;
        bool due;
        const char16_t* after;
    } cases[] = {
        // The first start only schedules the first check.
        {u"", false, u"2027-01-17"},
        {u"2026-12-18", true, u"2027-01-17"},
        {u"2026-12-17", true, u"2027-01-17"},
        {u"2026-12-19", false, u"2026-12-19"},
        {u"9999-12-31", false, u"9999-12-31"},
        // Other separators and extra numbers are fine; corrupt dates make the check due.
        {u"2027/1/2 10:00", false, u"2027/1/2 10:00"},
        {u"2027-02-29", true, u"2027-01-17"},
        {u"2028-02-29", false, u"2028-02-29"},
        {u"2100-02-29", true, u"2027-01-17"},
        {u"0099-12-31", true, u"2027-01-17"},
        {u"2027-13-01", true, u"2027-01-17"},
        {u"2027-12", true, u"2027-01-17"},
        {u"soon", true, u"2027-01-17"},
        {u"99999999999999999999-1-1", true, u"2027-01-17"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, since the call rewrites its argument.
        Text value = c.stored;
        EXPECT_EQ(IsUpdateCheckDue(value, kToday), c.due) << Utf16ToUtf8(c.stored);
        EXPECT_EQ(value, c.after) << Utf16ToUtf8(c.stored);
    }
}

TEST(UpdateCheck, DateArithmetic) {
    // February 2024 has 29 days: 19 of the 30 reach its end and 11 remain. In 2023 only 18 fit,
    // which leaves 12.
    EXPECT_EQ(FormatCheckDate(AddDays({2024, 2, 10}, 30)), u"2024-03-11");
    EXPECT_EQ(FormatCheckDate(AddDays({2023, 2, 10}, 30)), u"2023-03-12");
    EXPECT_EQ(FormatCheckDate(AddDays({9999, 12, 31}, 0)), u"9999-12-31");
    EXPECT_EQ(FormatCheckDate({987, 6, 5}), u"0987-06-05");
    // Read from the real clock, so just the ranges can be checked.
    const CalendarDate today = Today();
    EXPECT_GE(today.year, 2024);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.day, 31);
}

TEST(UpdateCheck, RequestAndAnswer) {
    EXPECT_EQ(UpdateRequestUrl(u"https://linkcellar.example/last-ver?", u"v1.0"),
              u"https://linkcellar.example/last-ver?v=v1.0");
    EXPECT_EQ(HomePageUrl(u"https://linkcellar.example/", u"v1.0"), u"https://linkcellar.example/?v1.0");
    // The answer carries no leading "v". Its first line is compared as text once carriage returns
    // are dropped, so "0.9" or a trailing space counts as new, and "\n1.0" has an empty first
    // line.
    struct Case {
        const char* body;
        bool newVersion;
    } cases[] = {
        {"1.0", false}, {"1.0\r\nnews", false}, {"1.0\n", false}, {"\r1.\r0", false}, {"1.1", true},
        {"0.9", true},  {"1.0 ", true},         {"", true},       {"v1.0", true},     {"\n1.0", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNewVersionAnswer(c.body, "v1.0"), c.newVersion) << c.body;

    Text asked;
    // Fills the answer even when it reports failure, so the last check proves that the result flag
    // is heeded before the text.
    auto answer = [&asked](const char* body, bool ok) {
        return [&asked, body, ok](const Text& url, std::string& out) {
            asked = url;
            out = body;
            return ok;
        };
    };
    EXPECT_FALSE(IsNewVersionAvailable(u"https://h.example/last-ver?", "v1.0", answer("1.0\r\n", true)));
    EXPECT_EQ(asked, u"https://h.example/last-ver?v=v1.0");
    EXPECT_TRUE(IsNewVersionAvailable(u"https://h.example/last-ver?", "v1.0", answer("1.1", true)));
    // A failed request is no new version, whatever came back.
    EXPECT_FALSE(IsNewVersionAvailable(u"https://h.example/last-ver?", "v1.0", answer("2.0", false)));
}

}  // namespace
}  // namespace lc
