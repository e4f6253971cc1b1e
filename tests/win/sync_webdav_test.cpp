// The WebDAV place over WinINet against a real Apache httpd with mod_dav on 127.0.0.1, which
// tests/tool/webdav_apache_test.py starts and names in LC_DAV_URL (user alice, the password in
// LINKCELLAR_SYNC_PASSWORD). Without it these tests are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

#include "model/sync.h"
#include "model/sync_tree.h"
#include "model/sync_webdav.h"
#include "win/http_client.h"

namespace lc {
namespace {

Text Env(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    // A variable that is not set reads the same as an empty one. The cast holds because wchar_t
    // has 16 bits on Windows.
    return value ? Text(reinterpret_cast<const char16_t*>(value)) : Text();
}

std::vector<Text> Pages(const std::string& links) {
    // The header of one page with one window. It ends without a line break, so each links string
    // has to begin with one.
    Text page = u"pag=Main\r\ncol=b0cbe0\r\nwnd=Links\r\npos=0,0,200,300\r\ncol=ffffff";
    page += Widen(links);
    return {page};
}

std::string Links(const std::vector<Text>& pages) {
    SyncTree tree;
    ReadSyncTree(pages, tree);
    std::string out;
    // Names come in tree order, each followed by a semicolon, so a comparison checks the order as
    // well as the set. The links of kBase give "One;Two;".
    for (const SyncNode& n : tree.nodes)
        if (n.kind == SyncKind::kItem) out += Utf16ToUtf8(n.name) + ";";
    return out;
}

// The state both machines last agreed on. Tests build each side's changes as a difference from it.
const char kBase[] = "\r\nweb=0,One\r\nhttp://one\r\nweb=0,Two\r\nhttp://two";

// Holds the server address and one HTTP client for a test. MakeFolder and UseSilentServer replace
// address_, so they have to run before Place(), which uses the address as it stands at that
// moment.
class WebDavTest : public ::testing::Test {
protected:
    void SetUp() override {
        url_ = Env(L"LC_DAV_URL");
        // A skip or a failed assertion in SetUp keeps the test body from running, so a body can
        // rely on a parsed address.
        if (url_.empty()) GTEST_SKIP() << "no WebDAV server given (LC_DAV_URL)";
        std::string error;
        ASSERT_TRUE(ParseWebDavAddress(url_, address_, error)) << error;
    }
    // A folder of its own on the server for each test.
    void MakeFolder(const char* name) {
        std::string error;
        ASSERT_TRUE(ParseWebDavAddress(url_ + Widen(name) + u"/", address_, error)) << error;
        HttpRequest request;
        request.method = "MKCOL";
        request.url = address_.folder;
        // This request bypasses the sync place, so it has to carry its own credentials.
        request.headers.emplace_back("Authorization",
                                     BasicAuthorization(address_.user, Env(L"LINKCELLAR_SYNC_PASSWORD")));
        HttpResponse response;
        http_.Send(request, response);
        // 201 means this request created the folder. One left by an earlier run would answer 405,
        // so a test cannot start on old contents.
        ASSERT_EQ(response.status, 201) << response.error;
    }
    // The server that never answers, which the script names in LC_SILENT_URL; false without one.
    bool UseSilentServer() {
        const Text silent = Env(L"LC_SILENT_URL");
        if (silent.empty()) return false;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(ParseWebDavAddress(silent, address_, error)) << error;
        return true;
    }
    CXWebDavSyncPlace Place() { return CXWebDavSyncPlace(http_, address_, Env(L"LINKCELLAR_SYNC_PASSWORD")); }
    SyncInput Input(const std::string& links, bool withBase, const char* machine) {
        SyncInput in;
        in.local = Pages(links);
        in.hasBase = withBase;
        // The base is kBase whatever the local links are. A link missing from kBase therefore
        // counts as added on this machine, and one with another name as renamed. Without a base
        // the input stands for a machine's first sync.
        if (withBase) in.base = Pages(kBase);
        in.machine = Widen(machine);
        return in;
    }

    Text url_;
    WebDavAddress address_;
    CXWinInetHttp http_;
};

// Another machine's sync between this one's read and its write: the server refuses the write
// (412), and the sync reads, merges and writes again, keeping both sides' changes.
class RacedPlace : public CXSyncPlace {
public:
    RacedPlace(CXSyncPlace& inner, std::function<void()> race) : inner_(inner), race_(std::move(race)) {}
    Text Name() const override { return inner_.Name(); }
    Status Read(std::string& bytes, std::string& version, std::string& error) override {
        return inner_.Read(bytes, version, error);
    }
    Status Write(std::string_view bytes, const std::string& version, std::string& error) override {
        // The race is taken out of the member before it is called, so it runs once, ahead of the
        // first write. If it stayed, the second write would be raced as well.
        if (race_) std::exchange(race_, nullptr)();
        const Status status = inner_.Write(bytes, version, error);
        statuses.push_back(status);
        return status;
    }
    // What each write returned, in order, so a test can see the refused attempt before the one
    // that succeeded.
    std::vector<Status> statuses;

private:
    CXSyncPlace& inner_;
    std::function<void()> race_;
};

TEST_F(WebDavTest, FirstSyncToAnEmptyPlaceThenTwoSyncsAtOnceKeepBothSides) {
    MakeFolder("conflict");
    CXWebDavSyncPlace place = Place();
    SyncResult first = RunSync(place, Input(kBase, false, "A"));
    ASSERT_EQ(first.status, SyncResult::Status::kDone) << first.message;
    EXPECT_TRUE(first.placeWritten);

    const std::string a = std::string(kBase) + "\r\nweb=0,FromA\r\nhttp://a";
    // A adds a link and B renames another, so the two changes do not conflict and the merge has to
    // keep both.
    const std::string b = "\r\nweb=0,One\r\nhttp://one\r\nweb=0,Two renamed\r\nhttp://two";
    CXWebDavSyncPlace other = Place();
    // B's whole sync runs inside A's first write, after A has read. The version A holds is then
    // out of date, which is what the server refuses.
    RacedPlace raced(place, [&] {
        const SyncResult r = RunSync(other, Input(b, true, "B"));
        ASSERT_EQ(r.status, SyncResult::Status::kDone) << r.message;
    });
    const SyncResult r = RunSync(raced, Input(a, true, "A"));
    ASSERT_EQ(r.status, SyncResult::Status::kDone) << r.message;
    // An ASSERT, because the next line indexes the vector.
    ASSERT_GE(raced.statuses.size(), 2u);
    EXPECT_EQ(raced.statuses[0], CXSyncPlace::Status::kChanged);  // the server's 412
    EXPECT_EQ(Links(r.merged), "One;Two renamed;FromA;");

    // B's next sync gets A's link: both machines the same.
    const SyncResult again = RunSync(other, Input(b, true, "B"));
    ASSERT_EQ(again.status, SyncResult::Status::kDone) << again.message;
    // B still passes the old base, so its rename shows up both locally and on the server and must
    // count once. FromA is only on the server and is taken in as an addition.
    EXPECT_EQ(Links(again.merged), "One;Two renamed;FromA;");
}

TEST_F(WebDavTest, ACopyCutShortOnTheServerIsRefusedAndNotOverwritten) {
    MakeFolder("cut");
    CXWebDavSyncPlace place = Place();
    std::string copy;
    ASSERT_TRUE(BuildSyncCopy(Pages(kBase), u"B", copy));
    // Half a copy stands for an upload that broke off. Merged as if it were whole, the links lost
    // from it would look like deletions, since the base still has them.
    const std::string cut = copy.substr(0, copy.size() / 2);
    std::string error;
    ASSERT_EQ(place.Write(cut, std::string(), error), CXSyncPlace::Status::kOk) << error;
    const SyncResult r = RunSync(place, Input(kBase, true, "A"));
    EXPECT_EQ(r.status, SyncResult::Status::kUnreadable);
    EXPECT_NE(r.message.find("damaged or cut short"), std::string::npos) << r.message;
    std::string bytes, version;
    ASSERT_EQ(place.Read(bytes, version, error), CXSyncPlace::Status::kOk) << error;
    // Equal bytes show that the refused sync wrote nothing over the damaged copy.
    EXPECT_EQ(bytes, cut);
}

TEST_F(WebDavTest, AWrongPasswordAndAServerErrorStopTheSyncWithTheirReason) {
    CXWebDavSyncPlace wrong(http_, address_, u"not the password");
    SyncResult r = RunSync(wrong, Input(kBase, false, "A"));
    EXPECT_EQ(r.status, SyncResult::Status::kFailed);
    EXPECT_NE(r.message.find("refused the user name or password"), std::string::npos) << r.message;

    std::string error;
    // Keeps everything before the last "/dav/", so the user and host stay the same, and puts the
    // path that answers with an error behind it.
    ASSERT_TRUE(ParseWebDavAddress(url_.substr(0, url_.rfind(u"/dav/")) + u"/broken/", address_, error));
    CXWebDavSyncPlace broken = Place();
    r = RunSync(broken, Input(kBase, false, "A"));
    EXPECT_EQ(r.status, SyncResult::Status::kFailed);
    EXPECT_NE(r.message.find("the server answered 500"), std::string::npos) << r.message;
}

TEST_F(WebDavTest, AServerThatNeverAnswersCostsTheTimeBoundAndNoMore) {
    if (!UseSilentServer()) GTEST_SKIP() << "no silent server given (LC_SILENT_URL)";
    // A client of its own, so that the bound is 2 seconds and not the default of http_.
    CXWinInetHttp bounded(2000);
    CXWebDavSyncPlace place(bounded, address_, u"pw");
    const DWORD start = GetTickCount();
    const SyncResult r = RunSync(place, Input(kBase, false, "A"));
    // Unsigned subtraction stays right even if the tick count wraps to zero between the two
    // readings.
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(r.status, SyncResult::Status::kFailed);
    EXPECT_NE(r.message.find("no answer"), std::string::npos) << r.message;
    // Wide enough for a slow machine, yet it fails if the bound of 2 seconds is ignored.
    EXPECT_LT(took, 8000u);
}

// The user stops the sync between its read of the server's copy and its write: nothing is put,
// the copy on the server stays as it was, and nothing comes back to merge in.
TEST_F(WebDavTest, AStopBetweenTheReadAndTheWriteLeavesTheServersCopy) {
    MakeFolder("stopped");
    CXWebDavSyncPlace place = Place();
    const std::string b = std::string(kBase) + "\r\nweb=0,FromB\r\nhttp://b";
    ASSERT_EQ(RunSync(place, Input(b, false, "B")).status, SyncResult::Status::kDone);
    std::string before, version, error;
    ASSERT_EQ(place.Read(before, version, error), CXSyncPlace::Status::kOk) << error;

    std::atomic<bool> stop{false};
    class StopAfterRead : public CXSyncPlace {
    public:
        StopAfterRead(CXSyncPlace& inner, std::atomic<bool>& stop) : inner_(inner), stop_(stop) {}
        Text Name() const override { return inner_.Name(); }
        Status Read(std::string& bytes, std::string& version, std::string& error) override {
            const Status status = inner_.Read(bytes, version, error);
            // Raised only after the inner read has returned, so the read itself succeeds and the
            // sync has to notice the stop by itself before it writes.
            stop_ = true;
            return status;
        }
        Status Write(std::string_view bytes, const std::string& version, std::string& error) override {
            // Counted before the call is passed on, so an attempt that failed would show too.
            ++writes;
            return inner_.Write(bytes, version, error);
        }
        int writes = 0;

    private:
        CXSyncPlace& inner_;
        std::atomic<bool>& stop_;
    } stopped(place, stop);
    // A has a link the server lacks, so without the stop this sync would have to write. With equal
    // sides, no write would prove nothing.
    SyncInput in = Input(std::string(kBase) + "\r\nweb=0,FromA\r\nhttp://a", true, "A");
    in.stop = &stop;
    const SyncResult r = RunSync(stopped, in);
    EXPECT_EQ(r.status, SyncResult::Status::kStopped) << r.message;
    EXPECT_TRUE(r.merged.empty());
    EXPECT_EQ(stopped.writes, 0);
    std::string after;
    ASSERT_EQ(place.Read(after, version, error), CXSyncPlace::Status::kOk) << error;
    EXPECT_EQ(after, before);
}

// A stop while a request waits on a server that never answers ends the sync at once, not at the
// request's time bound.
TEST_F(WebDavTest, AStopCutsOffARequestThatWaitsForTheServer) {
    if (!UseSilentServer()) GTEST_SKIP() << "no silent server given (LC_SILENT_URL)";
    // The bound of 30 seconds is far above the 5 seconds allowed below, so a quick end can only
    // come from the cancel.
    CXWinInetHttp http(30000);
    CXWebDavSyncPlace place(http, address_, u"pw");
    std::atomic<bool> stop{false};
    SyncInput in = Input(kBase, false, "A");
    in.stop = &stop;
    std::thread user([&] {
        // Gives RunSync time to have its request under way, so the cancel meets a waiting request.
        Sleep(300);
        // The flag is set before the cancel: when the request breaks off, the sync finds it and
        // reports a stop. The other way round it could take the broken request for a failure.
        stop = true;
        http.Cancel();
    });
    const DWORD start = GetTickCount();
    const SyncResult r = RunSync(place, in);
    const DWORD took = GetTickCount() - start;
    // The thread uses stop and http by reference, so it must end before they do. Destroying a
    // thread that was not joined would end the program, which is why no ASSERT stands between its
    // start and this line.
    user.join();
    EXPECT_EQ(r.status, SyncResult::Status::kStopped) << r.message;
    EXPECT_EQ(r.message, kSyncStoppedText);
    EXPECT_LT(took, 5000u);
}

}  // namespace
}  // namespace lc
