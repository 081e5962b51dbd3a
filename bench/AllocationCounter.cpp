#include "bench/AllocationCounter.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<long long> g_allocations{0};
bool g_tracing = false;
thread_local bool t_inTrace = false;  // the backtrace machinery allocates too

void Trace() {
    if (!g_tracing || t_inTrace) return;
    t_inTrace = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    static const char kStart[] = "-- allocation\n";
    if (write(2, kStart, sizeof kStart - 1) < 0) {}
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}

void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
}
}  // namespace

namespace bench {
long long Allocations() { return g_allocations.load(std::memory_order_relaxed); }

bool AllocationTraceWanted() {
    static const bool wanted = [] {
        const char* v = std::getenv("UPSWING_ALLOC_TRACE");
        if (!v || !*v || *v == '0') return false;
        void* frame[1];
        backtrace(frame, 1);  // loads the unwinder now, not inside a traced frame
        return true;
    }();
    return wanted;
}

void TraceAllocations(bool on) { g_tracing = on && AllocationTraceWanted(); }
}  // namespace bench

extern "C" {

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

void free(void* p) { __libc_free(p); }

}  // extern "C"
