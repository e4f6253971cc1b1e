/*
 * Decides when the update check is due and what its answer means, leaving the network to a fetch
 * function passed in by the caller. The due date is kept as text: it is parsed, compared with
 * today and rewritten by way of day numbers, which carry over month and year ends.
 */
#include "setup/update_model.h"

#include <cstdio>
#include <ctime>

namespace lc {
namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
long long DaysFromCivil(int y, int m, int d) {
    // The year starts in March here, so a leap day is its last day; January and February count to
    // the year before.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day within the March-based year, from 0: 1 March gives 2 / 5 + 0 = 0, 1 April gives 155 / 5
    // + 0 = 31.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate CivilFromDays(long long z) {
    z += 719468;
    // Division truncates towards zero, so a negative day number is shifted first to land in the
    // era below.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {int(yoe + era * 400 + (m <= 2)), m, d};
}

}  // namespace

CalendarDate Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // The C runtime of Windows keeps the result per thread.
    if (const std::tm* t = std::localtime(&now)) local = *t;
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool ParseCheckDate(TextView text, CalendarDate& date) {
    constexpr int kMaxNumbers = 6;
    constexpr int kCap = 1000000;  // larger numbers are invalid anyway; keeps the sum from overflowing
    int numbers[kMaxNumbers] = {};
    int count = 0;
    for (size_t i = 0; i < text.size() && count < kMaxNumbers;) {
        // Each non-digit is a separator, a minus sign too, so no number comes out negative.
        if (text[i] < u'0' || text[i] > u'9') {
            ++i;
            continue;
        }
        int v = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            v = v >= kCap ? kCap : v * 10 + (text[i] - u'0');
        numbers[count++] = v;
    }
    if (count < 3) return false;
    // The output is overwritten before the range check, so it may hold an invalid date when the
    // result is false.
    date = {numbers[0], numbers[1], numbers[2]};
    return date.year >= 100 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

CalendarDate AddDays(CalendarDate date, int days) {
    return CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days);
}

Text FormatCheckDate(CalendarDate date) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
    return Widen(buf);
}

bool IsLater(CalendarDate a, CalendarDate b) {
    if (a.year != b.year) return a.year > b.year;
    if (a.month != b.month) return a.month > b.month;
    return a.day > b.day;
}

// A stored date equal to today is due, and so is an unreadable one. With "2024-01-31" stored and
// the same day today, the result is true and the text becomes "2024-03-01".
bool IsUpdateCheckDue(Text& updateCheck, CalendarDate today) {
    bool due = false;
    if (!updateCheck.empty()) {
        CalendarDate stored;
        if (ParseCheckDate(updateCheck, stored) && IsLater(stored, today)) return false;
        due = true;
    }
    updateCheck = FormatCheckDate(AddDays(today, kUpdateCheckIntervalDays));
    return due;
}

Text UpdateRequestUrl(TextView updateUrl, TextView version) {
    return Text(updateUrl) + u"v=" + Text(version);
}

bool IsNewVersionAnswer(std::string_view body, std::string_view version) {
    std::string firstLine;
    for (char c : body) {
        if (c == '\n') break;
        if (c != '\r') firstLine.push_back(c);
    }
    // This tests for a difference, not for a higher number: "1.1\r\n" against "v1.0" is true,
    // "1.0\r\n" is false.
    return "v" + firstLine != version;
}

bool IsNewVersionAvailable(TextView updateUrl, std::string_view version, const FetchTextFn& fetch) {
    std::string body;
    if (!fetch(UpdateRequestUrl(updateUrl, Widen(version)), body)) return false;
    return IsNewVersionAnswer(body, version);
}

Text HomePageUrl(TextView homeUrl, TextView version) {
    return Text(homeUrl) + u"?" + Text(version);
}

}  // namespace lc
