// Shared by the native and the Windows tests of the daily backup.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>

#include "model/backup.h"
#include "util/file.h"

namespace lc::test {

// A stand-in for the file writer that holds the daily backup until it is let go, then writes it
// for real or fails as told.
class HeldWriter {
public:
    enum Outcome { kWrite, kFail, kOutOfMemory };
    explicit HeldWriter(Outcome outcome = kWrite) : outcome_(outcome) {}

    CXDailyBackup::Writer writer() {
        return [this](const Text& path, std::string_view bytes) {
            std::unique_lock lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_; });
            lock.unlock();
            if (outcome_ == kOutOfMemory) throw std::bad_alloc();
            const bool ok = outcome_ == kWrite && WriteFileAtomic(path, bytes);
            written_ = std::string(bytes);
            return ok;
        };
    }
    // Whether the worker reached the writer within a few seconds.
    bool WaitEntered() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return entered_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Lets the writer go from another thread once `signal` is set, as a worker would go on while
    // the window waits.
    std::thread ReleaseWhen(const std::atomic<bool>& signal) {
        return std::thread([this, &signal] {
            while (!signal.load()) std::this_thread::yield();
            Release();
        });
    }
    const std::string& written() const { return written_; }

private:
    Outcome outcome_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false, released_ = false;
    std::string written_;
};

}  // namespace lc::test
