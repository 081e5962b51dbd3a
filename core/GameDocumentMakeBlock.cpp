#include <algorithm>

#include "core/BlockPool.hpp"
#include "core/GameDocument.hpp"
#include "core/ObjectPoolManager.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "gameplay/BlockController.hpp"
#include "gameplay/PointController.hpp"
#include "gameplay/Spawn.hpp"

namespace Tarvel {

namespace {
constexpr float kXSpread = 3.0f;     // blocks lie this far to either side of the current point
constexpr float kMinRise = 1.0f;     // and at least this far above it
constexpr float kMinAngle = 20.0f;   // degrees off the line to the next point, at least
constexpr float kMaxAngle = 50.0f;   // and at most
constexpr float kMinDistance = 1.5f;  // from the current point, in x and y
constexpr float kMaxDistance = 5.0f;
constexpr float kMaxBlocks = 10.0f;
// Every stretch the game makes accepts a candidate often (at least one in a few dozen draws); a
// degenerate one (next point level with or below the current one) would otherwise spin forever.
constexpr long kMaxDraws = 200000;
}  // namespace

void GameDocument::MakeBlock(engine::Vec3 diffpoint, engine::Transform& point, engine::Transform& point2) {
    _prePoint = point.Object().GetComponent<PointController>();
    _nxtPoint = point2.Object().GetComponent<PointController>();
    const auto& pool = ObjectPoolManager::Instance()._blockPool;
    int c = 1;
    long draws = 0;
    while (true) {
        if (++draws > kMaxDraws) {
            engine::Log::Warn("MakeBlock: no room for blocks between the points; stretch left with fewer");
            break;
        }
        const engine::Vec3 p = point.Position();
        const engine::Vec3 q = point2.Position();
        const engine::Vec3 candidate{engine::Random::Range(p.x - kXSpread, p.x + kXSpread),
                                     engine::Random::Range(p.y + kMinRise, q.y), 0.0f};
        const engine::Vec3 offset = candidate - p;
        const float angle = engine::Vec3::Angle(diffpoint, offset);
        if (angle > kMaxAngle || angle < kMinAngle) continue;
        const float distance = (candidate.XY() - p.XY()).Length();
        if (distance < kMinDistance || distance > kMaxDistance) continue;
        if (BlockController* block = pool ? pool->Rent() : nullptr) {
            block->GetTransform().SetPosition(candidate);
            TracePooled("block", "placed", candidate);
        }
        ++c;
        const float s = static_cast<float>(StageCount.Value());
        if (std::min(s, kMaxBlocks) < static_cast<float>(c)) break;
    }
    StageCount.SetValue(StageCount.Value() + 1);
}

}  // namespace Tarvel
