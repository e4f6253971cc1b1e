// HTTP GETs through the system's Internet layer (WinINet, with the system's proxy settings).
#pragma once

#include <memory>
#include <mutex>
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

// Why a request got no answer, in the Internet layer's terms.
enum class InetFailure {
    kNone,
    kCannotConnect,
    kTimedOut,
    kNameNotFound,
    kNoAnswer,
    kBadAddress,
    kSecure,
    kAborted,
    kOther
};

struct InetHead {
    int status = 0;  // 0: no answer, see failure
    InetFailure failure = InetFailure::kNone;
    Text location;  // of a redirect
};

// One Internet session (the system's proxy settings) shared by many requests on many threads.
class InetSession {
public:
    InetSession();
    ~InetSession();
    InetSession(const InetSession&) = delete;
    InetSession& operator=(const InetSession&) = delete;
    void* handle() const { return handle_; }

private:
    void* handle_ = nullptr;
};

// One GET of an http or https address that ends at the head of the answer and follows no redirect.
// Send makes the connection and closes it before it returns. Abort, from another thread, closes
// its handles, which breaks a blocked call on Windows (Wine's WinINet only returns once the server
// ends the connection); a Send that follows gives up at once.
class InetHeadRequest {
public:
    InetHeadRequest(std::shared_ptr<InetSession> session, Text url, unsigned timeoutMs);
    ~InetHeadRequest();
    InetHeadRequest(const InetHeadRequest&) = delete;
    InetHeadRequest& operator=(const InetHeadRequest&) = delete;

    InetHead Send();
    void Abort();

private:
    bool Open();
    void CloseHandles();

    std::shared_ptr<InetSession> session_;
    Text url_;
    unsigned timeoutMs_;
    std::mutex lock_;
    bool aborted_ = false;
    void* connection_ = nullptr;
    void* request_ = nullptr;
};

}  // namespace lc
