// One HTTP request and its answer, as the portable code asks the platform's Internet layer for
// them (win/http_client.h on Windows; a stand-in in tests).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/text.h"

namespace lc {

struct HttpRequest {
    std::string method;  // "GET", "PUT"
    Text url;            // http:// or https:// with host, port and path, without a user name
    std::vector<std::pair<std::string, std::string>> headers;
    std::string_view body;
};

struct HttpResponse {
    int status = 0;  // 0: no answer within the time bound, or the request failed (`error` says why)
    std::string etag;
    std::string body;
    std::string error;
};

class CXHttpClient {
public:
    virtual ~CXHttpClient() = default;
    // Sends the request and waits at most the client's time bound for the whole answer.
    virtual void Send(const HttpRequest& request, HttpResponse& response) = 0;
};

}  // namespace lc
