// Owners for the platform's handles other than GDI's (those are in win/gdi.h): kernel objects,
// registry keys, Internet handles, mapped views, global memory, COM interfaces and memory the
// shell hands out.
// Each is non-copyable and movable and lets go of what it holds when it goes out of scope.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <wininet.h>

#include <utility>

namespace lc {

// One kind of handle: its type, its empty value and how it is let go.
template <typename Kind>
class UniqueHandle {
public:
    using Handle = typename Kind::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return Kind::Valid(handle_); }
    void Reset(Handle handle = Kind::Empty()) {
        if (Kind::Valid(handle_)) Kind::Close(handle_);
        handle_ = handle;
    }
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

// Files, threads, events, file mappings ...: some functions fail with null, others with
// INVALID_HANDLE_VALUE, so both count as empty.
struct KernelHandleKind : NullEmptyKind<HANDLE, CloseHandle> {
    static bool Valid(Handle h) { return h && h != INVALID_HANDLE_VALUE; }
};
using KernelHandle = UniqueHandle<KernelHandleKind>;
using RegistryKey = UniqueHandle<NullEmptyKind<HKEY, RegCloseKey>>;
// A session, connection or request; closing a session also ends what is pending on it.
using InternetHandle = UniqueHandle<NullEmptyKind<HINTERNET, InternetCloseHandle>>;
// A view of a file mapping, as MapViewOfFile gives it.
using MappedView = UniqueHandle<NullEmptyKind<void*, UnmapViewOfFile>>;
// A global-memory block (GlobalAlloc), as data objects and the clipboard pass them.
using GlobalMemory = UniqueHandle<NullEmptyKind<HGLOBAL, GlobalFree>>;
// Memory from the COM allocator that the shell hands out (paths, item id lists).
template <typename T>
using CoTaskMemory = UniqueHandle<NullEmptyKind<T*, CoTaskMemFree>>;

// A COM interface pointer holding one reference.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    explicit ComPtr(Interface* p) : p_(p) {}
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }

    Interface* get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void Reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    // For CoCreateInstance and QueryInterface; anything held is released first.
    void** OutVoid() {
        Reset();
        return reinterpret_cast<void**>(&p_);
    }

private:
    Interface* p_ = nullptr;
};

}  // namespace lc
