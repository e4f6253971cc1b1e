/*
 * Runs the link checker against a fake server whose answers are held back, so that the tests can
 * look at it while requests are under way. The checker's workers block inside HeldServer::Answer,
 * the test reads the counters through WaitFor, and Release then lets the answers go. The server is
 * shared between the test and the request callback, which keeps it alive for as long as a worker
 * still holds the callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "dialogs/link_check_model.h"

namespace lc {
namespace {

using namespace std::chrono_literals;

// Waits for the condition with a deadline, as the window's timer would poll.
template <typename Condition>
bool WaitFor(Condition condition) {
    // The steady clock is used because a change of the system time must not shorten or stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        // A checker that hangs fails the test after ten seconds instead of blocking the run.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Answers that are held until the test lets them go; counts the requests under way at once.
struct HeldServer {
    std::mutex lock;
    std::condition_variable released;
    bool open = false;
    std::atomic<int> running{0}, most{0}, started{0};

    int Answer(const Text& address) {
        ++started;
        const int now = ++running;
        int seen = most;
        // A failed exchange reloads seen, so the loop ends once the stored peak is at least now:
        // with now 4 and a peak of 5 nothing is written.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        {
            std::unique_lock<std::mutex> guard(lock);
            // The predicate also lets requests through that arrive after Release, since open is
            // never set back.
            released.wait(guard, [&] { return open; });
        }
        --running;
        if (address == u"404") return 404;
        if (address == u"dead") return 0;
        if (address == u"500") return 500;
        return 200;
    }
    void Release() {
        std::lock_guard<std::mutex> guard(lock);
        open = true;
        released.notify_all();
    }
};

TEST(LinkCheck, AtMostEightAtATimeAndTheFailuresListed) {
    auto server = std::make_shared<HeldServer>();
    std::vector<Text> addresses(20, u"ok");
    addresses[3] = u"404";
    addresses[11] = u"dead";
    addresses[19] = u"500";
    CXLinkCheck check;
    check.Start(addresses, [server](const Text& a) { return server->Answer(a); });
    // With the answers held, eight running requests are a stable state, so Done is certain to be 0
    // here.
    ASSERT_TRUE(WaitFor([&] { return server->running == 8; }));
    EXPECT_TRUE(check.Running());
    EXPECT_EQ(check.Done(), 0u);
    EXPECT_EQ(check.Total(), 20u);
    server->Release();
    ASSERT_TRUE(WaitFor([&] { return !check.Running(); }));
    EXPECT_EQ(check.Done(), 20u);
    EXPECT_EQ(server->most, 8);
    std::map<size_t, int> failures;
    // Workers may finish in any order, hence the map by index.
    for (const CXLinkCheck::Failure& f : check.TakeFailures()) failures[f.index] = f.status;
    EXPECT_EQ(failures, (std::map<size_t, int>{{3, 404}, {11, 0}, {19, 500}}));
    EXPECT_TRUE(check.TakeFailures().empty());
}

TEST(LinkCheck, StopStartsNoFurtherRequestAndDropsLateAnswers) {
    auto server = std::make_shared<HeldServer>();
    {
        CXLinkCheck check;
        check.Start(std::vector<Text>(30, u"404"), [server](const Text& a) { return server->Answer(a); }, 3);
        ASSERT_TRUE(WaitFor([&] { return server->running == 3; }));
        // Stop comes while three answers of 404 are still held, so they arrive late and must not
        // be listed.
        check.Stop();
        EXPECT_FALSE(check.Running());
        server->Release();
        ASSERT_TRUE(WaitFor([&] { return server->running == 0; }));
        EXPECT_TRUE(check.TakeFailures().empty());
        EXPECT_EQ(check.Done(), 0u);
    }  // destroyed while nothing waits on it: the workers hold their own state
    EXPECT_EQ(server->started, 3);
}

TEST(LinkCheck, Texts) {
    EXPECT_TRUE(IsFailedLinkStatus(0));
    EXPECT_TRUE(IsFailedLinkStatus(400));
    EXPECT_FALSE(IsFailedLinkStatus(399));
    EXPECT_FALSE(IsFailedLinkStatus(200));
    EXPECT_EQ(LinkStatusText(0), u"No answer");
    EXPECT_EQ(LinkStatusText(404), u"HTTP 404");
    EXPECT_EQ(LinkCheckProgressText(3, 10), u"Checked 3 of 10 links");
}

}  // namespace
}  // namespace lc
