// Sync: the three-way merge of a 20,000-item workspace with 100 changes on each side, against
// loading the three versions it merges (as the program loads a backup); and the randomised
// replica run of the unit tests for thousands of rounds.
//
// The goal: the merge no slower than loading the three versions, that is every ratio_*_vs_load3
// at most 1. BM_SyncMerge20k gives the merge alone (ratio_match_merge_vs_load3) and with reading
// the three record streams into trees and writing the merged pages (ratio_merge_vs_load3);
// BM_Sync20k the whole sync in memory, packing the copy for the place included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "model/backup.h"
#include "model/sync.h"
#include "model/sync_merge.h"
#include "model/sync_tree.h"
#include "tests/unit/model_store/workspace_fixture.h"
#include "tests/unit/model_sync/sync_support.h"

namespace lc {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void BM_SyncMerge20k(benchmark::State& state) {
    const SyncTree base = test::ThroughRecords(test::SampleWorkspace(20000));
    SyncTree local = base, remote = base;
    test::RandomEditor(11, "A").Edit(local, 100);
    test::RandomEditor(13, "B").Edit(remote, 100);
    std::vector<std::string> backups(3);
    const SyncTree* versions[] = {&base, &local, &remote};
    for (int i = 0; i < 3; ++i) BuildBackup(WriteSyncTree(*versions[i]), nullptr, backups[size_t(i)]);

    double load = 0, merge = 0, read = 0, mergeOnly = 0;
    int links = 0;
    for (auto _ : state) {
        // The reference: the three versions loaded as the program loads a backup.
        const auto t0 = Clock::now();
        for (const std::string& bytes : backups) {
            test::TestWorkspace ws;
            RestoreBackupBytes(ws, bytes);
            benchmark::DoNotOptimize(ws.PageCount());
        }
        const auto t1 = Clock::now();
        // The merge: the three record streams read, merged and written back (unpacking the
        // backups, t1 to t2, is not counted: the sync has this machine's pages in memory).
        std::vector<std::vector<Text>> texts(3);
        for (int i = 0; i < 3; ++i) ReadBackupTexts(backups[size_t(i)], texts[size_t(i)]);
        const auto t2 = Clock::now();
        SyncTree trees[3];
        for (int i = 0; i < 3; ++i) ReadSyncTree(std::move(texts[size_t(i)]), trees[i]);
        const auto tr = Clock::now();
        SyncReport report;
        const SyncTree merged =
            MergeSyncTrees(trees[0], trees[1], trees[2], SyncMachines{u"A", u"B"}, report);
        const auto tm = Clock::now();
        const std::vector<Text> out = WriteSyncTree(merged);
        const auto t3 = Clock::now();
        read += Seconds(t2, tr);
        mergeOnly += Seconds(tr, tm);
        benchmark::DoNotOptimize(out.size());
        links = merged.LinkCount();
        load += Seconds(t0, t1);
        merge += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t2, t3));
    }
    state.counters["links"] = links;
    state.counters["ms_load3"] = 1e3 * load / double(state.iterations());
    state.counters["ms_merge"] = 1e3 * merge / double(state.iterations());
    state.counters["ms_read3"] = 1e3 * read / double(state.iterations());
    state.counters["ms_match_merge"] = 1e3 * mergeOnly / double(state.iterations());
    // The merge alone, and with reading the three record streams and writing the result.
    state.counters["ratio_match_merge_vs_load3"] = mergeOnly / load;
    state.counters["ratio_merge_vs_load3"] = merge / load;
}
BENCHMARK(BM_SyncMerge20k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A place in memory holding the other machine's copy; what is written there is taken and dropped.
class MemoryPlace : public CXSyncPlace {
public:
    explicit MemoryPlace(std::string bytes) : bytes_(std::move(bytes)) {}
    Text Name() const override { return u"memory"; }
    Status Read(std::string& bytes, std::string& version, std::string&) override {
        bytes = bytes_;
        version = "1";
        return Status::kOk;
    }
    Status Write(std::string_view, const std::string&, std::string&) override { return Status::kOk; }

private:
    std::string bytes_;
};

// The whole sync as the program runs it, files and network aside: the base read from its backup,
// the copy from the place, this machine's pages as the document gives them; merged, the merged
// pages written and the copy for the place built. The goal: no slower than loading the three
// versions (ratio_sync_vs_load3 at most 1).
void BM_Sync20k(benchmark::State& state) {
    const SyncTree base = test::ThroughRecords(test::SampleWorkspace(20000));
    SyncTree local = base, remote = base;
    test::RandomEditor(11, "A").Edit(local, 100);
    test::RandomEditor(13, "B").Edit(remote, 100);
    const std::vector<Text> localPages = WriteSyncTree(local);
    std::string baseBytes, remoteBytes, localBytes;
    BuildSyncCopy(WriteSyncTree(base), u"A", baseBytes);
    BuildSyncCopy(WriteSyncTree(remote), u"B", remoteBytes);
    BuildBackup(localPages, nullptr, localBytes);
    const std::string* versions[] = {&baseBytes, &localBytes, &remoteBytes};

    double load = 0, sync = 0, copy = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const std::string* bytes : versions) {
            test::TestWorkspace ws;
            RestoreBackupBytes(ws, *bytes);
            benchmark::DoNotOptimize(ws.PageCount());
        }
        const auto t1 = Clock::now();
        MemoryPlace place(remoteBytes);
        SyncInput input;
        input.local = localPages;
        input.machine = u"A";
        const auto t2 = Clock::now();
        Text writer;
        std::string why;
        input.hasBase = ReadSyncCopy(baseBytes, input.base, writer, why);
        const SyncResult result = RunSync(place, input);
        const auto t3 = Clock::now();
        if (result.status != SyncResult::Status::kDone || !result.placeWritten) {
            state.SkipWithError("the sync did not merge and write");
            return;
        }
        // Of which: building the copy for the place (packing the merged pages).
        std::string bytes;
        BuildSyncCopy(result.merged, input.machine, bytes);
        const auto t4 = Clock::now();
        load += Seconds(t0, t1);
        sync += Seconds(t2, t3);
        copy += Seconds(t3, t4);
        state.SetIterationTime(Seconds(t2, t3));
    }
    const double n = double(state.iterations());
    state.counters["ms_load3"] = 1e3 * load / n;
    state.counters["ms_sync"] = 1e3 * sync / n;
    state.counters["ms_of_which_copy"] = 1e3 * copy / n;
    state.counters["ratio_sync_vs_load3"] = sync / load;
}
BENCHMARK(BM_Sync20k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Thousands of replica runs: every one converges and loses nothing. LC_SYNC_SEED repeats a run.
void BM_SyncReplicas(benchmark::State& state) {
    const char* given = std::getenv("LC_SYNC_SEED");
    const uint32_t seed = given ? uint32_t(std::strtoul(given, nullptr, 10)) : uint32_t(std::time(nullptr));
    std::printf("sync replicas seed %u\n", seed);
    int runs = 0;
    for (auto _ : state) {
        for (uint32_t k = 0; k < 3000; ++k, ++runs) {
            const std::string failure = test::RunReplicas(seed + k, 40, k % 4 == 3);
            if (!failure.empty()) {
                std::printf("seed %u: %s\n", seed + k, failure.c_str());
                state.SkipWithError("a replica run failed");
                return;
            }
        }
    }
    state.counters["runs"] = runs;
}
BENCHMARK(BM_SyncReplicas)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lc

BENCHMARK_MAIN();
