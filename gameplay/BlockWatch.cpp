/*
 * Keeps the resting blocks in a list ordered by wake height and measured against one camera. Rest
 * inserts into it, the frame job's Tick wakes blocks from its front, and Forget takes one out
 * wherever it stands. The order lets Tick stop at the first block still out of reach.
 */
#include "gameplay/BlockWatch.hpp"

#include <algorithm>

#include "engine/core/Application.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "gameplay/BlockController.hpp"

namespace Tarvel {

BlockWatch& BlockWatch::Current() {
    return engine::Services::Get<BlockWatch>();
}

BlockWatch::BlockWatch() {
    _resting.reserve(kReserved);
    engine::Application::AddFrameJob([] { return Current().Tick(); });
}

bool BlockWatch::Rest(BlockController& block, const engine::Camera& camera, float wakeAt) {
    // Tick compares every entry with this one camera, so it can change only while the list is
    // empty. A refused block stays in the update walk and asks again next frame.
    if (_camera.Get() != &camera) {
        if (!_resting.empty()) return false;
        _camera = const_cast<engine::Camera*>(&camera);
    }
    const auto at = std::upper_bound(_resting.begin(), _resting.end(), wakeAt,
                                     [](float w, const Entry& e) { return w < e.wakeAt; });
    _resting.insert(at, Entry{wakeAt, &block});
    block.SetResting(true);
    return true;
}

void BlockWatch::Forget(BlockController& block) {
    const auto it =
        std::find_if(_resting.begin(), _resting.end(), [&](const Entry& e) { return e.block == &block; });
    // Blocks call this whenever they are disabled, resting or not, so finding nothing is normal.
    if (it == _resting.end()) return;
    _resting.erase(it);
    block.SetResting(false);
}

bool BlockWatch::Tick() {
    if (_resting.empty()) return true;
    const engine::Camera* cam = _camera.Get();
    // Without their camera the blocks look for the main one again, each in its own Update.
    if (!cam) {
        Wake(_resting.size());
        return true;
    }
    const float y = cam->GetTransform().Position().y;
    // A block at y 30 has wakeAt 39: it wakes once the camera passes 39 and recycles past 40.
    size_t n = 0;
    while (n < _resting.size() && y > _resting[n].wakeAt) ++n;
    Wake(n);
    return true;
}

void BlockWatch::Wake(size_t count) {
    for (size_t i = 0; i < count; ++i) _resting[i].block->SetResting(false);
    _resting.erase(_resting.begin(), _resting.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace Tarvel
