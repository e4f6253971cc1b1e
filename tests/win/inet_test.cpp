// FetchUrlText against a small HTTP server on 127.0.0.1 that the test runs itself.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/link_check_model.h"
#include "support/win_test.h"
#include "win/inet.h"

namespace lc {
namespace {

constexpr DWORD kServerPatienceMs = 30000;

// Serves one connection: records the request, then sends the canned answer or, when told to hold,
// keeps the connection open without answering until it is released.
class TestServer {
public:
    TestServer(std::string answer, bool hold) : answer_(std::move(answer)), hold_(hold) {
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int len = sizeof addr;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            listen(listener_, 1) == 0 &&
            getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
        release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Serve, this, 0, nullptr);
    }
    ~TestServer() {
        SetEvent(release_);
        closesocket(listener_);
        WaitForSingleObject(thread_, kServerPatienceMs);
        CloseHandle(thread_);
        CloseHandle(release_);
    }
    int port() const { return port_; }
    // The request as received, once the connection is done with.
    std::string Request() {
        WaitForSingleObject(thread_, kServerPatienceMs);
        return request_;
    }
    std::wstring Url(const char* path) const {
        return L"http://127.0.0.1:" + std::to_wstring(port_) + std::wstring(path, path + strlen(path));
    }

private:
    static DWORD WINAPI Serve(void* param) {
        static_cast<TestServer*>(param)->ServeOne();
        return 0;
    }
    void ServeOne() {
        SOCKET client = accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) return;
        char buf[4096];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const int got = recv(client, buf, sizeof buf, 0);
            if (got <= 0) break;
            request_.append(buf, size_t(got));
        }
        if (hold_) {
            WaitForSingleObject(release_, kServerPatienceMs);
        } else {
            send(client, answer_.data(), int(answer_.size()), 0);
            shutdown(client, SD_SEND);
        }
        closesocket(client);
    }

    std::string answer_;
    bool hold_;
    SOCKET listener_ = INVALID_SOCKET;
    int port_ = 0;
    HANDLE release_ = nullptr;
    HANDLE thread_ = nullptr;
    std::string request_;
};

std::string Answer(const char* status, const std::string& body) {
    return std::string("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

Text T(const std::wstring& s) {
    return Text(reinterpret_cast<const char16_t*>(s.c_str()));
}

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
    EXPECT_EQ(request.rfind("GET /last-ver?v=v1.0 HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("User-Agent: Orbwright\r\n"), std::string::npos) << request;
}

TEST_F(InetTest, OnlyStatus200CountsAndAtMost4KBIsRead) {
    {
        TestServer server(Answer("404 Not Found", "1.0"), false);
        std::string body = "unchanged";
        EXPECT_FALSE(FetchUrlText(T(server.Url("/last-ver?v=v1.0")), body));
        EXPECT_EQ(body, "unchanged");
    }
    {
        TestServer server(Answer("200 OK", std::string(10000, 'x')), false);
        std::string body;
        ASSERT_TRUE(FetchUrlText(T(server.Url("/big")), body));
        EXPECT_EQ(body, std::string(kFetchMaxBytes, 'x'));
    }
    {
        TestServer server(Answer("200 OK", ""), false);
        std::string body = "old";
        ASSERT_TRUE(FetchUrlText(T(server.Url("/empty")), body));
        EXPECT_EQ(body, "");
    }
}

// An address where nothing listens any more.
std::wstring RefusedUrl() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    closesocket(s);
    return L"http://127.0.0.1:" + std::to_wstring(ntohs(addr.sin_port)) + L"/";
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
    EXPECT_EQ(FetchUrlStatus(T(held.Url("/")), 1000), 0);
}

// The link check runs its requests on worker threads: the window's thread keeps handling its
// messages while a server holds a request, and only the failures are listed.
TEST_F(InetTest, LinkCheckListsFailuresWhileTheWindowKeepsAnswering) {
    TestServer ok(Answer("200 OK", ""), false), missing(Answer("404 Not Found", ""), false), held("", true);
    const std::vector<Text> addresses{T(ok.Url("/")), T(missing.Url("/gone")), T(RefusedUrl()), T(held.Url("/"))};
    CXLinkCheck check;
    check.Start(addresses, [](const Text& url) { return FetchUrlStatus(url, 1500); });
    int ticks = 0;
    test::ThreadTimer timer(20, [&] {
        if (check.Running()) ++ticks;
        return false;
    });
    ASSERT_TRUE(test::PumpUntil([&] { return !check.Running(); }, 20000));
    EXPECT_GT(ticks, 0);
    std::vector<size_t> failed;
    for (const CXLinkCheck::Failure& f : check.TakeFailures()) failed.push_back(f.index);
    std::sort(failed.begin(), failed.end());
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
