#include "engine/ui/TweenDriver.hpp"

#include <algorithm>

#include "engine/core/GameTime.hpp"

namespace engine {

namespace {
constexpr double kTimeSlack = 1e-6;  // game time is a sum of frame deltas
}

bool TweenDriver::Kill(std::uint64_t id) {
    if (updating_) killed_.push_back(id);
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0 || updating_;
}

bool TweenDriver::IsRunning(std::uint64_t id) const {
    return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
}

void TweenDriver::Update() {
    const double now = Time::Now();
    // A setter or completion may start or kill tweens: work on the running list while new ones
    // collect in entries_, and merge afterwards. The lists swap, so each keeps its buffer.
    std::vector<Entry>& running = running_;
    running.swap(entries_);
    entries_.clear();
    std::vector<std::uint64_t>& finished = finished_;
    finished.clear();
    updating_ = true;
    killed_.clear();
    auto gone = [&](std::uint64_t id) {
        return std::find(killed_.begin(), killed_.end(), id) != killed_.end();
    };
    for (Entry& e : running) {
        if (gone(e.id)) continue;
        const double elapsed = now - e.start;
        const bool done = elapsed + kTimeSlack >= e.duration;
        const float t = done ? 1.0f : static_cast<float>(elapsed / e.duration);
        const float v = done ? e.to : e.from + (e.to - e.from) * Evaluate(e.ease, t);
        if (e.set) e.set(v);
        if (done) {
            finished.push_back(e.id);
            if (e.onComplete) e.onComplete();
        }
    }
    updating_ = false;
    std::erase_if(running, [&](const Entry& e) {
        return gone(e.id) || std::find(finished.begin(), finished.end(), e.id) != finished.end();
    });
    killed_.clear();
    running.insert(running.end(), std::make_move_iterator(entries_.begin()),
                   std::make_move_iterator(entries_.end()));
    entries_.swap(running);
    running.clear();
    // No tween left: nothing to do until the next Add.
    if (entries_.empty()) SetResting(true);
}

}  // namespace engine
