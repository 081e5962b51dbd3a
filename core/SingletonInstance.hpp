#pragma once
// The making of a Singleton's instance (core/Singleton.hpp): included by the source file that
// instantiates Singleton<T> for its class.
#include "core/Singleton.hpp"
#include "engine/core/Services.hpp"

namespace Tarvel {

template <class T>
T& Singleton<T>::Instance() {
    Slot& slot = engine::Services::Get<Slot>();
    T* p = slot._instance.load(std::memory_order_acquire);
    if (p) return *p;
    CreateInstance(slot);
    return *slot._instance.load(std::memory_order_acquire);
}

template <class T>
void Singleton<T>::CreateInstance(Slot& slot) {
    std::lock_guard<std::mutex> lock(slot._syncobj);
    if (slot._instance.load(std::memory_order_acquire)) return;
    T* created = new Maker();
    slot._instance.store(created, std::memory_order_release);
}

}  // namespace Tarvel
