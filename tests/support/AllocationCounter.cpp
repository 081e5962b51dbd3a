/*
 * Replaces the global operator new and delete for the whole test binary and keeps two tallies for
 * the one thread that opened a scope. A new bumps the C++ tally here, then asks malloc or
 * posix_memalign for memory, whose hook bumps the general tally, so one new shows up in both.
 * Opening a scope zeroes the tallies and turns the shared flag on, closing it turns the flag off.
 * That state is global, so scopes are meant to be used one at a time.
 */
#include "tests/support/AllocationCounter.hpp"

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/support/CountingMalloc.hpp"

namespace {

// Checked before anything else in every allocation, so the loader's early ones never reach the
// thread test (which needs thread state that may not be set up yet).
std::atomic<bool> g_counting{false};
pthread_t g_thread;
// Plain integers suffice because only the thread stored in g_thread gets past Counting() to raise
// them.
long long g_count = 0;
long long g_cppCount = 0;

bool Counting() {
    return g_counting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), g_thread);
}
void Count() {
    if (Counting()) ++g_count;
}

void* New(std::size_t size) {
    if (Counting()) ++g_cppCount;
    // malloc(0) may return null, which the throwing operators would take for exhaustion, so an
    // empty request asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* NewAligned(std::size_t size, std::align_val_t alignment) {
    if (Counting()) ++g_cppCount;
    std::size_t align = static_cast<std::size_t>(alignment);
    // posix_memalign rejects alignments smaller than a pointer: with 8-byte pointers, a request
    // for 4 is raised to 8.
    if (align < sizeof(void*)) align = sizeof(void*);
    void* p = nullptr;
    if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0) return nullptr;
    return p;
}

}  // namespace

namespace alloctest {

CountAllocations::CountAllocations() {
    g_count = 0;
    g_cppCount = 0;
    g_thread = pthread_self();
    // Turned on last, once the tallies are zero and the thread is known, since Counting() reads
    // g_thread only after seeing the flag set.
    g_counting.store(true);
}

CountAllocations::~CountAllocations() {
    g_counting.store(false);
}

long long CountAllocations::Count() const {
    return g_count;
}

long long CountAllocations::CppCount() const {
    return g_cppCount;
}

// Remembers the earlier flag so that nesting works: an inner scope finds false and puts false
// back, and counting resumes only when the outermost one ends.
NotCounted::NotCounted() : was_(g_counting.exchange(false)) {}

NotCounted::~NotCounted() {
    g_counting.store(was_);
}

}  // namespace alloctest

void* operator new(std::size_t size) {
    if (void* p = New(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = New(size)) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand back the null that the throwing ones turn into bad_alloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return New(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return New(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    if (void* p = NewAligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
    if (void* p = NewAligned(size, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return NewAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return NewAligned(size, a);
}

// Every form of delete can end in free, because both malloc and posix_memalign memory is released
// that way; size and alignment aren't needed.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

#ifdef ALLOCTEST_ASAN
#include <sanitizer/allocator_interface.h>

namespace {
void OnMalloc(const volatile void*, std::size_t) {
    Count();
}
void OnFree(const volatile void*) {}
struct Hook {
    Hook() { __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree); }
} g_hook;
}  // namespace

#else

namespace {
struct Hook {
    // Installed during static initialisation; allocations made earlier find no hook.
    Hook() { alloctest::SetAllocationHook(Count); }
} g_hook;
}  // namespace

#endif
