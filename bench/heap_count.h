// The bytes a benchmark program holds on the heap, counted by its own operator new: include it in
// the one file of a benchmark program.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts the bytes held on the heap, for the memory taken per item.
static std::atomic<long long> g_heapBytes{0};

void* operator new(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) std::abort();
    g_heapBytes += (long long)malloc_usable_size(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    g_heapBytes -= (long long)malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
