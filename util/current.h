// One object of a kind that is "the current one" from its making until its release, when the one
// made before it is current again: the program's shared contexts, which the program makes once and
// a test may make again inside it. Derive as `class CXKit : public Current<CXKit>`; objects are
// released in the reverse order of their making.
#pragma once

#include <cassert>

namespace lc {

template <class T>
class Current {
public:
    Current(const Current&) = delete;
    Current& operator=(const Current&) = delete;

    // The object made last and not yet released; there must be one.
    static T& Get() {
        assert(top_ && "made before its first use");
        return *top_;
    }

protected:
    Current() : previous_(top_) { top_ = static_cast<T*>(this); }
    ~Current() {
        assert(top_ == this && "released in the reverse order of making");
        top_ = previous_;
    }

private:
    T* previous_;
    static inline T* top_ = nullptr;
};

}  // namespace lc
