// One HTTP GET through the system's Internet layer (WinINet, with the system's proxy settings).
#pragma once

#include <string>

#include "util/text.h"

namespace lc {

// The whole request is bounded: a name lookup that gets no answer would otherwise hold the caller
// for about 20 seconds.
constexpr unsigned kFetchTimeoutMs = 5000;
// Only this much of an answer is read.
constexpr size_t kFetchMaxBytes = 4096;

// The body of the answer, when the server answers with status 200 within the time bound. Past the
// bound, or on any error, the result is false; nothing is shown to the user.
bool FetchUrlText(const Text& url, std::string& body, unsigned timeoutMs = kFetchTimeoutMs);

// The HTTP status of a GET of the address (its body is not read), or 0 when no answer came within the
// time bound or the request failed. Safe to call from worker threads.
int FetchUrlStatus(const Text& url, unsigned timeoutMs = kFetchTimeoutMs);

}  // namespace lc
