#pragma once
// A malloc (with calloc, realloc and the aligned ones) in front of the C library's, for the binary
// that links it: every allocation calls the hook first, so operator new and C libraries (Box2D's,
// SDL's) are seen too. Under AddressSanitizer, which owns malloc, it adds nothing (ALLOCTEST_ASAN).
#if defined(__SANITIZE_ADDRESS__)
#define ALLOCTEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALLOCTEST_ASAN 1
#endif
#endif

#ifndef ALLOCTEST_ASAN
namespace alloctest {

using AllocationHook = void (*)();
// Until set, allocations call nothing (the loader's early ones among them).
void SetAllocationHook(AllocationHook hook);

}  // namespace alloctest
#endif
