#pragma once
// Blocks far above the recycling line rest out of the update walk. Once a frame, after the camera
// has moved, the watch wakes those the line has come within a margin of, so each block is back in
// the walk before the frame it would recycle on, and checks itself there as always.
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/render/Camera.hpp"

namespace Tarvel {

class BlockController;

class BlockWatch {
public:
    // World units: a block rests only while the camera is this much short of the height at
    // which the block would recycle. The camera moves only in the camera slot, so any margin
    // holds; this one covers rounding with room to spare.
    static constexpr float kWakeMargin = 1.0f;
    // More than ever rest at once, so resting allocates nothing during play.
    static constexpr size_t kReserved = 128;

    // The running game's watch, held by the runtime; made, with its frame job, on first use.
    static BlockWatch& Current();
    BlockWatch();

    // Rests `block` until `camera` rises above `wakeAt` (world units). False, and nothing done,
    // when the watch follows another camera.
    bool Rest(BlockController& block, const engine::Camera& camera, float wakeAt);
    // Out of the watch (back to the pool, gone); it wakes as it leaves.
    void Forget(BlockController& block);

private:
    struct Entry {
        float wakeAt;
        BlockController* block;  // a block leaves the watch before it can go
    };
    bool Tick();
    void Wake(size_t count);

    std::vector<Entry> _resting;  // by wakeAt, lowest first
    engine::Ref<engine::Camera> _camera;
};

}  // namespace Tarvel
