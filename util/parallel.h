// Independent jobs spread over the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace lc {

// Calls job(0) ... job(count - 1), each exactly once, on up to one thread per core (the caller's
// among them; no more than maxThreads when that is above 0), and returns when every call has
// returned. The jobs may run in any order and at the same time: each must touch only what is its
// own. One job, or one core, runs on the caller's thread alone; a worker that cannot be started
// leaves its share to the others. A job that throws stops further jobs from starting; once the
// running ones are through, the first such exception is thrown again on the caller's thread.
void RunInParallel(size_t count, const std::function<void(size_t)>& job, size_t maxThreads = 0);

}  // namespace lc
