// Owners for the platform's handles other than GDI's (those are in win/gdi.h): kernel objects,
// registry keys, Internet handles, mapped views, global memory, COM interfaces and memory the
// shell hands out.
// Each is non-copyable and movable and lets go of what it holds when it goes out of scope
// (win/unique_handle.h).
#pragma once

#include <windows.h>
#include <objbase.h>
#include <wininet.h>

#include <utility>

#include "win/unique_handle.h"

namespace lc {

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
