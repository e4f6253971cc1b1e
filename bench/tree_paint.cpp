// The tree window's paint plan for the rows that show, in a tree of 100 and of 100,000 rows: a paint
// walks only the drawn rows from the top row down, so both cost the same. Likewise a flat tree of
// 100,000 rows with a filter that shows one row in 1,000 against the same tree unfiltered: the hidden
// rows cost nothing at a paint. The ratios are printed at the end, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <chrono>
#include <memory>

#include "model/item.h"
#include "model/tree_paint.h"

namespace lc {
namespace {

class Metrics : public CXTextMetrics {
public:
    int FontHeight() const override { return 13; }
    int TextWidth(TextView text) const override { return int(text.size()) * 6; }
};

class Bar : public CXTreeScrollBar {
public:
    bool IsShown() const override { return shown; }
    void Show(const Rect&, int range, int visible, int) override {
        shown = true;
        max = range > visible ? range - visible : 0;
    }
    void Hide() override { shown = false; }
    void SetTotal(int) override {}
    int Pos() const override { return pos; }
    int MaxPos() const override { return max; }
    void SetPos(int p) override { pos = p; }
    bool shown = false;
    int pos = 0, max = 0;
};

// Groups of 50 with internet shortcuts, every seventh with a parameter column, the middle on top.
struct Tree {
    explicit Tree(int rows) {
        model.SetClientRect(Rect{0, 0, 300, 400});
        model.BeginUpdate();
        CXTreeNode* group = nullptr;
        for (int n = 0; n < rows; ++n) {
            if (n % 50 == 0) {
                if (group) model.Expand(group, true);
                group = model.AppendNode(model.Root(), u"Group of links");
                model.BindItem(group, std::make_unique<CXObjGroup>());
                continue;
            }
            CXTreeNode* link = model.AppendNode(group, n % 7 ? u"A link with a name" : u"Search the web");
            model.BindItem(link, std::make_unique<CXObjWeb>(Text(
                                     n % 7 ? u"https://site.example/" : u"https://find.example/?q=$param$")));
        }
        model.Expand(group, true);
        model.EndUpdate();
        bar.SetPos(model.TotalHeight() / 2);
        model.ScrollRows(SR_REALIGN);
    }
    Metrics metrics;
    Bar bar;
    CXTreeModel model{metrics, &bar};
};

// 100,000 top-level internet shortcuts; every 1,000th has a name the filter finds.
constexpr int kFlatRows = 100000;
constexpr int kShownOneIn = 1000;
struct FlatTree {
    explicit FlatTree(bool filtered) {
        model.SetClientRect(Rect{0, 0, 300, 400});
        model.BeginUpdate();
        for (int n = 0; n < kFlatRows; ++n) {
            CXTreeNode* link =
                model.AppendNode(model.Root(), n % kShownOneIn ? u"A link with a name" : u"Marked link");
            model.BindItem(link, std::make_unique<CXObjWeb>(Text(u"https://site.example/")));
        }
        model.EndUpdate();
        if (filtered) model.ApplyFilter(u"marked");
        bar.SetPos(model.TotalHeight() / 2);
        model.ScrollRows(SR_REALIGN);
    }
    Metrics metrics;
    Bar bar;
    CXTreeModel model{metrics, &bar};
};

template <class T>
void PlanEveryRound(benchmark::State& state, T& tree) {
    CXTreePaintState paint;
    paint.palette = TreePalette(true);
    size_t lines = 0;
    for (auto _ : state) {
        PlanDrawnRows(tree.model, paint, [&](const CXRowPaint& row) { lines += row.lines.size(); });
        benchmark::DoNotOptimize(lines);
    }
}

void BM_PlanDrawnRows(benchmark::State& state) {
    Tree tree(int(state.range(0)));
    PlanEveryRound(state, tree);
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_PlanDrawnRows)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_PlanFilteredRows(benchmark::State& state) {
    FlatTree tree(state.range(0) != 0);
    PlanEveryRound(state, tree);
    state.counters["filtered"] = double(state.range(0));
}
BENCHMARK(BM_PlanFilteredRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same walks timed by hand for the closing ratios.
template <class T>
double MicrosPerPlan(T& tree) {
    CXTreePaintState paint;
    paint.palette = TreePalette(true);
    size_t lines = 0;
    const int kRounds = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
        PlanDrawnRows(tree.model, paint, [&](const CXRowPaint& row) { lines += row.lines.size(); });
    benchmark::DoNotOptimize(lines);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kRounds;
}

}  // namespace
}  // namespace lc

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    lc::Tree smallTree(100), largeTree(100000);
    const double small = lc::MicrosPerPlan(smallTree), large = lc::MicrosPerPlan(largeTree);
    std::printf("paint plan: %.2f us at 100 rows, %.2f us at 100,000 rows, ratio %.2f\n", small, large,
                large / small);
    lc::FlatTree plainTree(false), filteredTree(true);
    const double plain = lc::MicrosPerPlan(plainTree), filtered = lc::MicrosPerPlan(filteredTree);
    std::printf(
        "paint plan of a flat tree of 100,000 rows: %.2f us unfiltered, %.2f us showing 1 row in 1,000, "
        "ratio %.2f (goal at most 1.5)\n",
        plain, filtered, filtered / plain);
    benchmark::Shutdown();
    return 0;
}
