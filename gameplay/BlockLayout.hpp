#pragma once
// Where the blocks of a stretch go: between the current and the next anchor point, beside the
// way, clear of the rings and of each other, more of them as the run goes on.
#include "engine/core/Math.hpp"

namespace engine {
class Transform;
}

namespace Tarvel {

class BlockLayout {
public:
    // Records `point` and `point2` as the game document's current and next points, places the
    // blocks of their stretch from the block pool and counts the stage. `diffpoint` is point2's
    // position less point's.
    static void MakeBlock(engine::Vec3 diffpoint, engine::Transform& point, engine::Transform& point2);
};

}  // namespace Tarvel
