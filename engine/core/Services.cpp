/*
 * Makes, finds and destroys the current runtime's services. Get falls through to Make when it
 * finds none of that kind; Make puts the owner in order_ and a plain pointer in slots_, and Clear
 * takes both away from the back.
 */
#include "engine/core/Services.hpp"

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
            slots_.Clear(service.get());
        }
        service.reset();
    }
}

ServiceTable::AnyService& ServiceTable::Make(Kind kind, std::unique_ptr<AnyService> (*make)()) {
    std::lock_guard lock(mutex_);
    if (AnyService* made = slots_.Find(kind)) return *made;
    std::unique_ptr<AnyService> service = make();
    AnyService& kept = *service;
    if (!slots_.Set(kind, &kept)) Runtime::TooManyKinds();
    // Added after its constructor has run: if A's constructor asks for B, order_ reads B, A, and A
    // goes first.
    order_.push_back(std::move(service));
    return kept;
}

ServiceTable& Services::Table() {
    return Runtime::Current().Services();
}

ServiceTable* Services::FindTable() {
    return Runtime::Exists() ? &Runtime::Current().Services() : nullptr;
}

}  // namespace engine
