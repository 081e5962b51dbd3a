#pragma once
// Counts operator new calls made on the calling thread while a scope is open. The test binary
// replaces the global operator new for this; outside a scope it only forwards to malloc.
namespace alloctest {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long long Count() const;
};

}  // namespace alloctest
