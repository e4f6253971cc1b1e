// The two ways code holds a platform handle: it owns it (UniqueHandle, which lets go of it once,
// wherever ownership travels) or it borrows one that another owner keeps (Borrowed). They are
// different types so that a borrowed handle never lands in an owner, and an owner is lent out only
// by saying borrow(). The kinds of owner are in win/handles.h and win/gdi.h.
#pragma once

#include <windows.h>

#include <cstddef>
#include <utility>

namespace lc {

// A handle someone else owns and lets go of: used, never closed or deleted here. It comes from an
// owner's borrow(), or from a raw handle by saying so (a stock object, a window's WM_GETFONT).
template <typename Handle>
class Borrowed {
public:
    constexpr Borrowed() = default;
    constexpr Borrowed(std::nullptr_t) {}
    constexpr explicit Borrowed(Handle handle) : handle_(handle) {}

    constexpr Handle get() const { return handle_; }
    constexpr explicit operator bool() const { return handle_ != nullptr; }
    friend constexpr bool operator==(Borrowed a, Borrowed b) { return a.handle_ == b.handle_; }

private:
    Handle handle_ = nullptr;
};

// One kind of handle: its type, its empty value and how it is let go.
template <typename Kind>
class UniqueHandle {
public:
    using Handle = typename Kind::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    explicit UniqueHandle(Borrowed<Handle>) = delete;  // what is borrowed stays with its owner
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Handle get() const { return handle_; }
    // Lends the handle to code that uses it while this owner keeps it.
    Borrowed<Handle> borrow() const { return Borrowed<Handle>(handle_); }
    explicit operator bool() const { return Kind::Valid(handle_); }
    void Reset(Handle handle = Kind::Empty()) {
        if (Kind::Valid(handle_)) Kind::Close(handle_);
        handle_ = handle;
    }
    void Reset(Borrowed<Handle>) = delete;
    Handle Release() { return std::exchange(handle_, Kind::Empty()); }
    // For functions that hand out a handle through a pointer; anything held is let go first.
    Handle* Out() {
        Reset();
        return &handle_;
    }

private:
    Handle handle_ = Kind::Empty();
};

// A handle that is empty when null and let go of by one function.
template <typename H, auto kClose>
struct NullEmptyKind {
    using Handle = H;
    static Handle Empty() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { kClose(h); }
};

}  // namespace lc
