#pragma once
// Runs the tweens of one object every frame, in the order they started, so the newest running
// tween writes last and wins. Added by Tween on the target's object; tweens end with it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/Ease.hpp"

namespace engine {

class TweenDriver : public Component {
public:
    struct Entry {
        std::uint64_t id = 0;
        double start = 0.0;  // game seconds
        float duration = 0.0f;
        float from = 0.0f, to = 0.0f;
        Ease ease = Ease::OutQuad;
        std::function<void(float)> set;
        std::function<void()> onComplete;
    };

    void Add(Entry e) {
        entries_.push_back(std::move(e));
        SetResting(false);
    }
    bool Kill(std::uint64_t id);
    bool IsRunning(std::uint64_t id) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    void Update() override;

private:
    std::vector<Entry> entries_;
    std::vector<std::uint64_t> killed_;  // during an update
    std::vector<Entry> running_;         // during an update; kept for its buffer
    std::vector<std::uint64_t> finished_;
    bool updating_ = false;
};

}  // namespace engine
