// HTTP requests through the system's Internet layer (WinINet, with the system's proxy settings),
// each bounded in time as a whole: a server that accepts and never answers, or a name lookup that
// gets no answer, costs at most the bound.
#pragma once

#include "util/http.h"

namespace lc {

class CXWinInetHttp : public CXHttpClient {
public:
    static constexpr unsigned kDefaultTimeoutMs = 10000;
    // An answer larger than this is cut off and counts as a failure.
    static constexpr size_t kMaxBodyBytes = size_t(256) << 20;

    explicit CXWinInetHttp(unsigned timeoutMs = kDefaultTimeoutMs) : timeoutMs_(timeoutMs) {}
    void Send(const HttpRequest& request, HttpResponse& response) override;

private:
    unsigned timeoutMs_;
};

}  // namespace lc
