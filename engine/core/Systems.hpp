#pragma once
// The system of each kind (input, physics, UI...) that code reaches through the runtime: the
// latest one made provides its type until it goes, added to the frame or not. Find is null when
// there is none; Get is for code that cannot do without one, and a missing one is a fault.
//
//     if (Input* input = engine::Systems::Find<Input>()) ...
#include "engine/core/Check.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/KindTable.hpp"

namespace engine {

class System;

// One runtime's systems by kind.
class SystemTable {
public:
    template <class T>
    void Provide(T* system) {
        if (!provided_.Set(KindOf<T>(), system)) Full();
    }
    // Only the one that provides its kind now stops providing it.
    template <class T>
    void Withdraw(T* system) {
        if (provided_.Find(KindOf<T>()) == system) provided_.Set(KindOf<T>(), nullptr);
    }
    template <class T>
    T* Find() const {
        return static_cast<T*>(provided_.Find(KindOf<T>()));
    }
    template <class T>
    T* Get() const {
        T* system = Find<T>();
        ENGINE_CHECK(system, "a system was asked for that this runtime does not have");
        return system;
    }

private:
    // The table has run out of room; aborts.
    [[noreturn]] static void Full();

    KindTable<void*> provided_;
};

// The current runtime's systems; each needs a runtime (a missing one is a fault).
struct Systems {
    static SystemTable& Table();
    // Takes a system out of the frame (Runtime::RemoveSystem).
    static void Remove(System* system);

    template <class T>
    static void Provide(T* system) {
        Table().Provide(system);
    }
    template <class T>
    static void Withdraw(T* system) {
        Table().Withdraw(system);
    }
    template <class T>
    static T* Find() {
        return Table().Find<T>();
    }
    template <class T>
    static T* Get() {
        return Table().Get<T>();
    }
};

}  // namespace engine
