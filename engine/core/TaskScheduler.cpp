#include "engine/core/TaskScheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"

namespace engine {

TaskScheduler::TaskScheduler() {
    slots_.reserve(2 * kSpareSlots);
    spare_.reserve(kSpareSlots);
    while (spare_.size() < kSpareSlots) spare_.push_back(std::make_unique<Slot>());
}

TaskScheduler::~TaskScheduler() {
    Clear();
}

std::uint64_t TaskScheduler::Start(Component& owner, Task task) {
    Task::Handle h = task.Release();
    // An empty task gives 0, which no real task has, as ids start at 1.
    if (!h) return 0;
    std::unique_ptr<Slot> slot;
    if (spare_.empty()) {
        slot = std::make_unique<Slot>();
    } else {
        slot = std::move(spare_.back());
        spare_.pop_back();
    }
    // A spare slot still carries the flags of its last task.
    slot->stopped = false;
    slot->running = false;
    slot->id = nextId_++;
    slot->owner = &owner;
    // The shared token can still be read after the component is gone; the owner pointer itself is
    // just compared.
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
    if (slot.stopped) stale_ = true;
    if (slot.stopped && ticking_ == 0) Compact();
}

void TaskScheduler::Stop(std::uint64_t id) {
    for (auto& s : slots_) {
        if (s->id == id) s->stopped = stale_ = true;
    }
    if (ticking_ == 0) Compact();
}

void TaskScheduler::StopAll(const Component& owner) {
    for (auto& s : slots_) {
        if (s->owner == &owner) s->stopped = stale_ = true;
    }
    if (ticking_ == 0) Compact();
}

int TaskScheduler::CountFor(const Component& owner) const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [&](const auto& s) {
        // Slots that are marked but not yet removed are left out of the count.
        return s->owner == &owner && !s->stopped && s->ownerToken->alive;
    }));
}

int TaskScheduler::Count() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const auto& s) { return !s->stopped && s->ownerToken->alive; }));
}

void TaskScheduler::Tick() {
    ++ticking_;
    // Tasks started during this tick wait for the next one.
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = *slots_[i];
        if (s.stopped || s.running) continue;
        if (!s.ownerToken->alive) {
            s.stopped = stale_ = true;
            continue;
        }
        if (s.handle.promise().Ready()) Resume(s);
    }
    --ticking_;
    Compact();
}

void TaskScheduler::Compact() {
    // Nothing stopped since the last compaction: most frames, no search.
    if (ticking_ > 0 || !stale_) return;
    stale_ = false;
    // A stopped task that is still on the stack (it stopped itself) is destroyed later.
    const auto dead = [](const auto& s) { return (s->stopped || !s->ownerToken->alive) && !s->running; };
    // One at a time, out of the list before its frame goes: destroying a frame may start or stop
    // tasks (and compact again). Nothing here allocates: the slot is kept for the next task.
    for (auto it = std::find_if(slots_.begin(), slots_.end(), dead); it != slots_.end();
         it = std::find_if(slots_.begin(), slots_.end(), dead)) {
        std::unique_ptr<Slot> slot = std::move(*it);
        slots_.erase(it);
        slot->handle.destroy();
        slot->handle = nullptr;
        slot->ownerToken.reset();
        slot->owner = nullptr;
        if (spare_.size() < kSpareSlots) spare_.push_back(std::move(slot));
    }
    // Those still on the stack wait for a later compaction.
    stale_ =
        std::any_of(slots_.begin(), slots_.end(), [](const auto& s) { return s->stopped && s->running; });
}

void TaskScheduler::Clear() {
    // Moved out first, so frame destructors that start or stop tasks do not touch the list being
    // walked.
    auto slots = std::move(slots_);
    slots_.clear();
    for (auto& s : slots) {
        if (!s->running) s->handle.destroy();
    }
}

}  // namespace engine
