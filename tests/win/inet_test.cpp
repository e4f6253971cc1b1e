// FetchUrlText against a small HTTP server on 127.0.0.1 that the test runs itself.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/link_check_model.h"
#include "support/http_server.h"
#include "support/win_test.h"
#include "win/inet.h"

namespace lc {
namespace {

using test::Answer;
using test::RefusedUrl;
using test::T;
using test::TestServer;

// Runs the fetch functions against servers that the tests start on this machine, each given its
// answer beforehand or told to hold the request. The fixture starts Winsock before a test body
// creates its server and cleans up after the body's servers are destroyed. FetchUrlText reports
// success and fills a string, FetchUrlStatus gives the status number or 0 when no answer came, and
// CXLinkCheck runs the latter on worker threads.
class InetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa_), 0); }
    void TearDown() override { WSACleanup(); }
    WSADATA wsa_{};
};

TEST_F(InetTest, ReadsTheAnswerWithTheProgramsRequest) {
    TestServer server(Answer("200 OK", "1.0\r\nmore lines\r\n"), false);
    ASSERT_NE(server.port(), 0);
    std::string body;
    ASSERT_TRUE(FetchUrlText(T(server.Url("/last-ver?v=v1.0")), body));
    EXPECT_EQ(body, "1.0\r\nmore lines\r\n");
    const std::string request = server.Request();
    // rfind with position 0 can match at the very start alone, so this pins the request line.
    EXPECT_EQ(request.rfind("GET /last-ver?v=v1.0 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Orbwright\r\n"), std::string::npos) << request;
}

TEST_F(InetTest, OnlyStatus200CountsAndAtMost4KBIsRead) {
    {
        TestServer server(Answer("404 Not Found", "1.0"), false);
        std::string body = "unchanged";
        EXPECT_FALSE(FetchUrlText(T(server.Url("/last-ver?v=v1.0")), body));
        // A failed fetch leaves the caller's string as it was.
        EXPECT_EQ(body, "unchanged");
    }
    {
        TestServer server(Answer("200 OK", std::string(10000, 'x')), false);
        std::string body;
        ASSERT_TRUE(FetchUrlText(T(server.Url("/big")), body));
        // 10000 bytes are sent and the first kFetchMaxBytes kept; a cut body still counts as
        // success.
        EXPECT_EQ(body, std::string(kFetchMaxBytes, 'x'));
    }
    {
        TestServer server(Answer("200 OK", ""), false);
        std::string body = "old";
        ASSERT_TRUE(FetchUrlText(T(server.Url("/empty")), body));
        // An empty answer is a success too, and it replaces the old text.
        EXPECT_EQ(body, "");
    }
}

TEST_F(InetTest, RefusedPortFails) {
    std::string body;
    EXPECT_FALSE(FetchUrlText(T(RefusedUrl()), body));
}

TEST_F(InetTest, StatusOfAnAddress) {
    TestServer ok(Answer("200 OK", "hello"), false), missing(Answer("404 Not Found", ""), false),
        held("", true);
    EXPECT_EQ(FetchUrlStatus(T(ok.Url("/"))), 200);
    EXPECT_EQ(FetchUrlStatus(T(missing.Url("/gone"))), 404);
    EXPECT_EQ(FetchUrlStatus(T(RefusedUrl())), 0);
    // A server that holds the request gives 0 once the 1000 ms are over, the same as a refused
    // port.
    EXPECT_EQ(FetchUrlStatus(T(held.Url("/")), 1000), 0);
}

// The link check runs its requests on worker threads: the window's thread keeps handling its
// messages while a server holds a request, and only the failures are listed.
TEST_F(InetTest, LinkCheckListsFailuresWhileTheWindowKeepsAnswering) {
    TestServer ok(Answer("200 OK", ""), false), missing(Answer("404 Not Found", ""), false), held("", true);
    const std::vector<Text> addresses{T(ok.Url("/")), T(missing.Url("/gone")), T(RefusedUrl()),
                                      T(held.Url("/"))};
    CXLinkCheck check;
    // The 1500 ms limit ends the held request well inside the 20 seconds the pump below waits.
    check.Start(addresses, [](const Text& url) { return FetchUrlStatus(url, 1500); });
    int ticks = 0;
    test::ThreadTimer timer(20, [&] {
        if (check.Running()) ++ticks;
        return false;
    });
    ASSERT_TRUE(test::PumpUntil([&] { return !check.Running(); }, 20000));
    // The timer needs this thread's message loop, so a check that blocked the thread would leave
    // the count at 0.
    EXPECT_GT(ticks, 0);
    std::vector<size_t> failed;
    for (const CXLinkCheck::Failure& f : check.TakeFailures()) failed.push_back(f.index);
    // Workers finish in no fixed order, so the indexes are sorted before they are compared.
    std::sort(failed.begin(), failed.end());
    // Index 0 answered 200; 1 gave 404, 2 was refused and 3 ran out of time.
    EXPECT_EQ(failed, (std::vector<size_t>{1, 2, 3}));
}

TEST_F(InetTest, ServerThatNeverAnswersIsCutOffAtTheBound) {
    TestServer server("", true);
    std::string body;
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(FetchUrlText(T(server.Url("/last-ver?v=v1.0")), body, 1000));
    // The server would hold the connection for 30 seconds.
    EXPECT_LT(GetTickCount64() - start, 10000u);
}

}  // namespace
}  // namespace lc
