// The console report of Google Benchmark that keeps each run's time, so that a benchmark can print
// its figures as ratios against a reference measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace lc::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the mean stands for the run.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "  label ratio" for the run `what` against `reference`, when both ran.
    void PrintRatio(const std::string& what, const std::string& reference, const std::string& label) const {
        const auto it = times.find(what);
        const auto ref = times.find(reference);
        if (it == times.end() || ref == times.end() || ref->second <= 0) return;
        std::printf("  %s %6.2f\n", label.c_str(), it->second / ref->second);
    }
    std::map<std::string, double> times;
};

}  // namespace lc::bench
