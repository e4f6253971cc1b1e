// One edit and its undo in the 200,000-item workspace against the same edit in a workspace of one
// panel (the large workspace's first panel alone), measured side by side: the cost of a change and
// of its step follows the change, not the workspace. And what the history of 100 single edits
// holds at 200,000 items.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/heap_count.h"
#include "bench/workspace_gen.h"
#include "model/page_file.h"
#include "model/workspace_commands.h"
#include "tests/unit/model_store/workspace_fixture.h"

namespace lc {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

class YesUi : public CXCommandUi {
public:
    bool EditPage(int, Text&, Colour&) override { return true; }
    bool EditPanel(int, Text&, Colour&) override { return true; }
    bool EditLink(int, CXLinkProperties&) override { return true; }
    bool AskYesNo(const Text&) override { return true; }
    void Open(const Text&) override {}
    void OpenAll(const std::vector<Text>&) override {}
};

void Load(const std::vector<Text>& texts, test::TestWorkspace& ws) {
    bench::ReadPages(texts, ws);
    // Where undo starts, as after loading the files.
    ws.undo().Clear();
}

// The first page with its first panel only.
Text FirstPanelPage() {
    const Text& page = bench::WorkspaceTexts()[0];
    const size_t first = page.find(u"\r\nwnd=");
    const size_t second = page.find(u"\r\nwnd=", first + 1);
    return page.substr(0, second);
}

// The first item without children, in pre-order.
CXTreeNode* FirstLeaf(CXTreeModel& tree) {
    CXTreeNode* n = tree.Root()->firstChild;
    while (n && n->firstChild) n = n->firstChild;
    return n;
}

enum Edit { kRename, kDelete, kAdd };

// One edit of the kind in the first panel of the first page, then its undo.
void EditAndUndo(test::TestWorkspace& ws, CXWorkspaceCommands& commands, Edit edit, int round, double& editTime,
                 double& undoTime) {
    CXDocPanel& panel = *ws.Page(0)->panels[0];
    CXTreeModel& tree = panel.tree();
    const Text name = u"Renamed " + FromInt(round);
    CXTreeNode* leaf = FirstLeaf(tree);
    const auto t0 = Clock::now();
    switch (edit) {
    case kRename: commands.RenameItem(panel, leaf, TK_NAME, name); break;
    case kDelete: commands.DeleteNode(panel, leaf); break;
    case kAdd: commands.AddGroup(panel, nullptr); break;
    }
    const auto t1 = Clock::now();
    ws.undo().Undo();
    const auto t2 = Clock::now();
    editTime += Seconds(t0, t1);
    undoTime += Seconds(t1, t2);
}

void BM_EditAgainstOnePanel(benchmark::State& state) {
    const Edit edit = Edit(state.range(0));
    YesUi ui;
    test::TestWorkspace large, small;
    Load(bench::WorkspaceTexts(), large);
    Load({FirstPanelPage()}, small);
    CXWorkspaceCommands inLarge(large, ui), inSmall(small, ui);
    constexpr int kRounds = 200;
    double largeEdit = 0, largeUndo = 0, smallEdit = 0, smallUndo = 0;
    for (auto _ : state) {
        // In turns, so that both see the machine alike.
        for (int i = 0; i < kRounds; ++i) {
            EditAndUndo(small, inSmall, edit, i, smallEdit, smallUndo);
            EditAndUndo(large, inLarge, edit, i, largeEdit, largeUndo);
        }
    }
    const double n = double(state.iterations()) * kRounds;
    state.counters["items"] = double(bench::kItems);
    state.counters["us_edit"] = 1e6 * largeEdit / n;
    state.counters["us_edit_one_panel"] = 1e6 * smallEdit / n;
    state.counters["edit_ratio"] = largeEdit / smallEdit;
    state.counters["us_undo"] = 1e6 * largeUndo / n;
    state.counters["us_undo_one_panel"] = 1e6 * smallUndo / n;
    state.counters["undo_ratio"] = largeUndo / smallUndo;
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
