// The check for a newer version at start-up. The request never holds the window: it runs on a
// thread of its own, bounded in time, and its answer comes back as a posted message.
#pragma once

#include <windows.h>

#include <string_view>

#include "util/text.h"
#include "win/inet.h"

namespace lc {

// Asks the update address (ending with "?") for the latest version on a thread of its own; when the
// request is over, posts `message` to `notify` with wParam 1 when the site names another version
// than `version`, 0 otherwise (also for a failed or late answer). False when no thread could run it.
bool StartUpdateRequest(HWND notify, UINT message, const Text& updateUrl, std::string_view version,
                        unsigned timeoutMs = kFetchTimeoutMs);

// Opens the home page (ending with "/") with the version as its query in the user's browser.
void OpenHomePage(const Text& homeUrl, TextView version);
// The question whether to open the home page (Yes/No, information icon); on Yes, opens it.
void AskToOpenHomePage(const Text& question, const Text& homeUrl, TextView version);

}  // namespace lc
