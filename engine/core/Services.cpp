#include "engine/core/Services.hpp"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Runtime.hpp"

namespace engine {

ServiceTable::~ServiceTable() {
    Clear();
}

void ServiceTable::Clear() {
    while (!order_.empty()) {
        std::unique_ptr<AnyService> service;
        {
            std::lock_guard lock(mutex_);
            service = std::move(order_.back());
            order_.pop_back();
            for (auto& slot : slots_) {
                if (slot.load(std::memory_order_relaxed) == service.get())
                    slot.store(nullptr, std::memory_order_release);
            }
        }
        service.reset();
    }
}

ServiceTable::AnyService& ServiceTable::Make(std::size_t id, std::unique_ptr<AnyService> (*make)()) {
    // Not a check: reporting one asks for a service itself.
    if (id >= kMaxKinds) {
        std::fprintf(stderr, "engine check: more kinds of service than the runtime's table of %zu holds\n",
                     kMaxKinds);
        std::abort();
    }
    std::lock_guard lock(mutex_);
    if (AnyService* made = slots_[id].load(std::memory_order_acquire)) return *made;
    std::unique_ptr<AnyService> service = make();
    AnyService& kept = *service;
    order_.push_back(std::move(service));
    slots_[id].store(&kept, std::memory_order_release);
    return kept;
}

ServiceTable& Services::Table() {
    return Runtime::Current().Services();
}

ServiceTable* Services::FindTable() {
    return Runtime::Exists() ? &Runtime::Current().Services() : nullptr;
}

}  // namespace engine
