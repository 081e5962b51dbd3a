#pragma once
// Counts every heap allocation of the process (malloc and friends, so operator new and Box2D's own
// allocations too): this binary puts its own malloc in front of the C library's.
namespace bench {

// Allocations since the process started.
long long Allocations();

}  // namespace bench
