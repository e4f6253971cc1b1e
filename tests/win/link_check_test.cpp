// The link check through the real Internet layer against hostile servers on 127.0.0.1, which the
// script of the same name runs beside this program: one that drips its answer, one that redirects
// to itself forever, one that accepts and never answers, a 404 and a refused port. The threads of
// the check and the connections the servers see stay bounded, and every failure comes with its
// reason.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "dialogs/link_check_inet.h"
#include "dialogs/link_check_model.h"

namespace lc {
namespace {

std::map<std::string, int> ServerPorts() {
    std::map<std::string, int> ports;
    const char* env = getenv("LC_HOSTILE_SERVERS");
    std::string list = env ? env : "";
    for (size_t start = 0; start < list.size();) {
        const size_t end = std::min(list.find(';', start), list.size());
        const std::string item = list.substr(start, end - start);
        const size_t eq = item.find('=');
        if (eq != std::string::npos) ports[item.substr(0, eq)] = atoi(item.c_str() + eq + 1);
        start = end + 1;
    }
    return ports;
}

// "most all" gives the most connections the servers had open at once, "made loop" those the loop got.
int ServerCount(const char* what, const char* kind) {
    const char* path = getenv("LC_HOSTILE_STATS");
    FILE* f = path ? fopen(path, "r") : nullptr;
    if (!f) return -1;
    char w[16], k[16];
    int n = 0, found = -1;
    while (fscanf(f, "%15s %15s %d", w, k, &n) == 3)
        if (std::string(w) == what && std::string(k) == kind) found = n;
    fclose(f);
    return found;
}

int ThreadCount() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

class HostileServers : public ::testing::Test {
protected:
    void SetUp() override {
        ports = ServerPorts();
        ASSERT_EQ(ports.size(), 5u) << "run through link_check_test.py";
    }
    Text Url(const char* kind, const char* path = "/") {
        return Widen("http://127.0.0.1:" + std::to_string(ports[kind]) + path);
    }
    // Takes the progress as the find dialog does, until the check ends, counting threads meanwhile.
    void RunCheck(const std::vector<Text>& addresses, CXLinkCheck::Limits limits) {
        check.Start(addresses, MakeInternetLinkFetcher(), limits);
        const ULONGLONG deadline = GetTickCount64() + 30000;
        while (true) {
            mostThreads = std::max(mostThreads, ThreadCount());
            CXLinkCheck::Progress p = check.Take();
            for (const CXLinkCheck::Failure& f : p.failures)
                reasons[f.index] = Narrow(LinkFailureText(f.status, f.error));
            last = std::move(p);
            if (!last.running) return;
            ASSERT_LT(GetTickCount64(), deadline) << "the check did not end";
            Sleep(10);
        }
    }

    std::map<std::string, int> ports;
    CXLinkCheck check;
    CXLinkCheck::Progress last;
    std::map<size_t, std::string> reasons;
    int mostThreads = 0;
};

TEST_F(HostileServers, ThreadsAndConnectionsStayBoundedAndEveryFailureIsListed) {
    std::vector<Text> addresses;
    std::map<size_t, std::string> expected;
    const auto add = [&](const char* kind, const char* path, int count, const char* reason) {
        for (int i = 0; i < count; ++i) {
            expected[addresses.size()] = reason;
            addresses.push_back(Url(kind, path));
        }
    };
    add("drip", "/", 8, "timed out");
    add("silent", "/", 16, "timed out");
    add("loop", "/start", 2, "too many redirects");
    add("notfound", "/gone", 1, "404 Not Found");
    add("refused", "/", 1, "connection refused");
    const int before = ThreadCount();
    RunCheck(addresses, {700, 10});
    EXPECT_EQ(reasons, expected);
    EXPECT_EQ(last.done, addresses.size());
    // Eight workers and the watchdog, and a little room for the Internet layer's own.
    EXPECT_LE(mostThreads - before, CXLinkCheck::kParallel + 1 + 2) << before << " before";
    EXPECT_LE(ServerCount("most", "all"), CXLinkCheck::kParallel);
    // The first request of each loop and ten redirects.
    EXPECT_EQ(ServerCount("made", "loop"), 2 * 11);

    // The same pool checks again.
    RunCheck({Url("notfound", "/again")}, {700, 10});
    EXPECT_LE(mostThreads - before, CXLinkCheck::kParallel + 1 + 2) << before << " before";
}

// With all the time in the world, the loop ends by its count of redirects.
TEST_F(HostileServers, RedirectLoopEndsAsTooManyRedirects) {
    const int before = ServerCount("made", "loop");
    RunCheck({Url("loop", "/")}, {60000, 10});
    EXPECT_EQ(reasons, (std::map<size_t, std::string>{{0, "too many redirects"}}));
    EXPECT_EQ(ServerCount("made", "loop") - before, 11);
}

}  // namespace
}  // namespace lc
