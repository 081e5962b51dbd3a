#pragma once
// Counts every heap allocation of the process (malloc and friends, so operator new and Box2D's own
// allocations too): this binary puts its own malloc in front of the C library's.
namespace bench {

// Allocations since the program's start-up.
long long Allocations();

// With UPSWING_ALLOC_TRACE=1 in the environment, every allocation made while tracing is on prints
// "-- allocation" and its call stack to stderr (frames as module(+offset), for addr2line).
void TraceAllocations(bool on);
bool AllocationTraceWanted();

}  // namespace bench
