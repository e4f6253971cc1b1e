/*
 * Checks addresses on detached threads that share one mutex-guarded block with the checker. Each
 * worker claims the next index, fetches without the lock and records the outcome; the owner reads
 * the counts and drains the failures under the same lock. Stopping sets a flag and waits for no
 * thread, because each worker's shared pointer keeps the block alive until it returns.
 */
#include "dialogs/link_check_model.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace lc {

struct CXLinkCheck::Shared {
    std::mutex lock;
    std::vector<Text> addresses;
    // Set before the threads start and then called by several of them at once without the lock, so
    // it must bear concurrent calls.
    Fetch fetch;
    size_t next = 0;  // the next address to request
    size_t done = 0;
    int workers = 0;  // threads still taking addresses
    bool stopped = false;
    std::vector<Failure> failures;

    // One worker: takes addresses until none is left or the check was stopped.
    static void Work(std::shared_ptr<Shared> s) {
        while (true) {
            size_t index;
            Text address;
            {
                std::lock_guard<std::mutex> guard(s->lock);
                if (s->stopped || s->next >= s->addresses.size()) {
                    --s->workers;
                    return;
                }
                index = s->next++;
                address = s->addresses[index];
            }
            // Runs outside the lock: a slow request would otherwise hold up the other workers and
            // the polling window.
            const int status = s->fetch(address);
            std::lock_guard<std::mutex> guard(s->lock);
            // Stop may have come during the request, so the flag is tested again and the late
            // answer is neither counted nor listed.
            if (s->stopped) {
                --s->workers;
                return;
            }
            ++s->done;
            if (IsFailedLinkStatus(status)) s->failures.push_back({index, status});
        }
    }
};

CXLinkCheck::~CXLinkCheck() {
    Stop();
}

void CXLinkCheck::Start(std::vector<Text> addresses, Fetch fetch, int parallel) {
    Stop();
    // A fresh block for each check keeps late workers of the previous one from touching the new
    // counts.
    shared_ = std::make_shared<Shared>();
    shared_->addresses = std::move(addresses);
    shared_->fetch = std::move(fetch);
    // Three addresses with parallel 8 start three threads; an empty list starts none, and Running
    // is false at once.
    const size_t threads = std::min(shared_->addresses.size(), size_t(parallel < 1 ? 1 : parallel));
    shared_->workers = int(threads);
    for (size_t i = 0; i < threads; ++i) std::thread(Shared::Work, shared_).detach();
}

void CXLinkCheck::Stop() {
    if (!shared_) return;
    std::lock_guard<std::mutex> guard(shared_->lock);
    shared_->stopped = true;
}

bool CXLinkCheck::Running() const {
    if (!shared_) return false;
    std::lock_guard<std::mutex> guard(shared_->lock);
    // Compares done rather than next, so requests already claimed but not yet answered still count
    // as running.
    return !shared_->stopped && shared_->done < shared_->addresses.size();
}

size_t CXLinkCheck::Done() const {
    if (!shared_) return 0;
    std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->done;
}

size_t CXLinkCheck::Total() const {
    if (!shared_) return 0;
    std::lock_guard<std::mutex> guard(shared_->lock);
    return shared_->addresses.size();
}

std::vector<CXLinkCheck::Failure> CXLinkCheck::TakeFailures() {
    std::vector<Failure> out;
    if (!shared_) return out;
    std::lock_guard<std::mutex> guard(shared_->lock);
    // The swap leaves the shared list empty, so each failure is handed out once.
    out.swap(shared_->failures);
    return out;
}

bool IsFailedLinkStatus(int status) {
    return status <= 0 || status >= 400;
}

Text LinkStatusText(int status) {
    return status <= 0 ? Text(u"No answer") : u"HTTP " + FromInt(status);
}

Text LinkCheckProgressText(size_t done, size_t total) {
    return u"Checked " + FromInt((long long)done) + u" of " + FromInt((long long)total) + u" links";
}

}  // namespace lc
