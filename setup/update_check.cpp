/*
 * Asks for the latest version on a separate thread and hands the answer to a window as a posted
 * message. A heap-allocated request carries the inputs by value, so the thread does not depend on
 * the caller's strings after the start has returned. Opening the home page is independent of this
 * and runs on the caller's thread.
 */
#include "setup/update_check.h"

#include <string>

#include "setup/update_model.h"
#include "uikit/message_box.h"
#include "win/handles.h"
#include "win/shell.h"

namespace lc {
namespace {

struct UpdateRequest {
    HWND notify;
    UINT message;
    Text url;
    std::string version;
    unsigned timeoutMs;
};

DWORD WINAPI UpdateThread(void* param) {
    UpdateRequest* request = static_cast<UpdateRequest*>(param);
    const unsigned timeoutMs = request->timeoutMs;
    const bool newer = IsNewVersionAvailable(
        request->url, request->version,
        [timeoutMs](const Text& url, std::string& body) { return FetchUrlText(url, body, timeoutMs); });
    // A window that has closed meanwhile simply gets nothing.
    PostMessageW(request->notify, request->message, newer ? 1 : 0, 0);
    delete request;
    return 0;
}

}  // namespace

bool StartUpdateRequest(HWND notify, UINT message, const Text& updateUrl, std::string_view version,
                        unsigned timeoutMs) {
    auto* request = new UpdateRequest{notify, message, updateUrl, std::string(version), timeoutMs};
    // The thread runs on its own; nothing waits for it.
    const KernelHandle thread(CreateThread(nullptr, 0, UpdateThread, request, 0, nullptr));
    // Without a thread nobody else will delete the request. Once the thread exists it owns the
    // request and may already have freed it.
    if (!thread) delete request;
    return bool(thread);
}

void OpenHomePage(const Text& homeUrl, TextView version) {
    ShellOpen(HomePageUrl(homeUrl, version));
}

void AskToOpenHomePage(const Text& question, const Text& homeUrl, TextView version) {
    if (CXMessageBox::Show(question, kBoxYesNo, kIconInfo) == kResultYes) OpenHomePage(homeUrl, version);
}

}  // namespace lc
