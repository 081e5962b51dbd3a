#pragma once
// The system of each kind (input, physics, UI...) that code reaches through the runtime: the
// latest one made provides its type until it goes, added to the frame or not. Find is null when
// there is none; Get is for code that cannot do without one, and a missing one is a fault.
//
//     if (Input* input = engine::Systems::Find<Input>()) ...
#include <cstddef>
#include <vector>

#include "engine/core/Check.hpp"
#include "engine/core/HasRuntime.hpp"
#include "engine/core/KindId.hpp"

namespace engine {

class System;

// One runtime's systems by kind.
class SystemTable {
public:
    template <class T>
    void Provide(T* system) {
        const std::size_t id = detail::kKindId<T>;
        if (provided_.size() <= id) provided_.resize(id + 1, nullptr);
        provided_[id] = system;
    }
    // Only the one that provides its kind now stops providing it.
    template <class T>
    void Withdraw(T* system) {
        const std::size_t id = detail::kKindId<T>;
        if (id < provided_.size() && provided_[id] == system) provided_[id] = nullptr;
    }
    template <class T>
    T* Find() const {
        const std::size_t id = detail::kKindId<T>;
        return id < provided_.size() ? static_cast<T*>(provided_[id]) : nullptr;
    }
    template <class T>
    T* Get() const {
        T* system = Find<T>();
        ENGINE_CHECK(system, "a system was asked for that this runtime does not have");
        return system;
    }

private:
    std::vector<void*> provided_;  // by kind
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
