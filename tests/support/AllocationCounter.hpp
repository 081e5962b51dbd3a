#pragma once
// Counts heap allocations made on the calling thread while a scope is open: every one (malloc and
// its relatives, so operator new and the C libraries' — Box2D's, SDL's — too), and apart from
// those the C++ ones (operator new). The test binaries put their own malloc and operator new in
// front of the libraries'; under AddressSanitizer, which owns malloc, the count of every allocation
// comes from its allocation hook instead.
namespace alloctest {

class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    long long Count() const;     // every allocation
    long long CppCount() const;  // operator new only
};

// Leaves the allocations of its scope out of the count (a test's own instruments).
class NotCounted {
public:
    NotCounted();
    ~NotCounted();
    NotCounted(const NotCounted&) = delete;
    NotCounted& operator=(const NotCounted&) = delete;

private:
    bool was_;
};

}  // namespace alloctest
