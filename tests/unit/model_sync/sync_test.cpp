#include "model/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "model/backup.h"
#include "model/sync_webdav.h"
#include "tests/unit/exchange/test_folder.h"
#include "tests/unit/model_store/workspace_fixture.h"
#include "tests/unit/model_sync/sync_support.h"
#include "util/file.h"

namespace lc {
namespace {

using test::Outline;

std::vector<Text> Pages(const std::string& outline) {
    return WriteSyncTree(Outline(outline));
}

std::string Dump(const std::vector<Text>& pages) {
    SyncTree tree;
    ReadSyncTree(pages, tree);
    return test::Dump(tree);
}

const char kStart[] =
    "P:Main\n W:Links @0,0,200,300\n  web:News|http://news\n  web:Mail|http://mail\n  web:Maps|http://maps\n"
    "  web:Wiki|http://wiki\n";

SyncInput Input(const std::string& local, const std::string* base, const char* machine) {
    SyncInput in;
    in.local = Pages(local);
    in.hasBase = base != nullptr;
    if (base) in.base = Pages(*base);
    in.machine = Utf8ToUtf16(machine);
    return in;
}

TEST(Sync, TwoMachinesThroughAFolderKeepBothSidesAndTheCopyRestoresAsABackup) {
    test::TestFolder place;
    CXFolderSyncPlace folder(place.Path());
    // A's first sync makes the copy.
    const SyncResult first = RunSync(folder, Input(kStart, nullptr, "A"));
    ASSERT_EQ(first.status, SyncResult::Status::kDone) << first.message;
    EXPECT_TRUE(first.placeWritten);
    EXPECT_FALSE(first.localChanged);
    std::string copy;
    ASSERT_TRUE(ReadWholeFile(place.Path() + kSyncCopyName, copy));
    test::TestWorkspace restored;
    ASSERT_TRUE(RestoreBackupBytes(restored, copy));  // the normal Restore reads it
    EXPECT_EQ(Dump(restored.PageTexts()), Dump(Pages(kStart)));

    // B started from a copy of the same workspace and added a link: one workspace, not two.
    const std::string base = kStart;
    std::string b = kStart;
    b += "  web:FromB|http://b\n";
    const SyncResult second = RunSync(folder, Input(b, nullptr, "B"));
    ASSERT_EQ(second.status, SyncResult::Status::kDone) << second.message;
    EXPECT_EQ(Dump(second.merged), Dump(Pages(b)));

    // A renamed a link since its sync: both changes on both machines.
    std::string a = kStart;
    a.replace(a.find("News|"), 4, "Headlines");
    const SyncResult third = RunSync(folder, Input(a, &base, "A"));
    ASSERT_EQ(third.status, SyncResult::Status::kDone) << third.message;
    std::string both = b;
    both.replace(both.find("News|"), 4, "Headlines");
    EXPECT_EQ(Dump(third.merged), Dump(Pages(both)));
    EXPECT_TRUE(third.localChanged);
}

// A place that another machine writes between the read and the write, once.
class RacedPlace : public CXSyncPlace {
public:
    explicit RacedPlace(CXSyncPlace& inner, std::function<void()> race)
        : inner_(inner), race_(std::move(race)) {}
    Text Name() const override { return inner_.Name(); }
    Status Read(std::string& bytes, std::string& version, std::string& error) override {
        ++reads;
        return inner_.Read(bytes, version, error);
    }
    Status Write(std::string_view bytes, const std::string& version, std::string& error) override {
        if (race_) std::exchange(race_, nullptr)();
        return inner_.Write(bytes, version, error);
    }
    int reads = 0;

private:
    CXSyncPlace& inner_;
    std::function<void()> race_;
};

TEST(Sync, ACopyWrittenMeanwhileIsReadAndMergedAgain) {
    test::TestFolder place;
    CXFolderSyncPlace folder(place.Path());
    ASSERT_EQ(RunSync(folder, Input(kStart, nullptr, "A")).status, SyncResult::Status::kDone);
    const std::string base = kStart;
    std::string a = kStart, b = kStart;
    a += "  web:FromA|http://a\n";
    b.replace(b.find("  web:Maps|http://maps\n"), 23, "");
    RacedPlace raced(
        folder, [&] { ASSERT_EQ(RunSync(folder, Input(b, &base, "B")).status, SyncResult::Status::kDone); });
    const SyncResult r = RunSync(raced, Input(a, &base, "A"));
    ASSERT_EQ(r.status, SyncResult::Status::kDone) << r.message;
    EXPECT_EQ(raced.reads, 2);
    std::string both = a;
    both.replace(both.find("  web:Maps|http://maps\n"), 23, "");
    EXPECT_EQ(Dump(r.merged), Dump(Pages(both)));
}

TEST(Sync, ACopyThatCannotBeReadIsNeitherMergedNorOverwritten) {
    test::TestFolder place;
    CXFolderSyncPlace folder(place.Path());
    std::string good;
    ASSERT_TRUE(BuildSyncCopy(Pages(kStart), u"B", good));
    const std::vector<std::pair<const char*, std::string>> copies = {
        {"cut short", good.substr(0, good.size() - 20)},
        {"damaged", good.substr(0, 30) + std::string(good.size() - 60, 'x') + good.substr(good.size() - 30)},
        {"not ours", "pag=Main\r\ncol=ffffff"},
        {"empty", ""},
    };
    const std::string base = kStart;
    for (const auto& [name, bytes] : copies) {
        ASSERT_TRUE(WriteFileAtomic(place.Path() + kSyncCopyName, bytes));
        const SyncResult r = RunSync(folder, Input(kStart, &base, "A"));
        EXPECT_EQ(r.status, SyncResult::Status::kUnreadable) << name;
        EXPECT_NE(r.message.find("cannot be read"), std::string::npos) << r.message;
        std::string after;
        ASSERT_TRUE(ReadWholeFile(place.Path() + kSyncCopyName, after));
        EXPECT_EQ(after, bytes) << name;
        EXPECT_TRUE(r.merged.empty()) << name;
    }
}

TEST(Sync, ACopyThatLostMostLinksWaitsForTheUsersWord) {
    test::TestFolder place;
    CXFolderSyncPlace folder(place.Path());
    const std::string base = kStart;
    const std::string emptied = "P:Main\n W:Links @0,0,200,300\n  web:News|http://news\n";
    std::string copy;
    ASSERT_TRUE(BuildSyncCopy(Pages(emptied), u"B", copy));
    ASSERT_TRUE(WriteFileAtomic(place.Path() + kSyncCopyName, copy));

    SyncInput in = Input(kStart, &base, "A");
    SyncResult r = RunSync(folder, in);
    EXPECT_EQ(r.status, SyncResult::Status::kAsk);
    EXPECT_EQ(r.message,
              "The copy in " + Utf16ToUtf8(place.Path()) + " has lost 3 of 4 links since the last sync");
    EXPECT_EQ(LostCopyQuestion(u"https://alice@host/dav/", 3, 4),
              "The copy in https://alice@host/dav/ has lost 3 of 4 links since the last sync");
    std::string after;
    ASSERT_TRUE(ReadWholeFile(place.Path() + kSyncCopyName, after));
    EXPECT_EQ(after, copy);

    in.lostCopy = LostCopy::kKeepLocal;
    r = RunSync(folder, in);
    ASSERT_EQ(r.status, SyncResult::Status::kDone);
    EXPECT_EQ(Dump(r.merged), Dump(Pages(kStart)));
    EXPECT_FALSE(r.localChanged);

    ASSERT_TRUE(WriteFileAtomic(place.Path() + kSyncCopyName, copy));
    in.lostCopy = LostCopy::kApply;
    r = RunSync(folder, in);
    ASSERT_EQ(r.status, SyncResult::Status::kDone);
    EXPECT_EQ(Dump(r.merged), Dump(Pages(emptied)));

    // This machine's own deletions never ask: the copy is the base.
    ASSERT_TRUE(BuildSyncCopy(Pages(kStart), u"B", copy));
    ASSERT_TRUE(WriteFileAtomic(place.Path() + kSyncCopyName, copy));
    r = RunSync(folder, Input(emptied, &base, "A"));
    ASSERT_EQ(r.status, SyncResult::Status::kDone) << r.message;
    EXPECT_EQ(Dump(r.merged), Dump(Pages(emptied)));
}

// A folder place where the user stops the sync at a chosen moment.
class StoppedPlace : public CXSyncPlace {
public:
    enum When { kBeforeStart, kAfterRead, kDuringWrite };
    StoppedPlace(CXSyncPlace& inner, When when, std::atomic<bool>& stop)
        : inner_(inner), when_(when), stop_(stop) {
        if (when_ == kBeforeStart) stop_ = true;
    }
    Text Name() const override { return inner_.Name(); }
    Status Read(std::string& bytes, std::string& version, std::string& error) override {
        ++reads;
        const Status status = inner_.Read(bytes, version, error);
        if (when_ == kAfterRead) stop_ = true;
        return status;
    }
    Status Write(std::string_view, const std::string&, std::string& error) override {
        ++writes;
        // The request under way cut off by the stop, as the Internet layer does it.
        stop_ = true;
        error = "the request was cancelled";
        return Status::kFailed;
    }
    int reads = 0, writes = 0;

private:
    CXSyncPlace& inner_;
    When when_;
    std::atomic<bool>& stop_;
};

TEST(Sync, AStopEndsTheSyncAtItsNextStepAndLeavesThePlaceAsItWas) {
    test::TestFolder place;
    CXFolderSyncPlace folder(place.Path());
    const std::string base = kStart;
    std::string other = kStart;
    other += "  web:FromB|http://b\n";
    std::string copy;
    ASSERT_TRUE(BuildSyncCopy(Pages(other), u"B", copy));
    std::string mine = kStart;
    mine.replace(mine.find("News|"), 4, "Headlines");
    const struct {
        const char* name;
        StoppedPlace::When when;
        int reads, writes;
    } cases[] = {
        {"before it starts", StoppedPlace::kBeforeStart, 0, 0},
        {"between the read and the write", StoppedPlace::kAfterRead, 1, 0},
        {"while the copy is written", StoppedPlace::kDuringWrite, 1, 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(place.Path() + kSyncCopyName, copy));
        std::atomic<bool> stop{false};
        StoppedPlace stopped(folder, c.when, stop);
        SyncInput in = Input(mine, &base, "A");
        in.stop = &stop;
        const SyncResult r = RunSync(stopped, in);
        EXPECT_EQ(r.status, SyncResult::Status::kStopped) << c.name << ": " << r.message;
        EXPECT_EQ(r.message, kSyncStoppedText) << c.name;
        EXPECT_TRUE(r.merged.empty()) << c.name << ": nothing to merge in";
        EXPECT_FALSE(r.placeWritten) << c.name;
        EXPECT_EQ(stopped.reads, c.reads) << c.name;
        EXPECT_EQ(stopped.writes, c.writes) << c.name;
        std::string after;
        ASSERT_TRUE(ReadWholeFile(place.Path() + kSyncCopyName, after));
        EXPECT_EQ(after, copy) << c.name;
    }
}

// A WebDAV server as the tests script it: answers in turn, requests kept.
class ScriptedHttp : public CXHttpClient {
public:
    void Send(const HttpRequest& request, HttpResponse& response) override {
        requests.push_back(request);
        bodies.emplace_back(request.body);
        if (answers.empty()) {
            response.status = 0;
            response.error = "no answer";
            return;
        }
        response = answers.front();
        answers.erase(answers.begin());
    }
    std::string Header(size_t i, const std::string& name) const {
        for (const auto& [n, v] : requests[i].headers)
            if (n == name) return v;
        return "<none>";
    }
    std::vector<HttpResponse> answers;
    std::vector<HttpRequest> requests;
    std::vector<std::string> bodies;
};

HttpResponse Answer(int status, std::string etag = {}, std::string body = {}) {
    HttpResponse r;
    r.status = status;
    r.etag = std::move(etag);
    r.body = std::move(body);
    return r;
}

TEST(SyncWebDav, AddressesTakeTheUserAndRefuseAPassword) {
    WebDavAddress a;
    std::string error;
    ASSERT_TRUE(ParseWebDavAddress(u"https://alice@dav.example:8443/remote.php/dav", a, error));
    EXPECT_EQ(a.folder, u"https://dav.example:8443/remote.php/dav/");
    EXPECT_EQ(a.user, u"alice");
    EXPECT_TRUE(a.https);
    EXPECT_FALSE(ParseWebDavAddress(u"https://alice:secret@host/dav/", a, error));
    EXPECT_NE(error.find("LINKCELLAR_SYNC_PASSWORD"), std::string::npos);
    EXPECT_FALSE(ParseWebDavAddress(u"ftp://host/", a, error));
    EXPECT_FALSE(ParseWebDavAddress(u"http:///dav/", a, error));
    EXPECT_EQ(BasicAuthorization(u"Aladdin", u"open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
}

TEST(SyncWebDav, PutsOnlyOverTheETagReadAndMergesAgainOn412) {
    ScriptedHttp http;
    WebDavAddress address;
    std::string error;
    ASSERT_TRUE(ParseWebDavAddress(u"http://alice@127.0.0.1:8080/dav/", address, error));
    std::vector<unsigned> waits;
    CXWebDavSyncPlace place(http, address, u"pw", [&](unsigned ms) { waits.push_back(ms); });
    EXPECT_EQ(place.Name(), u"http://alice@127.0.0.1:8080/dav/");

    std::string theirs, theirsLater;
    ASSERT_TRUE(BuildSyncCopy(Pages(kStart), u"B", theirs));
    std::string later = kStart;
    later += "  web:Later|http://later\n";
    ASSERT_TRUE(BuildSyncCopy(Pages(later), u"B", theirsLater));
    const std::string base = kStart;
    std::string mine = kStart;
    mine.replace(mine.find("News|"), 4, "Headlines");
    // A weak ETag first (written within the last second), then a settled one; the PUT meets a
    // newer copy (412), which is read and merged again and then put over its own ETag.
    http.answers = {Answer(200, "W/\"1\"", theirs), Answer(200, "\"1\"", theirs), Answer(412),
                    Answer(200, "\"2\"", theirsLater), Answer(204)};
    const SyncResult r = RunSync(place, Input(mine, &base, "A"));
    ASSERT_EQ(r.status, SyncResult::Status::kDone) << r.message;
    std::string both = later;
    both.replace(both.find("News|"), 4, "Headlines");
    EXPECT_EQ(Dump(r.merged), Dump(Pages(both)));
    ASSERT_EQ(http.requests.size(), 5u);
    EXPECT_EQ(waits, std::vector<unsigned>{1100});
    EXPECT_EQ(http.requests[0].url, u"http://127.0.0.1:8080/dav/linkcellar-sync.bkp");
    EXPECT_EQ(http.Header(0, "Authorization"), BasicAuthorization(u"alice", u"pw"));
    EXPECT_EQ(http.requests[2].method, "PUT");
    EXPECT_EQ(http.Header(2, "If-Match"), "\"1\"");
    EXPECT_EQ(http.Header(4, "If-Match"), "\"2\"");
    std::vector<Text> sent;
    Text machine;
    ASSERT_TRUE(ReadSyncCopy(http.bodies[4], sent, machine, error));
    EXPECT_EQ(machine, u"A");
    EXPECT_EQ(Dump(sent), Dump(Pages(both)));
}

TEST(SyncWebDav, FailuresStopTheSyncWithTheirReasonAndABound) {
    WebDavAddress address;
    std::string error;
    ASSERT_TRUE(ParseWebDavAddress(u"https://alice@host/dav/", address, error));
    const std::string base = kStart;
    std::string mine = kStart;
    mine.replace(mine.find("News|"), 4, "Headlines");
    std::string theirs;
    ASSERT_TRUE(BuildSyncCopy(Pages(kStart + std::string("  web:X|http://x\n")), u"B", theirs));
    struct Case {
        const char* name;
        std::vector<HttpResponse> answers;
        SyncResult::Status status;
        std::string message;
        size_t requests;
    };
    std::vector<HttpResponse> always412;
    for (int i = 0; i < 5; ++i) {
        always412.push_back(Answer(200, "W/\"w\"", theirs));
        always412.push_back(Answer(200, "W/\"w\"", theirs));
        always412.push_back(Answer(200, "W/\"w\"", theirs));
        always412.push_back(Answer(412));
    }
    const std::vector<Case> cases = {
        {"401",
         {Answer(401)},
         SyncResult::Status::kFailed,
         "the server refused the user name or password",
         1},
        {"500 on GET", {Answer(500)}, SyncResult::Status::kFailed, "the server answered 500", 1},
        {"500 on PUT", {Answer(404), Answer(500)}, SyncResult::Status::kFailed, "the server answered 500", 2},
        {"no answer", {}, SyncResult::Status::kFailed, "no answer", 1},
        {"first sync to an empty place", {Answer(404), Answer(201)}, SyncResult::Status::kDone, "", 2},
        {"an ETag that never settles is not tried forever", always412, SyncResult::Status::kFailed,
         "kept changing", 20},
    };
    for (const Case& c : cases) {
        ScriptedHttp http;
        http.answers = c.answers;
        CXWebDavSyncPlace place(http, address, u"pw", [](unsigned) {});
        const SyncResult r = RunSync(place, Input(mine, &base, "A"));
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(http.requests.size(), c.requests) << c.name;
        if (c.status == SyncResult::Status::kDone) {
            EXPECT_EQ(http.Header(1, "If-None-Match"), "*") << c.name;
        }
    }
}

}  // namespace
}  // namespace lc
