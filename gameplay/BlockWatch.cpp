#include "gameplay/BlockWatch.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "gameplay/BlockController.hpp"

namespace Tarvel {

BlockWatch& BlockWatch::Current() {
    static BlockWatch watch;
    engine::Runtime& rt = engine::Runtime::Current();
    if (watch.runtime_ != rt.Id()) {
        watch.runtime_ = rt.Id();
        watch.resting_.clear();
        watch.resting_.reserve(kReserved);
        watch.camera_.Reset();
        rt.AddFrameJob([] { return Current().Tick(); });
    }
    return watch;
}

bool BlockWatch::Rest(BlockController& block, const engine::Camera& camera, float wakeAt) {
    if (camera_.Get() != &camera) {
        if (!resting_.empty()) return false;
        camera_ = const_cast<engine::Camera*>(&camera);
    }
    const auto at = std::upper_bound(resting_.begin(), resting_.end(), wakeAt,
                                     [](float w, const Entry& e) { return w < e.wakeAt; });
    resting_.insert(at, Entry{wakeAt, &block});
    block.SetResting(true);
    return true;
}

void BlockWatch::Forget(BlockController& block) {
    const auto it =
        std::find_if(resting_.begin(), resting_.end(), [&](const Entry& e) { return e.block == &block; });
    if (it == resting_.end()) return;
    resting_.erase(it);
    block.SetResting(false);
}

bool BlockWatch::Tick() {
    if (resting_.empty()) return true;
    const engine::Camera* cam = camera_.Get();
    // Without their camera the blocks look for the main one again, each in its own Update.
    if (!cam) {
        Wake(resting_.size());
        return true;
    }
    const float y = cam->GetTransform().Position().y;
    size_t n = 0;
    while (n < resting_.size() && y > resting_[n].wakeAt) ++n;
    Wake(n);
    return true;
}

void BlockWatch::Wake(size_t count) {
    for (size_t i = 0; i < count; ++i) resting_[i].block->SetResting(false);
    resting_.erase(resting_.begin(), resting_.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace Tarvel
