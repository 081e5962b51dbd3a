/*
 * Turns network answers into loaded or failed events through a shared State. The callbacks hold
 * that State weakly, so an answer arriving after the ad object is gone finds nothing and stops.
 */
#include "engine/ads/AdLoad.hpp"

#include <algorithm>

namespace engine {

AdLoad::AdLoad(AdKind kind) : kind_(kind), state_(std::make_shared<State>()) {}

AdLoad::~AdLoad() {
    Cancel();
}

bool AdLoad::Load(const std::string& adUnitId, std::function<void()> onFilled) {
    if (state_->cancelled) return false;
    std::weak_ptr<State> weak = state_;
    // The id is known only once Request returns; the answer never comes inside that call.
    auto id = std::make_shared<int>(0);
    const AdKind kind = kind_;
    *id = AdNetwork::Request(
        kind, adUnitId,
        [weak, id, kind, onFilled = std::move(onFilled)](bool filled, const std::string& message) {
            // The lock keeps State alive to the end of the answer, even if a handler destroys the
            // AdLoad.
            auto state = weak.lock();
            if (!state || state->cancelled) return;
            std::erase(state->requests, *id);
            if (filled) {
                // Set before the hook and the event, so both see the ad as loaded.
                state->loaded = true;
                if (onFilled) onFilled();
                state->loadedEvent.OnNext(Unit{});
            } else {
                AdNetwork::Trace(kind, "failed");
                state->failedEvent.OnNext(AdFailedToLoadEventArgs{message});
            }
        });
    // Zero means the request was dropped, so there is no id to cancel later; Load still returns
    // true.
    if (*id != 0) state_->requests.push_back(*id);
    return true;
}

void AdLoad::Cancel() {
    state_->cancelled = true;
    state_->loaded = false;
    for (int id : state_->requests) AdNetwork::Cancel(id);
    state_->requests.clear();
}

std::function<void()> AdLoad::Guard(std::function<void()> fn) const {
    return [weak = std::weak_ptr<State>(state_), fn = std::move(fn)] {
        auto state = weak.lock();
        if (state && !state->cancelled) fn();
    };
}

}  // namespace engine
