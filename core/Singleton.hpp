#pragma once
// Process-wide single instances of plain classes, created on first use of Instance.
// Creation is double-checked: a lock-free acquire read on the fast path, a second check
// under the class's own lock, and a release store of the new pointer.
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/TypeName.hpp"

namespace Tarvel {

template <class T>
class Singleton {
public:
    static T& Instance() {
        T* p = _instance.load(std::memory_order_acquire);
        if (p) return *p;
        CreateInstance();
        return *_instance.load(std::memory_order_acquire);
    }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // A singleton class whose constructor anyone can call cannot promise one instance.
    static void CreateInstance() {
        std::lock_guard<std::mutex> lock(_syncobj);
        if (_instance.load(std::memory_order_acquire)) return;
        if constexpr (std::is_default_constructible_v<T>) {
            throw std::logic_error(ShortTypeName<T>() +
                                   " has at least one accesible ctor making it impossible to enforce singleton behaviour");
        } else {
            struct Maker : T {
                Maker() : T() {}
            };
            // The instance lives until the process ends; it is never deleted.
            T* created = new Maker();
            _instance.store(created, std::memory_order_release);
        }
    }

    static inline std::mutex _syncobj;
    static inline std::atomic<T*> _instance{nullptr};
};

}  // namespace Tarvel
