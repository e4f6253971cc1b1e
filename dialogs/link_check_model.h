// Checking whether internet shortcuts still answer. Requests run on worker threads, a few at a time;
// the window polls for progress and failures and never waits for a request, so a stalled address
// cannot freeze it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "util/text.h"

namespace lc {

class CXLinkCheck {
public:
    // The HTTP status of a GET of the address, or 0 when no answer came within the request's bound.
    // Called on worker threads: it must touch nothing of the program's but its argument.
    using Fetch = std::function<int(const Text& address)>;
    static constexpr int kParallel = 8;

    struct Failure {
        size_t index = 0;  // into the addresses given to Start
        int status = 0;
    };

    CXLinkCheck() = default;
    CXLinkCheck(const CXLinkCheck&) = delete;
    CXLinkCheck& operator=(const CXLinkCheck&) = delete;
    // Stops; requests still under way end on their own threads and their answers are dropped.
    ~CXLinkCheck();

    // Stops any earlier check and checks every address, at most `parallel` at a time.
    void Start(std::vector<Text> addresses, Fetch fetch, int parallel = kParallel);
    // No further request starts; answers still to come are dropped.
    void Stop();

    // True until every address was answered, or until Stop.
    bool Running() const;
    size_t Done() const;
    size_t Total() const;
    // The failures found since the last call, in the order their answers came.
    std::vector<Failure> TakeFailures();

private:
    struct Shared;  // the workers hold it too: they may outlive this object
    std::shared_ptr<Shared> shared_;
};

// No answer, or an HTTP status of 400 or more.
bool IsFailedLinkStatus(int status);
// "No answer" or "HTTP 404".
Text LinkStatusText(int status);
// "Checked 3 of 10 links".
Text LinkCheckProgressText(size_t done, size_t total);

}  // namespace lc
