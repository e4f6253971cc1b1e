// FetchUrlText and the head requests of the link check against a small HTTP server on 127.0.0.1
// that the test runs itself.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/http_server.h"
#include "support/win_test.h"
#include "win/http_client.h"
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

// The head of an answer, redirects not followed: the server serves one connection, so a request
// that followed the Location would find nobody.
TEST_F(InetTest, HeadOfAnAnswer) {
    auto session = std::make_shared<InetSession>();
    const auto head = [&](const std::wstring& url, unsigned timeoutMs = 5000) {
        return InetHeadRequest(session, T(url), timeoutMs).Send();
    };
    TestServer ok(Answer("200 OK", "hello"), false), missing(Answer("404 Not Found", ""), false),
        moved("HTTP/1.1 302 Found\r\nLocation: /elsewhere?x=1\r\nContent-Length: 0\r\n\r\n", false),
        held("", true);
    EXPECT_EQ(head(ok.Url("/")).status, 200);
    EXPECT_EQ(head(missing.Url("/gone")).status, 404);
    const InetHead redirect = head(moved.Url("/here#part"));
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.location, u"/elsewhere?x=1");
    EXPECT_EQ(moved.Request().rfind("GET /here HTTP/1.1\r\n", 0), 0u) << moved.Request();
    const InetHead refused = head(RefusedUrl());
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.failure, InetFailure::kCannotConnect);
    EXPECT_EQ(head(held.Url("/"), 1000).failure, InetFailure::kTimedOut);
    EXPECT_EQ(head(L"ftp://127.0.0.1/").failure, InetFailure::kBadAddress);

    InetHeadRequest aborted(session, T(ok.Url("/")), 5000);
    aborted.Abort();
    EXPECT_EQ(aborted.Send().failure, InetFailure::kAborted);
}

TEST_F(InetTest, ServerThatNeverAnswersIsCutOffAtTheBound) {
    TestServer server("", true);
    std::string body;
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(FetchUrlText(T(server.Url("/last-ver?v=v1.0")), body, 1000));
    // The server would hold the connection for 30 seconds.
    EXPECT_LT(GetTickCount64() - start, 10000u);
}

// A sync being stopped cancels its request from the window's thread: the request under way ends
// at once, long before its time bound, and so does every later one.
TEST_F(InetTest, AHttpRequestCancelledFromAnotherThreadEndsAtOnceAndSoDoLaterOnes) {
    TestServer server("", true);
    CXWinInetHttp http(30000);
    HttpRequest request;
    request.method = "GET";
    const std::wstring url = server.Url("/dav/linkcellar-sync.bkp");
    request.url = Text(url.begin(), url.end());
    // The user's stop comes from another thread a moment after the request went out.
    std::thread stop([&] {
        Sleep(300);
        http.Cancel();
    });
    HttpResponse response;
    const ULONGLONG start = GetTickCount64();
    http.Send(request, response);
    stop.join();
    EXPECT_LT(GetTickCount64() - start, 5000u);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.error, CXWinInetHttp::kCancelledError);
    const ULONGLONG again = GetTickCount64();
    http.Send(request, response);
    EXPECT_EQ(response.error, CXWinInetHttp::kCancelledError);
    EXPECT_LT(GetTickCount64() - again, 1000u);
}

}  // namespace
}  // namespace lc
