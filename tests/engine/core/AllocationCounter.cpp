/*
 * Replaces the global allocation operators of the whole binary so that a test can count the
 * allocations of a stretch of code. Each form of new goes through one of two helpers, which add to
 * a per-thread count while a CountAllocations scope is open. Releases are not counted.
 */
#include "AllocationCounter.hpp"

#include <cstdlib>
#include <new>

namespace {

// Per thread, so allocations made by other threads do not disturb a measurement.
thread_local bool t_counting = false;
thread_local long long t_count = 0;

void* Allocate(std::size_t size) {
    if (t_counting) ++t_count;
    // malloc(0) may return null, which the callers would take for running out of memory.
    if (size == 0) size = 1;
    return std::malloc(size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (t_counting) ++t_count;
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign refuses an alignment smaller than a pointer: with 8-byte pointers, a request
    // for 4 becomes 8.
    if (align < sizeof(void*)) align = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0) return nullptr;
    return p;
}

}  // namespace

namespace alloctest {

CountAllocations::CountAllocations() {
    // The count is shared by the thread's scopes, so scopes must not nest: an inner one would
    // restart the count and, on closing, stop it for the outer.
    t_count = 0;
    t_counting = true;
}

CountAllocations::~CountAllocations() {
    t_counting = false;
}

long long CountAllocations::Count() const {
    return t_count;
}

}  // namespace alloctest

void* operator new(std::size_t size) {
    // The plain forms must throw instead of returning null; the nothrow forms pass the null on.
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = AllocateAligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = AllocateAligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}

// free takes memory from both malloc and posix_memalign, so every form of delete can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
