/*
 * A hook set during static initialisation runs Count on allocations, which adds to one
 * process-wide total and, while tracing is on, prints the call stack.
 */
#include "bench/AllocationCounter.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "tests/support/CountingMalloc.hpp"

namespace {
std::atomic<long long> g_allocations{0};
bool g_tracing = false;
thread_local bool t_inTrace = false;  // the backtrace machinery allocates too

void Trace() {
    if (!g_tracing || t_inTrace) return;
    t_inTrace = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    // Written straight to file descriptor 2, as buffered output could itself allocate; the -1
    // below drops the terminating null.
    static const char kStart[] = "-- allocation\n";
    if (write(2, kStart, sizeof kStart - 1) < 0) {
    }
    backtrace_symbols_fd(frames, n, 2);
    t_inTrace = false;
}

void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
}

struct Hook {
    Hook() { alloctest::SetAllocationHook(Count); }
} g_hook;
}  // namespace

namespace bench {
long long Allocations() {
    // Relaxed order is enough, as no other data is published through the count.
    return g_allocations.load(std::memory_order_relaxed);
}

bool AllocationTraceWanted() {
    // The environment is read once, on the first call; unset, empty or starting with 0 means off.
    static const bool wanted = [] {
        const char* v = std::getenv("UPSWING_ALLOC_TRACE");
        if (!v || !*v || *v == '0') return false;
        void* frame[1];
        backtrace(frame, 1);  // loads the unwinder now, not inside a traced frame
        return true;
    }();
    return wanted;
}

void TraceAllocations(bool on) {
    // Without the variable, asking for tracing leaves it off.
    g_tracing = on && AllocationTraceWanted();
}
}  // namespace bench
