// A value shared between threads, each access taken under its own lock.
#pragma once

#include <mutex>

namespace lc {

class CXSerializedAccess {
protected:
    std::mutex lock_;
};

class CXSerializedAccessInt : public CXSerializedAccess {
public:
    void Set(int value) {
        std::lock_guard<std::mutex> hold(lock_);
        value_ = value;
    }
    int Get() {
        std::lock_guard<std::mutex> hold(lock_);
        return value_;
    }
    // Reads the value and, when it was non-zero, clears it; both under one lock.
    int TakeIfSet() {
        std::lock_guard<std::mutex> hold(lock_);
        const int v = value_;
        if (v != 0) value_ = 0;
        return v;
    }

private:
    int value_ = 0;
};

}  // namespace lc
