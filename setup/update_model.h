// The update check without the network: when it is due, what it asks and how the answer is read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "util/text.h"

namespace lc {

struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

constexpr int kUpdateCheckIntervalDays = 30;

// The current local date.
CalendarDate Today();
// Reads the first three of up to six runs of digits as year, month and day; false when they do not
// make a date from 0100-01-01 to 9999-12-31.
bool ParseCheckDate(TextView text, CalendarDate& date);
CalendarDate AddDays(CalendarDate date, int days);
// "%04d-%02d-%02d".
Text FormatCheckDate(CalendarDate date);
bool IsLater(CalendarDate a, CalendarDate b);

// Whether the check is due; moves `updateCheck` to today plus 30 days unless a valid later date
// holds it back. An empty value only schedules the first check.
bool IsUpdateCheckDue(Text& updateCheck, CalendarDate today);

// The update address (ending with "?") with the version query: "...?v=v1.0".
Text UpdateRequestUrl(TextView updateUrl, TextView version);
// Whether the answer's first line, with "v" in front, differs from the version text.
bool IsNewVersionAnswer(std::string_view body, std::string_view version);
// Asks the update address for the latest version: a failed request means no new version.
using FetchTextFn = std::function<bool(const Text& url, std::string& body)>;
bool IsNewVersionAvailable(TextView updateUrl, std::string_view version, const FetchTextFn& fetch);
// The home page (ending with "/") with the version as its query.
Text HomePageUrl(TextView homeUrl, TextView version);

}  // namespace lc
