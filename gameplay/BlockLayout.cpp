#include "gameplay/BlockLayout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/AngleBand.hpp"
#include "core/GameDocument.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "gameplay/BlockController.hpp"
#include "gameplay/BlockPool.hpp"
#include "gameplay/ObjectPoolManager.hpp"
#include "gameplay/PointController.hpp"
#include "gameplay/Spawn.hpp"

namespace Tarvel {

namespace {
constexpr float kXSpread = 3.0f;      // blocks lie this far to either side of the current point
constexpr float kMinRise = 1.0f;      // and at least this far above it
constexpr float kMinAngle = 20.0f;    // degrees off the line to the next point, at least
constexpr float kMaxAngle = 50.0f;    // and at most
constexpr float kMinDistance = 1.5f;  // from the current point, in x and y
constexpr float kMaxDistance = 5.0f;
constexpr float kMaxBlocks = 10.0f;
// Every stretch the game makes accepts a candidate often (at least one in a few dozen draws); a
// degenerate one (next point level with or below the current one) would otherwise spin forever.
constexpr long kMaxDraws = 200000;
// Blocks of a stretch keep this much space between them and from the rings, so they read as
// separate crates instead of a clump and none sits on a ring.
constexpr float kBlockGap = 0.1f;

struct Circle {
    engine::Vec2 centre;
    float radius = 0.0f;
};
struct Box {
    engine::Vec2 centre;
    engine::Vec2 half;
};
// The stretch being made's blocks, the runtime's; kept, so a stretch allocates nothing once warm.
struct Placed {
    std::vector<Box> list;
};

Circle RingOf(const engine::Transform& point) {
    const auto* c = point.Object().GetComponent<engine::CircleCollider2D>();
    return {point.Position().XY(), c ? c->WorldRadius() : 0.0f};
}

engine::Vec2 HalfSizeOf(const BlockController& block) {
    const auto* box = block.Object().GetComponent<engine::BoxCollider2D>();
    if (!box) return {};
    const engine::Vec3 s = block.GetTransform().LossyScale();
    return {0.5f * box->Size().x * std::abs(s.x), 0.5f * box->Size().y * std::abs(s.y)};
}

// Whether a block at `b` keeps the gap from the ring and from every block already placed.
bool Clear(const Box& b, const Circle (&rings)[2], const std::vector<Box>& placed) {
    for (const Circle& ring : rings) {
        const float dx = std::max(std::abs(ring.centre.x - b.centre.x) - b.half.x, 0.0f);
        const float dy = std::max(std::abs(ring.centre.y - b.centre.y) - b.half.y, 0.0f);
        if (std::sqrt(dx * dx + dy * dy) < ring.radius + kBlockGap) return false;
    }
    for (const Box& o : placed) {
        if (std::abs(o.centre.x - b.centre.x) < o.half.x + b.half.x + kBlockGap &&
            std::abs(o.centre.y - b.centre.y) < o.half.y + b.half.y + kBlockGap)
            return false;
    }
    return true;
}

}  // namespace

void BlockLayout::MakeBlock(engine::Vec3 diffpoint, engine::Transform& point, engine::Transform& point2) {
    GameDocument& doc = GameDocument::Instance();
    doc._prePoint = point.Object().GetComponent<PointController>();
    doc._nxtPoint = point2.Object().GetComponent<PointController>();
    const auto& pool = ObjectPoolManager::Instance()._blockPool;
    const Circle rings[2] = {RingOf(point), RingOf(point2)};
    std::vector<Box>& placed = engine::Services::Get<Placed>().list;
    placed.clear();
    // Nothing in the loop moves the points; they are read once.
    const engine::Vec3 p = point.Position();
    const engine::Vec3 q = point2.Position();
    const AngleBand wedge(diffpoint, kMinAngle, kMaxAngle);
    // A block taken from the pool waits here while its spot is redrawn.
    BlockController* block = nullptr;
    engine::Vec2 blockHalf{};
    int c = 1;
    long draws = 0;
    while (true) {
        if (++draws > kMaxDraws) {
            engine::Log::Warn("MakeBlock: no room for blocks between the points; stretch left with fewer");
            break;
        }
        const engine::Vec3 candidate{engine::Random::Layout().Range(p.x - kXSpread, p.x + kXSpread),
                                     engine::Random::Layout().Range(p.y + kMinRise, q.y), 0.0f};
        if (!wedge.Holds(candidate - p)) continue;
        const float distance = (candidate.XY() - p.XY()).Length();
        if (distance < kMinDistance || distance > kMaxDistance) continue;
        if (!block && pool) {
            block = pool->Rent();
            if (block) blockHalf = HalfSizeOf(*block);
        }
        if (block) {
            const Box spot{candidate.XY(), blockHalf};
            if (!Clear(spot, rings, placed)) continue;
            placed.push_back(spot);
            block->GetTransform().SetPosition(candidate);
            TracePooled("block", "placed", candidate);
            block = nullptr;
        }
        ++c;
        const float s = static_cast<float>(doc.StageCount.Value());
        if (std::min(s, kMaxBlocks) < static_cast<float>(c)) break;
    }
    if (block) pool->Return(block);
    doc.StageCount.SetValue(doc.StageCount.Value() + 1);
}

}  // namespace Tarvel
