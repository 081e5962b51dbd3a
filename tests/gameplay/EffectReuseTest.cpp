// Burst effects on the real play scene: a finished one of the same template fires again where it
// is asked for; one still playing, or another template's, is left alone.
#include <gtest/gtest.h>

#include <vector>

#include "StageFixture.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/render/ParticleBurst.hpp"
#include "gameplay/Spawn.hpp"

namespace {

using engine::Vec3;

class EffectReuse : public stagetest::StageFixture {};

engine::ParticleBurst* Burst(engine::SceneObject* o) {
    return o ? o->GetComponent<engine::ParticleBurst>() : nullptr;
}

TEST_F(EffectReuse, AFinishedBurstFiresAgainWhereAskedAndABusyOneIsLeftAlone) {
    LoadStage();
    const engine::Template blockBurst = content::templates::BrokenBlockParticle();
    engine::SceneObject* first = Tarvel::SpawnEffect(blockBurst, {1, 2, 0});
    // Asked again before the first has even started: a second object.
    engine::SceneObject* second = Tarvel::SpawnEffect(blockBurst, {-1, 3, 0});
    ASSERT_NE(Burst(first), nullptr);
    ASSERT_NE(Burst(second), nullptr);
    EXPECT_NE(first, second);
    Frames(2);
    EXPECT_GT(Burst(first)->AliveCount(), 0);
    EXPECT_GT(Burst(second)->AliveCount(), 0);

    // Played out: both stay, idle, and the next bursts reuse them at their new places.
    engine::Ref<engine::SceneObject> firstHandle = first, secondHandle = second;
    RunFor(2.0);
    ASSERT_TRUE(firstHandle);
    ASSERT_TRUE(secondHandle);
    EXPECT_EQ(Burst(first)->AliveCount(), 0);
    engine::SceneObject* third = Tarvel::SpawnEffect(blockBurst, {4, 5, 0});
    engine::SceneObject* fourth = Tarvel::SpawnEffect(blockBurst, {-4, 6, 0});
    EXPECT_TRUE((third == first && fourth == second) || (third == second && fourth == first));
    EXPECT_EQ(third->GetTransform().Position(), Vec3(4, 5, 0));
    EXPECT_EQ(fourth->GetTransform().Position(), Vec3(-4, 6, 0));
    EXPECT_GT(Burst(third)->AliveCount(), 0) << "fired at once";
    EXPECT_GT(Burst(fourth)->AliveCount(), 0);

    // Another template never takes a block's burst.
    engine::SceneObject* death = Tarvel::SpawnEffect(content::templates::DeathParticle(), {0, 0, 0});
    EXPECT_NE(death, first);
    EXPECT_NE(death, second);

    // Every burst is traced where it fired, reused or not.
    const auto spawns = Where("spawn", "BrokenBlockParticle");
    ASSERT_EQ(spawns.size(), 4u);
    EXPECT_EQ(spawns[2]["x"].get<float>(), 4.0f);
    EXPECT_EQ(spawns[3]["y"].get<float>(), 6.0f);
}

// The stage makes its block bursts when it is set up: the first bursts of a run make no object.
TEST_F(EffectReuse, TheFirstBurstsOfAStageMakeNoObject) {
    LoadStage();
    const int objects = rt.ObjectCount();
    const engine::Template blockBurst = content::templates::BrokenBlockParticle();
    std::vector<engine::SceneObject*> fired;
    for (int i = 0; i < 3; ++i) fired.push_back(Tarvel::SpawnEffect(blockBurst, {float(i), 2, 0}));
    EXPECT_EQ(rt.ObjectCount(), objects);
    for (engine::SceneObject* o : fired) {
        ASSERT_NE(Burst(o), nullptr);
        EXPECT_GT(Burst(o)->AliveCount(), 0) << "fired at once";
    }
    EXPECT_EQ(Where("spawn", "BrokenBlockParticle").size(), 3u) << "traced as any burst, the kept ones never";
}

}  // namespace
