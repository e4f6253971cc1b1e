/*
 * Runs CXLinkCheck, a pool of workers that requests links, against a scripted server, so that
 * statuses, deadlines, redirects, stopping and destruction are tested without a network. The test
 * thread calls Start and then polls Take, while the workers run the FakeRequest objects that
 * FakeFetcher opens. The requests share one FakeServer: its mutex guards the counters, the release
 * flag and each request's aborted flag, and its condition variable wakes the blocked ones. The
 * last two tests need no pool and feed tables to the text and address helpers.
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
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The condition is tested before the clock, so it runs at least once. It may have side
    // effects, as callers gather failures in it, and must bear being called again and again.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Answers by the address: "ok" 200, "404", "refused", "hang" (until aborted), "stuck" (until the test
// lets it go, aborted or not: an Internet layer that cannot break a blocked call), "loop" (a redirect
// to itself), "hopN" (N redirects, then 200), "held" (until the test lets it go). Counts the
// requests under way at once and every request made.
struct FakeServer {
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
    // The highest value that running has reached is kept in most. A redirect chain adds one to
    // made for each hop, since each hop is a request of its own.
    int running = 0, most = 0, made = 0;
    std::vector<Text> asked;

    // Nothing sets the flag back, so a "stuck" or "held" request that begins after this answers at
    // once.
    void Release() {
        std::lock_guard<std::mutex> guard(lock);
        released = true;
        // Requests with different conditions wait on the same variable, so waking just one could
        // wake the wrong one and leave the right one asleep.
        changed.notify_all();
    }
    int Running() {
        std::lock_guard<std::mutex> guard(lock);
        return running;
    }
    int Made() {
        std::lock_guard<std::mutex> guard(lock);
        return made;
    }
};

class FakeRequest : public CXLinkRequest {
public:
    FakeRequest(std::shared_ptr<FakeServer> server, Text address)
        : server_(std::move(server)), address_(address) {}
    LinkHop Run() override {
        // Held for the whole of Run, except while a wait inside Answer lets go of it. That is how
        // several requests can be under way at once under a single mutex.
        std::unique_lock<std::mutex> guard(server_->lock);
        // Abort can come between Open and Run. Such a request leaves before it is counted as made
        // or running.
        if (aborted_) return {0, LinkError::kOther, {}};
        ++server_->made;
        server_->asked.push_back(address_);
        // The increment comes first, so the peak includes this request.
        server_->most = std::max(server_->most, ++server_->running);
        LinkHop hop = Answer(guard);
        --server_->running;
        return hop;
    }
    void Abort() override {
        std::lock_guard<std::mutex> guard(server_->lock);
        // Set under the same mutex that the waiting request checks its condition with. With a lock
        // of its own, the change could fall between that check and the sleep, and the wake-up
        // would be lost.
        aborted_ = true;
        server_->changed.notify_all();
    }

private:
    LinkHop Answer(std::unique_lock<std::mutex>& guard) {
        const Text& a = address_;
        if (a == u"http://hang/") {
            server_->changed.wait(guard, [&] { return aborted_; });
            return {0, LinkError::kOther, {}};
        }
        if (a == u"http://stuck/" || a == u"http://held/") {
            // The condition ignores aborted_, so Abort wakes the request and it goes back to sleep
            // until Release.
            server_->changed.wait(guard, [&] { return server_->released; });
            return {200, LinkError::kNone, {}};
        }
        if (a == u"http://404/") return {404, LinkError::kNone, {}};
        if (a == u"http://refused/") return {0, LinkError::kRefused, {}};
        if (a == u"http://loop/") return {302, LinkError::kNone, u"/"};
        if (a.rfind(u"http://hop", 0) == 0) {
            // The prefix is ten characters long, so index 10 is the digit. From hop3 the answers
            // lead to hop2, hop1 and hop0, which makes four requests in all. One digit is read, so
            // N is at most 9.
            const int left = a[10] - u'0';
            if (left == 0) return {200, LinkError::kNone, {}};
            return {301, LinkError::kNone, u"http://hop" + Text(1, char16_t(u'0' + left - 1)) + u"/"};
        }
        return {200, LinkError::kNone, {}};
    }

    // Shared, so that a request still running on a worker keeps the mutex and the condition
    // variable alive.
    std::shared_ptr<FakeServer> server_;
    Text address_;
    bool aborted_ = false;
};

class FakeFetcher : public CXLinkFetcher {
public:
    explicit FakeFetcher(std::shared_ptr<FakeServer> server) : server_(std::move(server)) {}
    // The time allowed is ignored, so a "hang" request ends only when the checker itself enforces
    // the deadline through Abort.
    std::unique_ptr<CXLinkRequest> Open(const Text& address, unsigned) override {
        return std::make_unique<FakeRequest>(server_, address);
    }

private:
    std::shared_ptr<FakeServer> server_;
};

// The progress in last holds just the final batch of failures; the map gathers those of every
// Take.
struct Checked {
    CXLinkCheck::Progress last;
    std::map<size_t, Text> failures;  // index: reason
};

// Takes the progress as the window does, until the check ends.
Checked TakeUntilDone(CXLinkCheck& check) {
    Checked out;
    EXPECT_TRUE(WaitFor([&] {
        out.last = check.Take();
        // Each Take hands over the failures since the one before, so they are gathered before
        // running is looked at. Otherwise the batch that comes with the end would be missed.
        for (const CXLinkCheck::Failure& f : out.last.failures)
            out.failures[f.index] = LinkFailureText(f.status, f.error);
        return !out.last.running;
    }));
    return out;
}

// Members are destroyed in reverse order, so the check goes first, while the fetcher and the
// server still exist.
class LinkCheck : public ::testing::Test {
protected:
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    std::shared_ptr<FakeFetcher> fetcher = std::make_shared<FakeFetcher>(server);
    CXLinkCheck check;
};

// Every failure is listed with its reason, and the last ones come with the end of the check.
TEST_F(LinkCheck, EveryFailureListedWithItsReason) {
    std::vector<Text> addresses(30, u"http://ok/");
    addresses[3] = u"http://404/";
    addresses[11] = u"http://refused/";
    addresses[17] = u"mailto:someone@example.com";
    addresses[20] = u"http://loop/";
    addresses[22] = u"http://hop3/";
    for (size_t i = 24; i < 30; ++i) addresses[i] = u"http://hang/";
    // The limits are the milliseconds for each link and the number of redirects followed.
    check.Start(addresses, fetcher, {300, 10});
    const Checked c = TakeUntilDone(check);
    EXPECT_EQ(c.failures, (std::map<size_t, Text>{{3, u"404 Not Found"},
                                                  {11, u"connection refused"},
                                                  {20, u"too many redirects"},
                                                  {24, u"timed out"},
                                                  {25, u"timed out"},
                                                  {26, u"timed out"},
                                                  {27, u"timed out"},
                                                  {28, u"timed out"},
                                                  {29, u"timed out"}}));
    // The mailto address is not checkable and is left out of the total, 30 - 1 = 29, yet the
    // failures keep their index in the full list.
    EXPECT_EQ(c.last.done, 29u);
    EXPECT_EQ(c.last.total, 29u);
    EXPECT_EQ(LinkCheckProgressText(c.last, c.failures.size()), u"Checked 29 of 29 links, 9 failed");
    // The loop: the first request and ten redirects, no more.
    std::lock_guard<std::mutex> guard(server->lock);
    EXPECT_EQ(std::count(server->asked.begin(), server->asked.end(), u"http://loop/"), 11);
    EXPECT_LE(server->most, CXLinkCheck::kParallel);
}

// A request that does not end when it is torn down keeps its worker: its link counts as timed out
// at its deadline, but no further request starts while eight are open.
TEST_F(LinkCheck, NoNewRequestWhileEightAreOpen) {
    std::vector<Text> addresses(8, u"http://stuck/");
    addresses.resize(12, u"http://ok/");
    check.Start(addresses, fetcher, {50, 10});
    size_t timedOut = 0;
    ASSERT_TRUE(WaitFor([&] {
        // Summed over the polls, because a failure is handed over once. The eight must be reported
        // while their requests are still running.
        timedOut += check.Take().failures.size();
        return timedOut == 8 && server->Running() == 8;
    }));
    EXPECT_EQ(server->Made(), 8);
    EXPECT_EQ(check.OpenRequests(), 8);
    // Another check waits for the workers too.
    check.Start(std::vector<Text>(3, u"http://ok/"), fetcher, {5000, 10});
    EXPECT_EQ(server->Made(), 8);
    server->Release();
    const Checked c = TakeUntilDone(check);
    EXPECT_TRUE(c.failures.empty());
    EXPECT_EQ(c.last.done, 3u);
    // Eight stuck requests and the three new ones. The four "ok" links of the first check were
    // dropped by the second Start, and the late answers of the stuck ones are not counted in its
    // progress.
    EXPECT_EQ(server->Made(), 11);
    EXPECT_EQ(server->most, 8);
}

// Every hop counts against the link's time: a redirect chain that outlasts it fails as timed out.
TEST_F(LinkCheck, RedirectsShareTheLinksTime) {
    // Redirects without end. With 70 ms for the link and 100 redirects allowed, the time runs out
    // long before the redirects do.
    class SlowHops : public CXLinkFetcher {
    public:
        std::unique_ptr<CXLinkRequest> Open(const Text&, unsigned timeoutMs) override {
            struct Hop : CXLinkRequest {
                unsigned left;
                explicit Hop(unsigned left) : left(left) {}
                LinkHop Run() override {
                    // The hop keeps to its own time, which it must, since its Abort does nothing.
                    std::this_thread::sleep_for(std::min(20ms, std::chrono::milliseconds(left)));
                    return {302, LinkError::kNone, u"/next"};
                }
                void Abort() override {}
            };
            budgets.push_back(timeoutMs);
            return std::make_unique<Hop>(timeoutMs);
        }
        std::vector<unsigned> budgets;
    };
    auto slow = std::make_shared<SlowHops>();
    check.Start({u"http://slow/"}, slow, {70, 100});
    const Checked c = TakeUntilDone(check);
    EXPECT_EQ(c.failures, (std::map<size_t, Text>{{0, u"timed out"}}));
    // The worker writes budgets without a lock, so the test reads it only once no request is open.
    ASSERT_TRUE(WaitFor([&] { return check.OpenRequests() == 0; }));
    // Each hop is given what is left of the link's time.
    ASSERT_GE(slow->budgets.size(), 2u);
    // Each hop sleeps 20 ms, so the budgets are at most 70, 50, 30 and 10; the bound leaves room
    // for one more.
    EXPECT_LE(slow->budgets.size(), 5u);
    for (size_t i = 1; i < slow->budgets.size(); ++i) EXPECT_LT(slow->budgets[i], slow->budgets[i - 1]);
}

TEST_F(LinkCheck, StopTearsDownWhatIsUnderWayAndDropsItsAnswers) {
    // A minute is far beyond the deadline of WaitFor, so the requests can end in time only by
    // being torn down.
    check.Start(std::vector<Text>(30, u"http://hang/"), fetcher, {60000, 10});
    ASSERT_TRUE(WaitFor([&] { return server->Running() == 8; }));
    check.Stop();
    ASSERT_TRUE(WaitFor([&] { return server->Running() == 0 && check.OpenRequests() == 0; }));
    const CXLinkCheck::Progress p = check.Take();
    EXPECT_FALSE(p.running);
    EXPECT_EQ(p.done, 0u);
    EXPECT_TRUE(p.failures.empty());
    // The other 22 links were still waiting and were never requested.
    EXPECT_EQ(server->Made(), 8);
    // The same pool checks again.
    check.Start({u"http://404/"}, fetcher);
    EXPECT_EQ(TakeUntilDone(check).failures, (std::map<size_t, Text>{{0, u"404 Not Found"}}));
}

TEST_F(LinkCheck, DestroyedWhileRequestsAreUnderWay) {
    {
        CXLinkCheck local;
        local.Start(std::vector<Text>(10, u"http://hang/"), fetcher, {60000, 10});
        ASSERT_TRUE(WaitFor([&] { return server->Running() == 8; }));
    }
    // Polled, so the test does not demand that the destructor itself waits for the workers. The
    // server belongs to the fixture and outlives the check.
    ASSERT_TRUE(WaitFor([&] { return server->Running() == 0; }));
    EXPECT_EQ(server->Made(), 8);
}

// The path is cut at its last slash before the query: "/x/y?q=/1" with "z.html" gives "/x/z.html",
// the slash in the query being ignored. A location with a scheme of its own is kept as it stands,
// letter case included.
TEST(LinkCheckTexts, RedirectsResolveAgainstTheirAddress) {
    const struct {
        const char16_t *base, *location, *expected;
    } cases[] = {
        {u"http://a.example/x/y?q=1", u"https://b.example/z", u"https://b.example/z"},
        {u"http://a.example/x/y?q=1", u"/top", u"http://a.example/top"},
        {u"https://a.example/x/y", u"//c.example/p", u"https://c.example/p"},
        {u"http://a.example/x/y?q=/1", u"z.html", u"http://a.example/x/z.html"},
        {u"http://a.example", u"z", u"http://a.example/z"},
        {u"http://a.example:8080/x/y", u"?page=2", u"http://a.example:8080/x/y?page=2"},
        {u"http://a.example/", u"mailto:me@example.com", u"mailto:me@example.com"},
        {u"http://a.example/", u"HTTP://B.example/", u"HTTP://B.example/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveRedirect(c.base, c.location), c.expected) << Narrow(c.location);
}

// Statuses up to 399 pass, but an error outweighs the status, as 302 with too many redirects
// shows. A status without a known phrase is given as its number, and status 0 without an error
// still counts as a failure.
TEST(LinkCheckTexts, ReasonsInWords) {
    const struct {
        int status;
        LinkError error;
        bool failed;
        const char16_t* text;
    } cases[] = {
        {404, LinkError::kNone, true, u"404 Not Found"},
        {500, LinkError::kNone, true, u"500 Internal Server Error"},
        {499, LinkError::kNone, true, u"HTTP 499"},
        {200, LinkError::kNone, false, u""},
        {399, LinkError::kNone, false, u""},
        {302, LinkError::kTooManyRedirects, true, u"too many redirects"},
        {0, LinkError::kRefused, true, u"connection refused"},
        {0, LinkError::kTimedOut, true, u"timed out"},
        {0, LinkError::kNameNotFound, true, u"name not found"},
        {0, LinkError::kNone, true, u"no answer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsLinkFailure(c.status, c.error), c.failed) << c.status;
        // The wording is compared for failures alone; the empty text in the other rows is just a
        // filler.
        if (c.failed) {
            EXPECT_EQ(LinkFailureText(c.status, c.error), c.text) << c.status;
        }
    }
    EXPECT_TRUE(IsCheckableLinkAddress(u"HTTPS://x.example/"));
    EXPECT_FALSE(IsCheckableLinkAddress(u"ftp://x.example/"));
    EXPECT_FALSE(IsCheckableLinkAddress(u"www.example.com"));
    CXLinkCheck::Progress p;
    p.done = 3;
    p.total = 10;
    // With no failures the text ends after the count, without a "0 failed".
    EXPECT_EQ(LinkCheckProgressText(p, 0), u"Checked 3 of 10 links");
}

}  // namespace
}  // namespace lc
