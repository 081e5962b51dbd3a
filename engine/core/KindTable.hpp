#pragma once
// Values by kind of thing (a type), for the few dozen kinds a runtime keeps systems, services and
// lists of: open addressing over a fixed number of slots. A kind is the address of a constant of
// its own, so kinds need no counter and are the same in every runtime. Readers on other threads
// may look up while one writer (under its owner's lock) adds: a slot's value is stored before its
// key, and a key never changes once set.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

using Kind = const void*;

template <class T>
struct KindTag {
    static constexpr char tag = 0;
};
// The kind of T.
template <class T>
constexpr Kind KindOf() {
    return &KindTag<T>::tag;
}

template <class V>
class KindTable {
    static_assert(std::is_pointer_v<V>, "a kind table holds pointers");

public:
    // Far more than the kinds there are; a full table is a fault its caller reports.
    static constexpr std::size_t kSlots = 256;

    V Find(Kind kind) const {
        for (std::size_t i = Home(kind), n = 0; n < kSlots; ++n, i = (i + 1) % kSlots) {
            const Kind k = slots_[i].kind.load(std::memory_order_acquire);
            if (k == kind) return slots_[i].value.load(std::memory_order_acquire);
            if (!k) break;
        }
        return nullptr;
    }

    // Sets the value of `kind`, adding the kind; false when the table has no room for it.
    bool Set(Kind kind, V value) {
        for (std::size_t i = Home(kind), n = 0; n < kSlots; ++n, i = (i + 1) % kSlots) {
            const Kind k = slots_[i].kind.load(std::memory_order_relaxed);
            if (k != kind && k) continue;
            slots_[i].value.store(value, std::memory_order_release);
            if (!k) slots_[i].kind.store(kind, std::memory_order_release);
            return true;
        }
        return false;
    }

    // Clears every slot that holds `value`; its kind stays known.
    void Clear(V value) {
        for (Slot& s : slots_) {
            if (s.value.load(std::memory_order_relaxed) == value)
                s.value.store(nullptr, std::memory_order_release);
        }
    }

private:
    struct Slot {
        std::atomic<Kind> kind{nullptr};
        std::atomic<V> value{nullptr};
    };
    static std::size_t Home(Kind kind) {
        // The address's low bits are alignment; a multiplication spreads the rest.
        const std::uint64_t a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(kind));
        return static_cast<std::size_t>((a * 0x9E3779B97F4A7C15ull) >> 56) % kSlots;
    }
    std::array<Slot, kSlots> slots_{};
};

}  // namespace engine
