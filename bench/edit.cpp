// One edit and its undo in the 200,000-item workspace against the same edit in a workspace of one
// panel (the large workspace's first panel alone), measured side by side: the cost of a change and
// of its step follows the change, not the workspace. And what the history of 100 single edits
// holds at 200,000 items.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/edit_rounds.h"
#include "bench/heap_count.h"
#include "tests/unit/model_store/workspace_fixture.h"

namespace lc {
namespace {

using bench::EditTimes;
using bench::FirstLeaf;
using bench::Load;
using bench::YesUi;

void BM_EditAgainstOnePanel(benchmark::State& state) {
    const bench::Edit edit = bench::Edit(state.range(0));
    YesUi ui;
    test::TestWorkspace large, small;
    Load(bench::WorkspaceTexts(), large);
    Load({bench::FirstPanelPage()}, small);
    CXWorkspaceCommands inLarge(large, ui), inSmall(small, ui);
    constexpr int kRounds = 200;
    EditTimes inLargeTimes, inSmallTimes;
    for (auto _ : state)
        bench::EditInTurns(large, inLarge, small, inSmall, edit, kRounds, inLargeTimes, inSmallTimes, [] {});
    const double n = double(state.iterations()) * kRounds;
    state.counters["items"] = double(bench::kItems);
    state.counters["us_edit"] = 1e6 * inLargeTimes.edit / n;
    state.counters["us_edit_one_panel"] = 1e6 * inSmallTimes.edit / n;
    state.counters["edit_ratio"] = inLargeTimes.edit / inSmallTimes.edit;
    state.counters["us_undo"] = 1e6 * inLargeTimes.undo / n;
    state.counters["us_undo_one_panel"] = 1e6 * inSmallTimes.undo / n;
    state.counters["undo_ratio"] = inLargeTimes.undo / inSmallTimes.undo;
}
BENCHMARK(BM_EditAgainstOnePanel)->ArgName("rename_delete_add")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 single edits (renames, deletes and additions over every page) at 200,000 items: the heap the
// program holds after them beyond the workspace itself, and the bytes the history counts.
void BM_HistoryOf100Edits(benchmark::State& state) {
    YesUi ui;
    double heldMb = 0, historyMb = 0, modelMb = 0;
    size_t steps = 0;
    for (auto _ : state) {
        const long long empty = g_heapBytes;
        test::TestWorkspace ws;
        Load(bench::WorkspaceTexts(), ws);
        CXWorkspaceCommands commands(ws, ui);
        const long long loaded = g_heapBytes;
        long long added = 0;
        for (int i = 0; i < 100; ++i) {
            CXDocPanel& panel = *ws.Page(i % bench::kPages)->panels[size_t(i / bench::kPages)];
            CXTreeNode* leaf = FirstLeaf(panel.tree());
            const long long before = g_heapBytes;
            switch (i % 3) {
            case 0: commands.RenameItem(panel, leaf, TK_NAME, u"Renamed " + FromInt(i)); break;
            case 1: commands.DeleteNode(panel, leaf); break;
            case 2:
                commands.AddGroup(panel, nullptr);
                // The node itself is the workspace's, not the history's.
                added += g_heapBytes - before;
                break;
            }
        }
        heldMb = double(g_heapBytes - loaded - added) / (1 << 20);
        historyMb = double(ws.undo().HistoryBytes()) / (1 << 20);
        modelMb = double(loaded - empty) / (1 << 20);
        steps = ws.undo().StepCount();
    }
    state.counters["MB_held_by_history"] = heldMb;
    state.counters["MB_history_counted"] = historyMb;
    state.counters["MB_model"] = modelMb;
    state.counters["steps"] = double(steps);
}
BENCHMARK(BM_HistoryOf100Edits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lc

BENCHMARK_MAIN();
