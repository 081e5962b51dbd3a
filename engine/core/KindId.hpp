#pragma once
// A small number for each type, the same for every runtime: the index of that type's slot in the
// runtime's tables of systems, services and component lists. A table of types, not state of a run.
#include <atomic>
#include <cstddef>

namespace engine::detail {

// Atomic, since two threads may meet their first kind at once.
inline std::size_t NextKindId() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Numbered as the program starts (no runtime exists before main), so a look-up reads a plain
// number: a function's static would be checked for its first use on every call.
template <class T>
inline const std::size_t kKindId = NextKindId();

}  // namespace engine::detail
