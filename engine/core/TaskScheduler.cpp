#include "engine/core/TaskScheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"

namespace engine {

TaskScheduler::~TaskScheduler() { Clear(); }

std::uint64_t TaskScheduler::Start(Component& owner, Task task) {
    Task::Handle h = task.Release();
    if (!h) return 0;
    auto slot = std::make_unique<Slot>();
    slot->id = nextId_++;
    slot->owner = &owner;
    slot->ownerToken = owner.Token();
    slot->handle = h;
    Slot& ref = *slot;
    const std::uint64_t id = ref.id;
    slots_.push_back(std::move(slot));
    Resume(ref);  // may finish and free the slot
    return id;
}

void TaskScheduler::Resume(Slot& slot) {
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    if (slot.handle.done()) {
        if (auto ex = slot.handle.promise().exception) {
            try {
                std::rethrow_exception(ex);
            } catch (const std::exception& e) {
                Log::Error(std::string("task ended by an exception: ") + e.what());
            } catch (...) {
                Log::Error("task ended by an unknown exception");
            }
        }
        slot.stopped = true;
    }
    if (slot.stopped && ticking_ == 0) Compact();
}

void TaskScheduler::Stop(std::uint64_t id) {
    for (auto& s : slots_) {
        if (s->id == id) s->stopped = true;
    }
    if (ticking_ == 0) Compact();
}

void TaskScheduler::StopAll(const Component& owner) {
    for (auto& s : slots_) {
        if (s->owner == &owner) s->stopped = true;
    }
    if (ticking_ == 0) Compact();
}

int TaskScheduler::CountFor(const Component& owner) const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [&](const auto& s) {
        return s->owner == &owner && !s->stopped && s->ownerToken->alive;
    }));
}

int TaskScheduler::Count() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->stopped && s->ownerToken->alive; }));
}

void TaskScheduler::Tick() {
    ++ticking_;
    // Tasks started during this tick wait for the next one.
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = *slots_[i];
        if (s.stopped || s.running) continue;
        if (!s.ownerToken->alive) {
            s.stopped = true;
            continue;
        }
        if (s.handle.promise().Ready()) Resume(s);
    }
    --ticking_;
    Compact();
}

void TaskScheduler::Compact() {
    if (ticking_ > 0) return;
    // A stopped task that is still on the stack (it stopped itself) is destroyed later.
    const auto keep = [](const auto& s) { return !(s->stopped || !s->ownerToken->alive) || s->running; };
    // Most ticks have nothing to remove, and stable_partition takes a buffer from the heap each call.
    if (std::all_of(slots_.begin(), slots_.end(), keep)) return;
    auto it = std::stable_partition(slots_.begin(), slots_.end(), keep);
    std::vector<std::unique_ptr<Slot>> dead;
    for (auto j = it; j != slots_.end(); ++j) dead.push_back(std::move(*j));
    slots_.erase(it, slots_.end());
    for (auto& s : dead) s->handle.destroy();
}

void TaskScheduler::Clear() {
    auto slots = std::move(slots_);
    slots_.clear();
    for (auto& s : slots) {
        if (!s->running) s->handle.destroy();
    }
}

}  // namespace engine
