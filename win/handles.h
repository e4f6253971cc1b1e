// Owners for the platform's handles other than GDI's (those are in win/gdi.h): kernel objects,
// registry keys, Internet handles, mapped views, COM interfaces and memory the shell hands out.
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
    // Lets go of the handle held and takes `handle`; true when letting go succeeded (or nothing was held).
    bool Reset(Handle handle = Kind::Empty()) {
        const bool ok = Kind::Valid(handle_) ? Kind::Close(handle_) : true;
        handle_ = handle;
        return ok;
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

// Files, threads, events, file mappings ...: some functions fail with null, others with
// INVALID_HANDLE_VALUE, so both count as empty.
struct KernelHandleKind {
    using Handle = HANDLE;
    static Handle Empty() { return nullptr; }
    static bool Valid(Handle h) { return h && h != INVALID_HANDLE_VALUE; }
    static bool Close(Handle h) { return CloseHandle(h) != 0; }
};
using KernelHandle = UniqueHandle<KernelHandleKind>;

struct RegistryKeyKind {
    using Handle = HKEY;
    static Handle Empty() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return RegCloseKey(h) == ERROR_SUCCESS; }
};
using RegistryKey = UniqueHandle<RegistryKeyKind>;

// A session, connection or request; closing a session also ends what is pending on it.
struct InternetHandleKind {
    using Handle = HINTERNET;
    static Handle Empty() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return InternetCloseHandle(h) != 0; }
};
using InternetHandle = UniqueHandle<InternetHandleKind>;

// A view of a file mapping, as MapViewOfFile gives it.
struct MappedViewKind {
    using Handle = void*;
    static Handle Empty() { return nullptr; }
    static bool Valid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return UnmapViewOfFile(h) != 0; }
};
using MappedView = UniqueHandle<MappedViewKind>;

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

// Memory from the COM allocator that the shell hands out (paths, item id lists).
template <typename T>
class CoTaskMemory {
public:
    CoTaskMemory() = default;
    explicit CoTaskMemory(T* p) : p_(p) {}
    ~CoTaskMemory() { CoTaskMemFree(p_); }
    CoTaskMemory(const CoTaskMemory&) = delete;
    CoTaskMemory& operator=(const CoTaskMemory&) = delete;
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** Out() {
        CoTaskMemFree(std::exchange(p_, nullptr));
        return &p_;
    }

private:
    T* p_ = nullptr;
};

}  // namespace lc
