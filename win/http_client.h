// HTTP requests through the system's Internet layer (WinINet, with the system's proxy settings),
// each bounded in time as a whole: a server that accepts and never answers, or a name lookup that
// gets no answer, costs at most the bound. A request can also be cancelled from another thread.
#pragma once

#include "util/http.h"
#include "win/handles.h"

namespace lc {

class CXWinInetHttp : public CXHttpClient {
public:
    static constexpr unsigned kDefaultTimeoutMs = 10000;
    // An answer larger than this is cut off and counts as a failure.
    static constexpr size_t kMaxBodyBytes = size_t(256) << 20;

    // The error of a request cancelled.
    static constexpr char kCancelledError[] = "the request was cancelled";

    explicit CXWinInetHttp(unsigned timeoutMs = kDefaultTimeoutMs);
    void Send(const HttpRequest& request, HttpResponse& response) override;
    // From any thread: the request under way ends at once, and every later one fails as well.
    void Cancel();

private:
    bool Cancelled() const;

    unsigned timeoutMs_;
    KernelHandle cancel_;  // a manual-reset event, set by Cancel
};

}  // namespace lc
