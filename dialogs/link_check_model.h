// Checking whether internet shortcuts still answer. A fixed pool of worker threads makes the
// requests, one each at a time, so no more than `parallel` connections are ever open; a watchdog
// thread tears down a request whose link ran out of time. Redirects are followed here, not by the
// Internet layer, so a loop ends after a few hops and every hop counts against the link's time.
// The window polls for progress and never waits for a request, so a stalled address cannot freeze it.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

#include "util/text.h"

namespace lc {

// What went wrong with a link when no HTTP status says it.
enum class LinkError {
    kNone,
    kRefused,
    kTimedOut,
    kTooManyRedirects,
    kNameNotFound,
    kNoAnswer,    // the connection closed before an answer came
    kBadAddress,  // not an address a request can be made for
    kSecure,      // the secure connection could not be made
    kOther,
};

// The head of one answer, redirects not followed: a status, or no status and what failed.
struct LinkHop {
    int status = 0;
    LinkError error = LinkError::kNone;
    Text location;  // of a redirect
};

// One request. Run makes its connection and closes it again before it returns, so a worker has at
// most one open. Abort comes from another thread at any moment: before Run (Run then returns at
// once), during it (its connection torn down, Run returns soon) or after it; any number of times.
class CXLinkRequest {
public:
    virtual ~CXLinkRequest() = default;
    virtual LinkHop Run() = 0;
    virtual void Abort() = 0;
};

// Makes the requests of a check; called on the worker threads, it touches nothing of the program's.
class CXLinkFetcher {
public:
    virtual ~CXLinkFetcher() = default;
    // One GET of the address, its connection bounded by timeoutMs where the Internet layer can.
    virtual std::unique_ptr<CXLinkRequest> Open(const Text& address, unsigned timeoutMs) = 0;
};

struct LinkCheckLimits {
    unsigned timeLimitMs = 10000;  // a link's, with all its redirects
    int maxRedirects = 10;
};

class CXLinkCheck {
public:
    static constexpr int kParallel = 8;
    using Limits = LinkCheckLimits;

    struct Failure {
        size_t index = 0;  // into the addresses given to Start
        int status = 0;    // the last HTTP status, 0 when none came
        LinkError error = LinkError::kNone;
    };

    // Taken in one step, so the last failures come with the end of the check.
    struct Progress {
        bool running = false;           // until every address was answered, or Stop
        size_t done = 0;                // addresses answered
        size_t total = 0;               // addresses to check (http and https only)
        std::vector<Failure> failures;  // found since the last Take, in the order they came
    };

    // The pool has `parallel` workers and the watchdog; it starts with the first check.
    explicit CXLinkCheck(int parallel = kParallel);
    CXLinkCheck(const CXLinkCheck&) = delete;
    CXLinkCheck& operator=(const CXLinkCheck&) = delete;
    // Stops; requests still under way are torn down, their answers dropped. The pool's threads end
    // on their own and hold what they use.
    ~CXLinkCheck();

    // Stops any earlier check and checks every address. A request of the earlier check that is
    // still open keeps its worker: the next request on it waits until it closed.
    void Start(std::vector<Text> addresses, std::shared_ptr<CXLinkFetcher> fetcher, Limits limits = {});
    // No further request starts; those under way are torn down and their answers dropped.
    void Stop();

    Progress Take();
    // Worker threads that are in a request, for the tests.
    int OpenRequests() const;

private:
    struct Shared;  // the threads hold it too: they may outlive this object
    std::shared_ptr<Shared> shared_;
    int parallel_;
};

// Only http and https addresses are checked.
bool IsCheckableLinkAddress(TextView address);
// Where a redirect leads: the Location read against the address it came from.
Text ResolveRedirect(TextView base, TextView location);
bool IsRedirectStatus(int status);

// A network failure, or an HTTP status of 400 or more.
bool IsLinkFailure(int status, LinkError error);
// "404 Not Found", "connection refused", "timed out", "too many redirects", "name not found".
Text LinkFailureText(int status, LinkError error);
// "Checked 3 of 10 links", then ", 2 failed" when any did.
Text LinkCheckProgressText(const CXLinkCheck::Progress& progress, size_t failed);

}  // namespace lc
