// The first letter typed into find at 200,000 items (20 pages x 20 panels x 500 items): from the
// key to rows ready to paint (the search in its slices, the rows the list asks for, sorted by name
// as the dialog opens, the cells of a screenful), against the search alone over the same trees in
// the same run. The former way, every match made into a row of texts before the sort, is measured
// beside them. Also the longest piece of that work done in one go on the window's thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "bench/ratio_reporter.h"
#include "bench/tree_workspace.h"
#include "dialogs/find_model.h"
#include "uikit/list_model.h"

namespace lc {
namespace {

constexpr int kPages = 20, kPanelsPerPage = 20, kItemsPerPanel = 500;
constexpr size_t kSliceNodes = 8192;  // between two looks of the dialog at the clock
constexpr int kScreenRows = 30;

struct Workspace : bench::FindWorkspace {
    Workspace() : FindWorkspace(kPages, kPanelsPerPage, kItemsPerPanel) {}
};

Workspace& TheWorkspace() {
    static Workspace w;
    return w;
}

const char16_t* const kLetters[] = {u"e", u"q"};  // the most matches; few

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SearchAlone(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    std::vector<CXTreeNode*> found;
    for (auto _ : state) {
        bench::FindInEveryTree(w.trees, kLetters[state.range(0)], found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
}
BENCHMARK(BM_SearchAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the dialog does from the key to a painted list, but the painting.
void BM_TypedToRows(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    CXFindResults results;
    CXFindList rows(results);
    CXListOrder order;
    double longestStep = 0, longestFinish = 0;
    for (auto _ : state) {
        results.StartSearch(kLetters[state.range(0)]);
        bool done = false;
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            done = results.SearchStep(w, kSliceNodes);
            longestStep = std::max(longestStep, Ms(std::chrono::steady_clock::now() - start));
        }
        const auto start = std::chrono::steady_clock::now();
        rows.Clear();
        rows.AddEntries(results.Count());
        order.Reset(&rows);
        order.Sort(0, true);
        size_t chars = 0;
        for (int r = 0; r < kScreenRows && r < order.Count(); ++r) {
            const int source = order.SourceRow(r);
            for (int c = 0; c < 4; ++c) chars += rows.CellText(source, c).size();
            chars += size_t(rows.RowImage(source) + 1);
        }
        benchmark::DoNotOptimize(chars);
        longestFinish = std::max(longestFinish, Ms(std::chrono::steady_clock::now() - start));
    }
    state.counters["found"] = double(results.Count());
    state.counters["step_ms"] = longestStep;
    state.counters["finish_ms"] = longestFinish;
}
BENCHMARK(BM_TypedToRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The former way: a row of texts made for every match, then the rows sorted.
void BM_EveryRowMade(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    CXFindResults results;
    std::vector<CXFindRow> found;
    for (auto _ : state) {
        results.Search(w, kLetters[state.range(0)], found);
        CXListRows rows;
        for (const CXFindRow& f : found) {
            const int i = rows.Add(f.name, f.icon, 0);
            rows.SetText(i, 1, f.window);
            rows.SetText(i, 2, f.page);
            rows.SetText(i, 3, f.link);
            rows[i].userValue = f.entry;
        }
        rows.Sort(0, true);
        benchmark::DoNotOptimize(rows.Count());
    }
    state.counters["found"] = double(found.size());
}
BENCHMARK(BM_EveryRowMade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& reporter) {
    std::printf("\nAgainst the search alone over the same 200,000 items (goal for the first: at most 1.5):\n");
    reporter.PrintArgRatios({"BM_TypedToRows", "BM_EveryRowMade"}, "BM_SearchAlone", [](const char* what, int q) {
        char label[64];
        std::snprintf(label, sizeof label, "%-14s letter %s", what + 3, Narrow(kLetters[q]).c_str());
        return std::string(label);
    });
}

}  // namespace
}  // namespace lc

int main(int argc, char** argv) {
    // The workspace is built once, before any timing.
    return lc::bench::RunWithRatios(argc, argv, [] { lc::TheWorkspace(); }, lc::PrintRatios);
}
