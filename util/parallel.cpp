/*
 * Spreads indexed jobs by having the caller and its helpers draw from one shared atomic counter,
 * so a slow job holds up no fixed share.
 */
#include "util/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace lc {

void RunInParallel(size_t count, const std::function<void(size_t)>& job, size_t maxThreads) {
    std::atomic<size_t> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {
                // Nothing may leave a worker thread by throwing: the first failure is kept for the
                // caller, and no further job starts.
                const std::lock_guard<std::mutex> hold(failing);
                if (!failure) failure = std::current_exception();
                // Each later draw yields at least count, so every loop ends after its current job.
                next = count;
            }
        }
    };
    size_t limit = std::max<size_t>(std::thread::hardware_concurrency(), 1);
    if (maxThreads > 0) limit = std::min(limit, maxThreads);
    // The caller is one of the workers: 10 jobs with a limit of 4 need 3 helpers, and 0 jobs need
    // none.
    const size_t helpers = std::min(count, limit) - (count > 0 ? 1 : 0);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : threads) t.join();
    // After the joins no other thread can touch failure, so it is read without the mutex.
    if (failure) std::rethrow_exception(failure);
}

}  // namespace lc
