// A small HTTP server on 127.0.0.1 that a test runs itself, one connection each, and an address
// where nothing listens, for the tests of requests and of the link check.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/text.h"

namespace lc::test {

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

inline std::string Answer(const char* status, const std::string& body) {
    return std::string("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

inline Text T(const std::wstring& s) {
    return Text(reinterpret_cast<const char16_t*>(s.c_str()));
}

// An address where nothing listens any more.
inline std::wstring RefusedUrl() {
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

}  // namespace lc::test
