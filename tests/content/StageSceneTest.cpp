// The play scene's recipe: what its templates carry and how its parts are wired together.
#include <gtest/gtest.h>

#include <string>

#include "../gameplay/StageFixture.hpp"
#include "content/Tuning.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/ParticleBurst.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "engine/ui/UIManager.hpp"

namespace {

namespace tuning = content::tuning;

// Adds nothing to the shared fixture; the type only gives these tests a suite name of their own.
// Each test calls LoadStage() first, because the ball, joint, points and blocks it reads belong to
// the loaded scene.
class StageScene : public stagetest::StageFixture {};

TEST_F(StageScene, TheSceneWiresCameraPoolsPanelsAndTheBall) {
    LoadStage();
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->Object().CompareTag("MainCamera"));
    EXPECT_EQ(cam->orthographicSize, 7.0f) << "the stage's x range assumes a half-height of 7";

    auto* follow = rt.Find("VirtualCamera")->GetComponent<engine::VirtualCamera>();
    ASSERT_NE(follow, nullptr);
    // Compares addresses, so the camera has to follow this very ball; another transform at the
    // same position would not pass.
    EXPECT_EQ(follow->Follow(), &Ball()->GetTransform());

    // Pooled objects live under their parents.
    for (auto* p : ActivePoints()) EXPECT_EQ(p->GetTransform().Parent(), &rt.Find("PointTr")->GetTransform());
    for (auto* b : ActiveBlocks()) EXPECT_EQ(b->GetTransform().Parent(), &rt.Find("BlockTr")->GetTransform());

    ASSERT_NE(rt.Find("MasterCanvas"), nullptr);
    // The scene-load hook has shown the tutorial; the rest wait for the end of a run.
    for (const char* panel : {"Tutorial", "ReviveCircle", "Revive", "Result"}) {
        EXPECT_EQ(engine::UIManager::GetPanels(panel, "SceneStage").size(), 1u) << panel;
        // The std::string is needed: comparing two const char* with == would compare addresses,
        // not letters. The expected value is true for "Tutorial" and false for the other three.
        EXPECT_EQ(engine::UIManager::IsVisible(panel, "SceneStage"), std::string(panel) == "Tutorial")
            << panel;
    }
}

TEST_F(StageScene, TheBallCarriesItsTuning) {
    LoadStage();
    engine::SceneObject* ball = Ball();
    ASSERT_NE(ball, nullptr);
    auto* body = ball->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->GetBodyType(), engine::BodyType::Dynamic);
    EXPECT_EQ(body->Mass(), tuning::kBallMass);
    EXPECT_EQ(body->GravityScale(), tuning::kBallGravityScale);
    EXPECT_EQ(body->LinearDrag(), tuning::kBallDrag);
    auto* circle = ball->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FALSE(circle->IsTrigger()) << "points and blocks are the triggers";
    // Compared with a few units of rounding allowed, unlike the exact checks above, because this
    // is the radius in world units and not a plain stored setting.
    EXPECT_FLOAT_EQ(circle->WorldRadius(), tuning::kBallRadius);
    EXPECT_EQ(ball->GetTransform().LocalScale().x, tuning::kBallTemplateScale);
    EXPECT_EQ(Joint()->Frequency(), tuning::kSpringFrequency);
    EXPECT_EQ(Joint()->DampingRatio(), tuning::kSpringDamping);
    EXPECT_EQ(Joint()->Distance(), tuning::kSpringDistance);
    EXPECT_NE(ball->GetComponent<engine::TrailRenderer>(), nullptr);
    // A quarter of the spring's period: the period is 1 / frequency, so a 2 Hz spring would give
    // 0.125 seconds. Changing the frequency therefore moves the release time too.
    EXPECT_FLOAT_EQ(Move()->ReleaseTime(), 1.0f / (4.0f * tuning::kSpringFrequency));
    EXPECT_EQ(Move()->MaxDistance(), 5.0f);
    EXPECT_EQ(Move()->DeathTime(), 3.5f);

    auto* ring = doc._prePoint->Object().GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsTrigger());
    EXPECT_EQ(doc._prePoint->Body()->GetBodyType(), engine::BodyType::Static);
    // front() needs at least one active block, so LoadStage() must leave the scene with blocks
    // already placed.
    auto* box = ActiveBlocks().front()->Object().GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger());
}

TEST_F(StageScene, BurstEffectsRemoveThemselves) {
    LoadStage();
    for (const engine::Template& tpl :
         {content::templates::DeathParticle(), content::templates::BrokenBlockParticle()}) {
        engine::SceneObject* effect = rt.Instantiate(tpl, {1.0f, 2.0f, 0});
        // The handle turns false once the object is destroyed, whereas the raw pointer would
        // dangle. After RunFor only the handle may be used.
        engine::Ref<engine::SceneObject> handle = effect;
        ASSERT_NE(effect->GetComponent<engine::ParticleBurst>(), nullptr) << tpl.name;
        Frames();
        // Proves the burst really emitted; without this, an effect that never started could pass
        // the removal check below.
        EXPECT_GT(effect->GetComponent<engine::ParticleBurst>()->AliveCount(), 0) << tpl.name;
        // Three seconds is the upper limit for both effects: one that lives longer fails here.
        RunFor(3.0);
        EXPECT_FALSE(handle) << tpl.name << " is still in the scene";
    }
}

}  // namespace
