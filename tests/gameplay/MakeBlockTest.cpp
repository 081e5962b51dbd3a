// Block generation of one stretch, on bare point objects and a pool of bare blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/Tuning.hpp"
#include "content/templates/StageTemplates.hpp"
#include "core/GameDocument.hpp"
#include "engine/automation/TraceRecorder.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "gameplay/BlockController.hpp"
#include "gameplay/BlockLayout.hpp"
#include "gameplay/BlockPool.hpp"
#include "gameplay/ObjectPoolManager.hpp"
#include "gameplay/PointController.hpp"

namespace {

using engine::Vec3;

// Runs BlockLayout::MakeBlock on its own, with two bare points as the ends of a stretch and a pool
// put into the ObjectPoolManager singleton. Stretch does the work for the tests: it moves the
// points, sets the stage count, makes the blocks, reads their positions out of the trace and gives
// the blocks back. The document and the pool manager outlive each test, so the constructor sets
// them up and the destructor clears them again.
class MakeBlockTest : public ::testing::Test {
protected:
    MakeBlockTest() {
        // A fixed seed repeats the same layout draws on each run, so a stretch that fails can be
        // reproduced by its number.
        engine::Random::Seed(99);
        rt.Scenes().Register("S", [](engine::Scene&) {});
        rt.Scenes().LoadScene("S");
        parent = rt.CreateObject("BlockTr");
        engine::Template tpl{"Block",
                             [](engine::SceneObject& o) { o.AddComponent<Tarvel::BlockController>(); }};
        pools._blockPool = std::make_shared<Tarvel::BlockPool>(parent->GetTransform(), tpl);
        from = MakePoint("A");
        to = MakePoint("B");
        doc.StageCount = 0;
    }
    ~MakeBlockTest() override {
        // The destructor body runs before the members go, so the pool, which was built on a
        // transform of `rt`, is dropped while the runtime still exists. The two points in the
        // document are cleared for the same reason: they belong to `rt`.
        pools._blockPool.reset();
        doc._prePoint = nullptr;
        doc._nxtPoint = nullptr;
        doc.StageCount = 0;
    }
    // The game's own block template and rings of the game's size, for the checks that need shapes.
    void UseGameShapes() {
        // Replaces the constructor's pool of bare blocks, so call this before the first Stretch of
        // a test.
        pools._blockPool =
            std::make_shared<Tarvel::BlockPool>(parent->GetTransform(), content::templates::Block());
        for (auto* p : {from, to}) p->Object().AddComponent<engine::CircleCollider2D>()->SetRadius(kRing);
    }
    static constexpr float kRing = content::tuning::kPointRadius;
    // Half a block's side, taken from x alone because the checks treat blocks as squares.
    static constexpr float kHalf = 0.5f * content::tuning::kBlockSize.x;

    Tarvel::PointController* MakePoint(const char* name) {
        return rt.CreateObject(name)->AddComponent<Tarvel::PointController>();
    }
    // One stretch from `p` to `q` at stage count `s`; returns the blocks placed, all back in the pool.
    std::vector<Vec3> Stretch(Vec3 p, Vec3 q, long long s) {
        from->GetTransform().SetPosition(p);
        to->GetTransform().SetPosition(q);
        // Has to be set before MakeBlock, which takes the number of blocks from it and then raises
        // it by one.
        doc.StageCount = s;
        // Without this the placements of earlier stretches would be counted again below.
        trace.Clear();
        Tarvel::BlockLayout::MakeBlock(q - p, from->GetTransform(), to->GetTransform());
        std::vector<Vec3> placed;
        for (const auto& e : trace.Events("block")) {
            if (e["what"] == "placed") placed.push_back({e["x"].get<float>(), e["y"].get<float>(), 0});
        }
        // The next stretch then starts with no block standing. `placed` holds copies of the
        // positions, so it stays valid after the blocks go back.
        for (auto* b : rt.FindObjectsOfType<Tarvel::BlockController>()) pools._blockPool->Return(b);
        return placed;
    }

    // Declared before `trace` so that it is destroyed after it.
    engine::Runtime rt;
    engine::TraceRecorder trace;
    engine::SceneObject* parent;
    Tarvel::PointController* from;
    Tarvel::PointController* to;
    Tarvel::GameDocument& doc = Tarvel::GameDocument::Instance();
    Tarvel::ObjectPoolManager& pools = Tarvel::ObjectPoolManager::Instance();
};

TEST_F(MakeBlockTest, BlockCountFollowsTheStageCountUpToTenAndTheCountGoesUpByOne) {
    struct Row {
        long long s;
        size_t blocks;
    };
    // The count is the stage count held between 1 and 10: 0 still gives one block, 3 gives three,
    // and 11 and 25 both give ten.
    const Row rows[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {9, 9}, {10, 10}, {11, 10}, {25, 10}};
    for (const Row& r : rows) {
        const auto placed = Stretch({0, 0, 0}, {1.0f, 6.0f, 0}, r.s);
        EXPECT_EQ(placed.size(), r.blocks) << "s = " << r.s;
        EXPECT_EQ(doc.StageCount.Value(), r.s + 1) << "s = " << r.s;
        EXPECT_EQ(doc._prePoint.Get(), from);
        EXPECT_EQ(doc._nxtPoint.Get(), to);
    }
}

TEST_F(MakeBlockTest, EveryBlockLiesInTheBandBesideTheWayClearOfTheOthersAndTheRings) {
    UseGameShapes();
    // Stretches as the game makes them: the opening one (height 4 within the screen's range)
    // and later ones 5 to 7 up and at most 2 aside, anywhere along the climb.
    float closestBlocks = 1e9f, closestRing = 1e9f;
    // Every third round is an opening stretch, so 1000 openings with one block and 2000 later
    // stretches with ten are checked.
    for (int i = 0; i < 3000; ++i) {
        Vec3 p, q;
        if (i % 3 == 0) {
            p = {0, 0, 0};
            q = {engine::Random::Layout().Range(-5.0f, 5.0f), 4.0f, 0};
        } else {
            p = {engine::Random::Layout().Range(-6.0f, 6.0f), engine::Random::Layout().Range(0.0f, 200.0f),
                 0};
            q = {engine::Random::Layout().Range(p.x - 2.0f, p.x + 2.0f),
                 engine::Random::Layout().Range(p.y + 5.0f, p.y + 7.0f), 0};
        }
        // The opening stretch has its one block (stage count 0); later ones ten.
        const long long s = i % 3 == 0 ? 0 : 10;
        const auto placed = Stretch(p, q, s);
        // Stops at the first stretch that comes out short. The geometry checks below look only at
        // blocks that were placed, so they would not notice a missing one.
        ASSERT_EQ(placed.size(), std::max(1LL, s))
            << "stretch " << i << " from " << p.x << "," << p.y << " to " << q.x << "," << q.y;
        for (const Vec3& b : placed) {
            const Vec3 offset = b - p;
            // The small allowances here and below cover float rounding, which grows with the
            // height of the climb.
            EXPECT_LE(std::abs(offset.x), 3.0f + 1e-4f);
            EXPECT_GE(b.y, p.y + 1.0f - 1e-4f);
            EXPECT_LE(b.y, q.y + 1e-4f);
            const float d = std::hypot(offset.x, offset.y);
            EXPECT_GE(d, 1.5f - 1e-4f);
            EXPECT_LE(d, 5.0f + 1e-4f);
            // The angle has no sign, so one range of 20 to 50 degrees covers both sides of the
            // way.
            const float angle = Vec3::Angle(q - p, offset);
            EXPECT_GE(angle, 20.0f - 1e-3f);
            EXPECT_LE(angle, 50.0f + 1e-3f);
            // Square blocks never turn: apart when apart on either axis; a ring against the square.
            for (const Vec3& o : placed) {
                // Skips the block itself by address, not by position, so two blocks on the same
                // spot are still compared and fail.
                if (&o == &b) continue;
                // The larger of the two axis distances decides. Centres 0.4 apart in x and 1.5 in
                // y count as 1.5, less one full side; a negative result means that the squares
                // overlap.
                closestBlocks =
                    std::min(closestBlocks, std::max(std::abs(o.x - b.x), std::abs(o.y - b.y)) - 2 * kHalf);
            }
            for (const Vec3& ring : {p, q}) {
                // How far the ring's centre lies outside the square on this axis, or 0 within its
                // span. Overhangs of 0.3 and 0.4 give a distance of 0.5 to the square, from which
                // the ring's radius is taken.
                const float dx = std::max(std::abs(ring.x - b.x) - kHalf, 0.0f);
                const float dy = std::max(std::abs(ring.y - b.y) - kHalf, 0.0f);
                closestRing = std::min(closestRing, std::hypot(dx, dy) - kRing);
            }
        }
    }
    std::printf("closest gap between blocks %.3f, between a block and a ring %.3f\n", closestBlocks,
                closestRing);
    EXPECT_GE(closestBlocks, 0.1f - 1e-4f) << "two blocks of a stretch overlap or touch";
    EXPECT_GE(closestRing, 0.1f - 1e-4f) << "a block sits on a ring";
}

TEST_F(MakeBlockTest, BlocksComeOnBothSidesOfTheWay) {
    int left = 0, right = 0;
    for (int i = 0; i < 20; ++i) {
        // The way runs straight up x = 0, so the sign of x tells the side. Twenty stretches of ten
        // give 200 blocks, and each side must get more than a fifth of them.
        for (const Vec3& b : Stretch({0, 0, 0}, {0, 6.0f, 0}, 10)) (b.x < 0 ? left : right)++;
    }
    EXPECT_GT(left, 40);
    EXPECT_GT(right, 40);
}

TEST_F(MakeBlockTest, ARentedBlockComesFromThePoolWithoutNewOnesOnceItHoldsEnough) {
    Stretch({0, 0, 0}, {0, 6.0f, 0}, 10);
    trace.Clear();
    // Asks for ten blocks again, exactly as many as the first stretch gave back.
    Stretch({0, 6.0f, 0}, {1.0f, 12.0f, 0}, 10);
    int spawned = 0;
    for (const auto& e : trace.Events("spawn")) spawned += e["what"] == "Block";
    EXPECT_EQ(spawned, 0) << "ten blocks given back are reused";
}

// Finishing at all is part of this check, since a search that kept trying until a block fitted
// would hang here.
TEST_F(MakeBlockTest, AStretchWithNoRoomEndsInsteadOfSpinning) {
    // Next point on top of the current one: every candidate is 0 degrees off a way of length 0.
    const auto placed = Stretch({2.0f, 3.0f, 0}, {2.0f, 3.0f, 0}, 5);
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(doc.StageCount.Value(), 6) << "the stage still counts";
}

}  // namespace
