// The opening stretch of a play scene and the block generation of every stretch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "StageFixture.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Screen.hpp"

namespace {

using engine::Vec3;
using stagetest::StageFixture;

TEST(OpeningRange, FollowsTheScreenWithIntegerQuotientsAndTheCameraWithinReach) {
    struct Row {
        int w, h;
        float cx, min, max;
    };
    // Each row expects cx minus and plus the whole part of 7 * w / h, with both ends then held
    // within -9 to 9. The last row fixes that order: 7 * 5120 / 1440 gives 24, so -21 to 27 around
    // cx 3 is cut to -9 to 9, whereas cutting 24 to 9 before the shift would start the range at
    // -6.
    const Row rows[] = {
        {1080, 1920, 0.0f, -3.0f, 3.0f},  // 7 * 1080 / 1920 = 3.9375, rounded toward zero
        {1536, 2048, 0.0f, -5.0f, 5.0f},  // 5.25
        {1080, 1920, 1.0f, -2.0f, 4.0f},  // the camera moves the range with it
        {1080, 1920, -1.0f, -4.0f, 2.0f}, {540, 960, 0.0f, -3.0f, 3.0f},  // the default window
        {2048, 1536, 0.0f, -9.0f, 9.0f},                                  // landscape: 9.33
        {1920, 1080, 0.0f, -9.0f, 9.0f},  // 12.4: beyond a comfortable fling, held at 9
        {5120, 1440, 0.0f, -9.0f, 9.0f},  // 32:9, 24.9
        {5120, 1440, 3.0f, -9.0f, 9.0f},
    };
    for (const Row& r : rows) {
        const auto range = Tarvel::SceneStage::OpeningRange(r.w, r.h, r.cx);
        EXPECT_EQ(range.min, r.min) << r.w << "x" << r.h << " cx " << r.cx;
        EXPECT_EQ(range.max, r.max) << r.w << "x" << r.h << " cx " << r.cx;
    }
}

class StageOpening : public StageFixture {};

TEST_F(StageOpening, OneBlockStageOneAndTheTwoPointsAtTheOriginAndAtHeightFour) {
    LoadStage();
    EXPECT_EQ(doc.StageCount.Value(), 1);
    EXPECT_EQ(ActiveBlocks().size(), 1u);
    ASSERT_TRUE(doc._prePoint);
    ASSERT_TRUE(doc._nxtPoint);
    EXPECT_EQ(PrePos(), Vec3(0, 0, 0));
    EXPECT_EQ(NextPos().y, 4.0f);
    EXPECT_EQ(NextPos().z, 0.0f);
    // The 1080x1920 screen gives a half width of 3; x is drawn at random, so only its bound can be
    // checked.
    EXPECT_LE(std::abs(NextPos().x), 3.0f);
    EXPECT_EQ(ActivePoints().size(), 2u);

    // The ball hangs from the first point and the camera follows it.
    ASSERT_NE(Ball(), nullptr);
    EXPECT_EQ(Joint()->ConnectedBody(), doc._prePoint->Body());
    EXPECT_TRUE(Joint()->Enabled());
    EXPECT_TRUE(Move()->IsConnected());
    EXPECT_TRUE(doc._prePoint->IsJoint());
    EXPECT_FALSE(doc._nxtPoint->IsJoint());
    EXPECT_EQ(stage->Player(), Ball());
    EXPECT_EQ(Where("spawn", "Player").size(), 1u);
    EXPECT_EQ(SoundCount("Background"), 1);
}

TEST_F(StageOpening, PoolsPreloadFivePointsThenFiveBlocksOnePerFrameBeforeTheFirstBlock) {
    LoadStage();
    std::vector<long long> pointFrames, blockFrames;
    for (const auto& e : trace.Events("spawn")) {
        if (e["what"] == "Point") pointFrames.push_back(e["frame"].get<long long>());
        if (e["what"] == "Block") blockFrames.push_back(e["frame"].get<long long>());
    }
    // These have to be ASSERTs: the loop below indexes up to 4, and front() and back() need a
    // non-empty vector.
    ASSERT_EQ(pointFrames.size(), 5u);
    ASSERT_EQ(blockFrames.size(), 5u);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(pointFrames[i], pointFrames[i - 1] + 1);
        EXPECT_EQ(blockFrames[i], blockFrames[i - 1] + 1);
    }
    const auto placed = Where("block", "placed");
    ASSERT_EQ(placed.size(), 1u);
    // The first placement may share a frame with the last preloaded block, hence GE, while the
    // first block has to come in a later frame than the last point, hence GT.
    EXPECT_GE(placed[0]["frame"].get<long long>(), blockFrames.back()) << "blocks come after the preload";
    EXPECT_GT(blockFrames.front(), pointFrames.back()) << "the stage is set up after the points exist";
}

TEST_F(StageOpening, RestartMakesNewPoolsAndHangsANewBall) {
    LoadStage();
    // Holding shared pointers keeps the first pools alive, so the new ones cannot be given the
    // same addresses and the inequality checks below really tell old from new.
    const std::shared_ptr<Tarvel::PointPool> firstPoints = Tarvel::ObjectPoolManager::Instance()._pointPool;
    const std::shared_ptr<Tarvel::BlockPool> firstBlocks = Tarvel::ObjectPoolManager::Instance()._blockPool;
    // Without this the spawns of the first load would still be counted, and the Point check below
    // would see ten instead of five.
    trace.Clear();
    rt.Scenes().LoadScene("SceneStage");
    // The condition below reads the stage member, which points at the first load's component until
    // it is looked up again.
    stage = rt.Find("SceneStage")->GetComponent<Tarvel::SceneStage>();
    ASSERT_TRUE(RunUntil([&] { return stage->Player() && doc.StageCount.Value() == 1; }, 2.0));
    EXPECT_NE(Tarvel::ObjectPoolManager::Instance()._pointPool, firstPoints);
    EXPECT_NE(Tarvel::ObjectPoolManager::Instance()._blockPool, firstBlocks);
    EXPECT_EQ(Where("spawn", "Point").size(), 5u);
    EXPECT_EQ(ActiveBlocks().size(), 1u);
    EXPECT_EQ(ActivePoints().size(), 2u);
    EXPECT_EQ(rt.FindAllWithTag("Player").size(), 1u);
}

TEST_F(StageOpening, AWiderScreenSpreadsTheSecondPointWider) {
    // The size has to be set before LoadStage, since the set-up works out the point's range from
    // the screen: 7 * 1536 / 2048 is 5.25, so 5 to each side.
    engine::Screen::SetSize(1536, 2048);
    float widest = 0.0f;
    for (int run = 0; run < 12; ++run) {
        LoadStage();
        const Vec3 next = NextPos();
        EXPECT_LE(std::abs(next.x), 5.0f);
        EXPECT_EQ(next.y, 4.0f);
        widest = std::max(widest, std::abs(next.x));
    }
    // Twelve draws all within 3 of the middle would mean the 1080-wide range was used.
    EXPECT_GT(widest, 3.0f);
}

TEST_F(StageOpening, InterstitialAtEveryThirdRunCount) {
    struct Row {
        int gameCount;
        bool shows;
    };
    // No ad at 4 and one at 6 tell every third count apart from the count 3 alone and from all
    // counts of 3 or more.
    const Row rows[] = {{1, false}, {2, false}, {3, true}, {4, false}, {6, true}};
    for (const Row& r : rows) {
        // A fresh ads controller with its interstitial already loaded when the stage is set up.
        if (Tarvel::RewardAds* old = Tarvel::RewardAds::Find()) rt.Destroy(&old->Object());
        Frames();
        engine::AdNetwork::Reset();
        engine::MobileAds::Reset();
        engine::AdNetwork::SetFill(true);
        // LoadStage is not used here: by default it turns the fill off, and it goes on to the play
        // scene without waiting for an ad to load.
        rt.Scenes().LoadScene("Boot");
        Tarvel::RewardAds::CreateObject();
        RunFor(engine::AdNetwork::kFillSeconds + 0.1);
        doc._gameCount = r.gameCount;
        // Shows traced for earlier rows are dropped, so each row counts its own.
        trace.Clear();
        rt.Scenes().LoadScene("SceneStage");
        stage = rt.Find("SceneStage")->GetComponent<Tarvel::SceneStage>();
        ASSERT_TRUE(RunUntil([&] { return stage->Player() && doc.StageCount.Value() == 1; }, 2.0));
        int shows = 0;
        for (const auto& e : trace.Events("ad")) shows += e["kind"] == "interstitial" && e["what"] == "show";
        EXPECT_EQ(shows, r.shows ? 1 : 0) << "_gameCount " << r.gameCount;
    }
}

}  // namespace
