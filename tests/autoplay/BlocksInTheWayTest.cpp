// The blocks still matter at stage 10 and beyond, though the ball now grows gently: over the
// built-in player's stretches, the best fling for the ring alone (planned as if there were no
// blocks) runs into a block in a good share of them, so a player has to aim around them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ChildRun.hpp"
#include "autoplay/FlingPlanner.hpp"
#include "autoplay/HeadlessGame.hpp"
#include "autoplay/StageTuning.hpp"
#include "core/GameDocument.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/StageEyes.hpp"

namespace {

constexpr long long kFromStage = 10;
constexpr int kLookAfter = 30;  // frames after a catch, once the swing has eased a little

struct Tally {
    int stretches = 0;
    int blocked = 0;  // the block-blind fling bursts a block before the ring
};

// Looks once at each stretch from stage 10 on.
class BlindAim : public engine::System {
public:
    BlindAim() : planner_(Tarvel::Autoplay::StageFlingTuning()) {}
    void LateUpdate() override {
        const long long stage = Tarvel::GameDocument::Instance().StageCount.Value();
        if (stage != stage_) {
            stage_ = stage;
            frames_ = 0;
        }
        if (stage < kFromStage || ++frames_ != kLookAfter) return;
        const engine::SceneObject* ball = engine::Runtime::Current().FindWithTag("Player");
        const auto* move = ball ? ball->GetComponent<Tarvel::PlayerMove>() : nullptr;
        if (!move || !move->IsConnected()) return;
        Tarvel::PlayView view;
        if (!Tarvel::LookAtStage(*ball, view) || view.blocks.empty()) return;
        Tarvel::PlayView blind = view;
        blind.blocks.clear();
        const Tarvel::Autoplay::FlingPlan plan = planner_.Plan(blind);
        if (!plan.catches) return;
        ++tally.stretches;
        const auto seen = planner_.Predict(view, plan.release);
        if (seen.outcome == Tarvel::Autoplay::FlingPrediction::Outcome::Burst) ++tally.blocked;
    }
    Tally tally;

private:
    Tarvel::Autoplay::FlingPlanner planner_;
    long long stage_ = -1;
    int frames_ = 0;
};

Tally Watch(int seed) {
    char dir[] = "/tmp/upswing-blind-XXXXXX";
    if (!mkdtemp(dir)) return {};
    BlindAim aim;
    {
        Tarvel::Autoplay::HeadlessGameOptions options;
        options.seed = static_cast<std::uint64_t>(seed);
        options.dataDir = dir;
        options.driver = &aim;
        Tarvel::Autoplay::HeadlessGame game(options);
        if (!game.Ok()) return {};
        for (int f = 0; f < 60 * 150; ++f) game.RunFrame();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return aim.tally;
}

TEST(BlocksInTheWay, FromStageTenAFlingThatIgnoresTheBlocksOftenHitsOne) {
    Tally all;
    for (int seed = 1; seed <= 4; seed += 2) {
        auto a = autoplaytest::StartChild<Tally>([seed] { return Watch(seed); });
        auto b = autoplaytest::StartChild<Tally>([seed] { return Watch(seed + 1); });
        for (auto* c : {&a, &b}) {
            Tally t;
            ASSERT_TRUE(autoplaytest::FinishChild(*c, &t));
            all.stretches += t.stretches;
            all.blocked += t.blocked;
        }
    }
    std::printf("stage %lld+: the block-blind fling hits a block in %d of %d stretches\n", kFromStage,
                all.blocked, all.stretches);
    ASSERT_GE(all.stretches, 40) << "too few stretches to judge";
    EXPECT_GE(all.blocked * 5, all.stretches)
        << "blocks should stand in the way of at least one fling in five";
}

}  // namespace
