// Find and quick filter over a large workspace held in tree models: 20 pages x 20 panels x 500 items
// (200,000 items with realistic names and addresses, groups a few levels deep). Each is reported as
// a ratio against a bare lower-case substring scan over the same search texts, measured in the same
// run, so that the figures do not depend on the machine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/tree_workspace.h"
#include "model/item.h"
#include "model/tree_model.h"

namespace lc {
namespace {

constexpr int kPages = 20;
constexpr int kPanelsPerPage = 20;
constexpr int kItemsPerPanel = 500;

using bench::Metrics;

struct Workspace {
    Workspace() {
        trees = bench::MakeTrees(metrics, kPages * kPanelsPerPage, kItemsPerPanel);
        // The same strings the search looks at, held apart for the reference scan.
        for (const auto& tree : trees)
            for (CXTreeNode* n : tree->AllNodes()) searchTexts.push_back(tree->GetNodeText(n, TK_SEARCH));
    }
    Metrics metrics;
    std::vector<std::unique_ptr<CXTreeModel>> trees;
    std::vector<Text> searchTexts;
};

Workspace& TheWorkspace() {
    static Workspace w;
    return w;
}

const char16_t* const kQueries[] = {u"news", u"Qzx"};  // many matches; none at all

// The reference: fold each search text into a buffer and look for the folded query.
void BM_Reference(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    const Text needle = LowerAZ(kQueries[state.range(0)]);
    Text buffer;
    for (auto _ : state) {
        size_t hits = 0;
        for (const Text& s : w.searchTexts) {
            buffer.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i) buffer[i] = LowerAZ(s[i]);
            hits += TextView(buffer).find(needle) != TextView::npos ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["items"] = double(w.searchTexts.size());
}
BENCHMARK(BM_Reference)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Find(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    std::vector<CXTreeNode*> found;
    for (auto _ : state) {
        bench::FindInEveryTree(w.trees, kQueries[state.range(0)], found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(found.size());
}
BENCHMARK(BM_Find)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Filtering every panel, layout included (the filter lays its tree out again).
void BM_Filter(benchmark::State& state) {
    Workspace& w = TheWorkspace();
    for (auto _ : state) {
        for (const auto& tree : w.trees) tree->ApplyFilter(kQueries[state.range(0)]);
    }
    size_t shown = 0;
    for (const auto& tree : w.trees)
        for (CXTreeNode* n : tree->AllNodes()) shown += n->IsHidden() ? 0 : 1;
    state.counters["shown"] = double(shown);
    for (const auto& tree : w.trees) tree->ApplyFilter(u"");
}
BENCHMARK(BM_Filter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench::RatioReporter& reporter) {
    std::printf("\nRatios against the reference scan over the same %zu search texts:\n",
                TheWorkspace().searchTexts.size());
    reporter.PrintArgRatios({"BM_Find", "BM_Filter"}, "BM_Reference", [](const char* what, int q) {
        char label[64];
        std::snprintf(label, sizeof label, "%-10s query %-5s", what + 3, Narrow(kQueries[q]).c_str());
        return std::string(label);
    });
}

}  // namespace
}  // namespace lc

int main(int argc, char** argv) {
    // The workspace is built once, before any timing.
    return lc::bench::RunWithRatios(argc, argv, [] { lc::TheWorkspace(); }, lc::PrintRatios);
}
