// Blocks on the real play scene: bursts only for a free-flying ball, recycling below the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "StageFixture.hpp"

namespace {

using engine::Vec3;

class Blocks : public stagetest::StageFixture {
protected:
    // A block out of the pool, placed at `where`.
    Tarvel::BlockController* PlaceBlock(Vec3 where) {
        Tarvel::BlockController* b = Tarvel::ObjectPoolManager::Instance()._blockPool->Rent();
        b->GetTransform().SetPosition(where);
        return b;
    }
    // The opening stretch's block out of the way, so only the test's own blocks are in play.
    void ClearBlocks() {
        for (auto* b : ActiveBlocks()) Tarvel::ObjectPoolManager::Instance()._blockPool->Return(b);
    }
    int Bursts() const { return static_cast<int>(Where("block", "burst").size()); }
};

TEST_F(Blocks, AHangingDraggedOrJustReleasedBallPassesThroughWithoutEffect) {
    LoadStage();
    ClearBlocks();
    Tarvel::BlockController* block = PlaceBlock(PrePos() + Vec3(2.5f, 0, 0));
    const Vec3 at = block->GetTransform().Position();

    // Hanging: put onto the block.
    PutBall(at);
    Frames(3);
    EXPECT_TRUE(block->Object().ActiveSelf());
    PutBall(PrePos());
    Frames(30);

    // Dragged across it.
    Grab();
    MoveFingerTo(at, 8);
    Frames(3);
    EXPECT_TRUE(Move()->IsMove);
    EXPECT_TRUE(block->Object().ActiveSelf());

    // Let go on top of it: within the release time the spring still holds.
    Release();
    EXPECT_TRUE(Move()->IsConnected());
    Frames(2);
    EXPECT_TRUE(block->Object().ActiveSelf());
    EXPECT_EQ(Bursts(), 0);
    EXPECT_EQ(SoundCount("Bomb"), 0);
}

TEST_F(Blocks, AFlyingBallBurstsEachBlockItTouchesOnce) {
    LoadStage();
    ClearBlocks();
    Tarvel::BlockController* first = PlaceBlock({-2.5f, 2.0f, 0});
    Tarvel::BlockController* second = PlaceBlock({2.5f, 2.0f, 0});
    Fling({0, -2.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    trace.Clear();

    // A little off the centre, so the blast has a direction.
    PutBall(first->GetTransform().Position() + Vec3(0.2f, 0.1f, 0));
    Frames(2);
    EXPECT_FALSE(first->Object().ActiveSelf());
    EXPECT_EQ(Bursts(), 1);
    EXPECT_EQ(SoundCount("Bomb"), 1);
    const auto effect = Where("spawn", "BrokenBlockParticle");
    ASSERT_EQ(effect.size(), 1u);
    EXPECT_EQ(effect[0]["x"].get<float>(), -2.5f);
    EXPECT_EQ(effect[0]["y"].get<float>(), 2.0f);
    // The push is real: the ball was at rest where it was put.
    EXPECT_GT(Ball()->GetComponent<engine::Rigidbody2D>()->Velocity().Length(), 2.0f);

    // The same spot again: the block is gone and cannot burst twice.
    PutBall({0, 2.0f, 0});
    Frames(2);
    PutBall({-2.5f, 2.0f, 0});
    Frames(2);
    EXPECT_EQ(Bursts(), 1);

    PutBall(second->GetTransform().Position());
    Frames(2);
    EXPECT_EQ(Bursts(), 2);
    EXPECT_EQ(SoundCount("Bomb"), 2);
    EXPECT_FALSE(second->Object().ActiveSelf());
}

TEST_F(Blocks, ABurstShakesTheCameraBriefly) {
    LoadStage();
    ClearBlocks();
    Tarvel::BlockController* block = PlaceBlock({-2.5f, 2.0f, 0});
    Fling({0, -2.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    const engine::Transform& cam = engine::Camera::Main()->GetTransform();
    EXPECT_EQ(cam.Rotation(), engine::Quat::Identity()) << "still before the burst";
    PutBall(block->GetTransform().Position());
    Frames(2);
    ASSERT_EQ(Bursts(), 1);
    EXPECT_NE(cam.Rotation(), engine::Quat::Identity()) << "the burst shakes the view";
    RunFor(0.6);
    EXPECT_EQ(cam.Rotation(), engine::Quat::Identity()) << "and the shake is over within about half a second";
}

TEST_F(Blocks, ABurstBlockGoesBackToThePoolForTheNextStretch) {
    LoadStage();
    ClearBlocks();
    Tarvel::BlockController* block = PlaceBlock({2.5f, 2.0f, 0});
    Fling({0, -2.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    PutBall(block->GetTransform().Position());
    Frames(2);
    ASSERT_FALSE(block->Object().ActiveSelf());
    // The pool hands the same block out again.
    Tarvel::BlockController* again = nullptr;
    std::vector<Tarvel::BlockController*> rented;
    for (int i = 0; i < 6 && again != block; ++i) {
        rented.push_back(Tarvel::ObjectPoolManager::Instance()._blockPool->Rent());
        if (rented.back() == block) again = block;
    }
    EXPECT_EQ(again, block);
}

TEST_F(Blocks, BlocksFarBelowTheCameraAreRecycled) {
    LoadStage();
    RunFor(3.0);  // the ball hangs still and the camera with it
    const float cy = engine::Camera::Main()->GetTransform().Position().y;
    struct Row {
        float below;
        bool stays;
    };
    const Row rows[] = {{9.99f, true}, {10.02f, false}, {25.0f, false}, {2.0f, true}};
    std::vector<std::pair<Tarvel::BlockController*, bool>> placed;
    for (const Row& r : rows) placed.push_back({PlaceBlock({4.0f, cy - r.below, 0}), r.stays});
    trace.Clear();
    Frames();
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].first->Object().ActiveSelf(), placed[i].second) << rows[i].below << " below";
    }
    EXPECT_EQ(Where("block", "recycled").size(), 2u);
}

// Blocks away from the line rest until the camera nears it; each must still go back on the very
// frame its own check would send it, wherever it lay when the camera began to rise.
TEST_F(Blocks, BlocksRecycleOnTheFrameTheRisingCameraLeavesThemBehind) {
    LoadStage();
    ClearBlocks();
    RunFor(3.0);
    auto cameraY = [] { return engine::Camera::Main()->GetTransform().Position().y; };
    const float cy = cameraY();
    std::vector<Tarvel::BlockController*> blocks;
    for (float below : {9.5f, 8.95f, 6.0f, 0.0f, -4.0f}) blocks.push_back(PlaceBlock({4.0f, cy - below, 0}));
    Frames(3);
    Fling({0, -2.0f, 0});
    ASSERT_TRUE(RunUntilCut());
    std::vector<bool> gone(blocks.size(), false);
    for (int f = 0; f < 600 && std::count(gone.begin(), gone.end(), false) > 0; ++f) {
        // Each block checks itself against where the camera stood after the frame before.
        const float before = cameraY();
        PutBall({0, before + 6.0f, 0});
        Frames(1);
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (gone[i]) continue;
            gone[i] = blocks[i]->GetTransform().Position().y < before - 10.0f;
            ASSERT_EQ(blocks[i]->Object().ActiveSelf(), !gone[i]) << "block " << i << " on frame " << f;
        }
    }
    EXPECT_EQ(std::count(gone.begin(), gone.end(), false), 0) << "the camera rose past every block";
}

}  // namespace
