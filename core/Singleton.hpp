#pragma once
// Process-wide single instances of plain classes, created on first use of Instance.
// Creation is double-checked: a lock-free acquire read on the fast path, a second check
// under the class's own lock, and a release store of the new pointer.
//
// One instance is enforced when the program is built: the base can only be constructed with a
// Key, which only Singleton<T> can make, so every constructor of T takes a Key and no one else
// can call it, whatever its access or its other parameters; and T cannot be copied or moved.
//
//     class Foo : public Singleton<Foo> {
//     protected:
//         explicit Foo(Key key) : Singleton(key) {}
//     };
#include <atomic>
#include <mutex>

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

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    class Key {
        friend class Singleton<T>;
        explicit Key() = default;
    };

    explicit Singleton(Key) {}
    ~Singleton() = default;

private:
    static void CreateInstance() {
        std::lock_guard<std::mutex> lock(_syncobj);
        if (_instance.load(std::memory_order_acquire)) return;
        // T's constructors are protected; a local subclass reaches them.
        struct Maker : T {
            Maker() : T(Key{}) {}
        };
        // The instance lives until the process ends; it is never deleted.
        T* created = new Maker();
        _instance.store(created, std::memory_order_release);
    }

    static inline std::mutex _syncobj;
    static inline std::atomic<T*> _instance{nullptr};
};

}  // namespace Tarvel
