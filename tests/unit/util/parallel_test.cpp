#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "util/parallel.h"

namespace lc {
namespace {

TEST(RunInParallel, EveryJobRunsOnceWhateverTheThreadLimit) {
    const struct {
        size_t jobs, maxThreads;
    } cases[] = {{0, 0}, {1, 0}, {7, 1}, {100, 3}, {1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jobs << " jobs, limit " << c.maxThreads);
        std::vector<std::atomic<int>> runs(c.jobs);
        RunInParallel(c.jobs, [&](size_t i) { ++runs[i]; }, c.maxThreads);
        for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
    }
}

TEST(RunInParallel, AJobsFailureReachesTheCallerAndStopsTheRest) {
    // Thrown on a worker, the failure would otherwise end the program. On one thread the order is
    // known, so the jobs after the failing one are seen not to start.
    for (const size_t maxThreads : {size_t(1), size_t(0)}) {
        SCOPED_TRACE(testing::Message() << "limit " << maxThreads);
        std::vector<std::atomic<int>> runs(2000);
        EXPECT_THROW(RunInParallel(
                         runs.size(),
                         [&](size_t i) {
                             ++runs[i];
                             if (i == 3) throw std::runtime_error("no memory");
                         },
                         maxThreads),
                     std::runtime_error);
        size_t ran = 0;
        for (const auto& r : runs) {
            EXPECT_LE(r.load(), 1);
            ran += size_t(r.load());
        }
        if (maxThreads == 1) {
            EXPECT_EQ(ran, 4u);
        }
    }
}

}  // namespace
}  // namespace lc
