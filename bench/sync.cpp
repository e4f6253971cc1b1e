// Sync: the three-way merge of a 20,000-item workspace with 100 changes on each side, against
// loading the three versions it merges (as the program loads a backup); and the randomised
// replica run of the unit tests for thousands of rounds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "model/backup.h"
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
        // The merge: the three record streams read, merged and written back.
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
