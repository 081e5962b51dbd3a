#pragma once
// Single instances of plain classes, created on first use of Instance and held by the running
// engine (the runtime): they live as long as it does, so a new runtime in the same process (a
// replay checked again, the next test) starts from a fresh instance. Instance needs a runtime.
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
//     extern template class Singleton<Foo>;  // in Foo.hpp, after the class
//
//     #include "core/SingletonInstance.hpp"   // in Foo.cpp
//     template class Singleton<Foo>;
//
// Instance is made once, in the class's own source file, so that the many files that include a
// singleton's header do not also include the runtime's services.
#include <atomic>
#include <mutex>

namespace Tarvel {

template <class T>
class Singleton {
public:
    static T& Instance();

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
    // T's constructors are protected; a local subclass reaches them, and its destructor.
    struct Maker : T {
        Maker() : T(Key{}) {}
    };
    // The runtime's record of the instance: it deletes the instance as the runtime goes.
    struct Slot {
        Slot() = default;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot() { delete static_cast<Maker*>(_instance.load(std::memory_order_acquire)); }
        std::mutex _syncobj;
        std::atomic<T*> _instance{nullptr};
    };

    static void CreateInstance(Slot& slot);
};

}  // namespace Tarvel
