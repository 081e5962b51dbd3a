/*
 * Defines the malloc family in front of glibc's, except under AddressSanitizer. Each allocating
 * call runs the hook once, then passes its arguments to a __libc_ function, which avoids calling
 * back into these definitions. The hook itself must not allocate, or it would re-enter malloc
 * without end.
 */
#include "tests/support/CountingMalloc.hpp"

#ifndef ALLOCTEST_ASAN

#include <atomic>
#include <cstddef>

namespace {
std::atomic<alloctest::AllocationHook> g_hook{nullptr};

void Seen() {
    if (alloctest::AllocationHook hook = g_hook.load(std::memory_order_relaxed)) hook();
}
}  // namespace

namespace alloctest {
void SetAllocationHook(AllocationHook hook) {
    g_hook.store(hook);
}
}  // namespace alloctest

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    Seen();
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    Seen();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    // Counts as one allocation whether the block grows, shrinks or is new.
    Seen();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Seen();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Seen();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Seen();
    void* p = __libc_memalign(alignment, size);
    // The error is the return value, and *out is left as it was.
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

void free(void* p) {
    // No hook here: releases don't change the count.
    __libc_free(p);
}
}  // extern "C"

#endif
