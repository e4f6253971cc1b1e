// The console report of Google Benchmark that keeps each run's time, so that a benchmark can print
// its figures as ratios against a reference measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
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
    // Prints every run of `whats` with the arguments 0 and 1 against `reference` with the same argument.
    void PrintArgRatios(std::initializer_list<const char*> whats, const std::string& reference,
                        const std::function<std::string(const char* what, int arg)>& label) const {
        for (const char* what : whats)
            for (int arg = 0; arg < 2; ++arg) {
                const std::string suffix = "/" + std::to_string(arg);
                PrintRatio(what + suffix, reference + suffix, label(what, arg));
            }
    }
    std::map<std::string, double> times;
};

// The whole of a ratio benchmark's main: `prepare` before any timing, `print` after the runs.
inline int RunWithRatios(int argc, char** argv, const std::function<void()>& prepare,
                         const std::function<void(const RatioReporter&)>& print) {
    benchmark::Initialize(&argc, argv);
    prepare();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace lc::bench
