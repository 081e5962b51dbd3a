#pragma once
// The play scene as a player meets it: a runtime with input, the UI system, touch gestures and
// physics on a 1080x1920 screen, a silent audio manager, and the game's document, settings and
// stand-in ad network of that runtime, at their start values. The scene is the game's own recipe;
// the game's scene-load handler initialises its panels, as in the game, and fingers go through input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/ui/UiFixture.hpp"
#include "content/GameScenes.hpp"
#include "core/GameDocument.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/settings/Settings.hpp"
#include "gameplay/BlockController.hpp"
#include "gameplay/BlockPool.hpp"
#include "gameplay/ObjectPoolManager.hpp"
#include "gameplay/PlayerMove.hpp"
#include "gameplay/PointController.hpp"
#include "gameplay/PointPool.hpp"
#include "scenes/SceneStage.hpp"
#include "services/RewardAds.hpp"
#include "ui/SceneLoadedHandler.hpp"
#include "ui/UIBase.hpp"

namespace stagetest {

constexpr double kFrame = engine::Runtime::kFixedDelta;

class StageFixture : public uitest::UiFixture {
protected:
    StageFixture() {
        Tarvel::SceneLoadedHandler::Instance().HookSceneLoads();
        engine::AudioManager::Create(false);
        engine::Random::Seed(20261222);
        rt.AddSystem(&touch);
        rt.AddSystem(&physics);
        rt.Scenes().Register("Boot", [](engine::Scene&) {});
        rt.Scenes().Register("SceneStage", content::BuildStageScene);
    }
    ~StageFixture() override { rt.Scenes().UnloadAll(); }

    // Loads the play scene (after a boot scene holding the ads controller, when `ads`) and runs
    // until the opening stretch has its block, so StageCount reads 1.
    void LoadStage(bool ads = true, bool fill = false) {
        engine::AdNetwork::SetFill(fill);
        if (ads) {
            rt.Scenes().LoadScene("Boot");
            Tarvel::RewardAds::CreateObject();
            Frames();
        }
        rt.Scenes().LoadScene("SceneStage");
        stage = rt.Find("SceneStage")->GetComponent<Tarvel::SceneStage>();
        // The player appears at the set-up, after the start-up has put the count back to 0.
        ASSERT_TRUE(RunUntil([&] { return stage->Player() && doc.StageCount.Value() == 1; }, 2.0))
            << "the opening stretch never came";
    }

    template <class Pred>
    bool RunUntil(Pred done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) + 1; ++i) {
            if (done()) return true;
            Frames();
        }
        return done();
    }
    void RunFor(double seconds) {
        const double end = rt.Time() + seconds;
        while (rt.Time() + 1e-9 < end) Frames();
    }

    engine::SceneObject* Ball() const { return rt.FindWithTag("Player"); }
    Tarvel::PlayerMove* Move() const { return Ball() ? Ball()->GetComponent<Tarvel::PlayerMove>() : nullptr; }
    engine::SpringJoint2D* Joint() const {
        return Ball() ? Ball()->GetComponent<engine::SpringJoint2D>() : nullptr;
    }
    engine::Vec3 BallPos() const { return Ball()->GetTransform().Position(); }
    engine::Vec3 PrePos() const { return doc._prePoint->GetTransform().Position(); }
    engine::Vec3 NextPos() const { return doc._nxtPoint->GetTransform().Position(); }

    // World point to the top-left pixels that input takes.
    static engine::Vec2 ToScreen(engine::Vec3 world) {
        const engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return engine::Screen::FlipY(s.XY());
    }
    // A finger down on the ball, moved by `offset` world units (relative to the anchor when
    // `fromAnchor`) over `frames` frames; the finger stays down.
    void Grab() {
        finger_ = ToScreen(BallPos());
        input.InjectDown(0, finger_);
        Frames();
    }
    void MoveFingerTo(engine::Vec3 world, int frames = 10) {
        const engine::Vec2 to = ToScreen(world);
        const engine::Vec2 from = finger_;
        for (int i = 1; i <= frames; ++i) {
            input.InjectMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Frames();
        }
        finger_ = to;
    }
    // Lifts the finger; returns the game time of the frame that handled it.
    double Release() {
        input.InjectUp(0, finger_);
        Frames();
        return rt.Time();
    }
    // Grab, drag to `offset` from the anchor, hold still a few frames, let go.
    double Fling(engine::Vec3 offset) {
        Grab();
        MoveFingerTo(PrePos() + offset);
        Frames(3);
        return Release();
    }

    // Runs until the spring has been cut after a release (the ball flies free).
    bool RunUntilCut() {
        return RunUntil([&] { return Joint() && !Joint()->Enabled(); }, 1.0);
    }
    // Puts the ball at `world` as if it had flown there; the physics picks it up at the next step.
    void PutBall(engine::Vec3 world) {
        Ball()->GetTransform().SetPosition(world);
        Ball()->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    }
    // A finger pressing and lifting on the centre of the UI object `name`; false when it is not shown.
    bool TapOn(const std::string& name) {
        engine::SceneObject* o = rt.Find(name);
        engine::Vec2 centre;
        if (!o || !engine::UISystem::ScreenCentreOf(*o, &centre)) return false;
        Tap(centre);
        return true;
    }

    // Active blocks placed by the pool, in the scene.
    std::vector<Tarvel::BlockController*> ActiveBlocks() const {
        return rt.FindObjectsOfType<Tarvel::BlockController>();
    }
    std::vector<Tarvel::PointController*> ActivePoints() const {
        return rt.FindObjectsOfType<Tarvel::PointController>();
    }

    int SoundCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : trace.Events("sound")) n += e["name"] == name ? 1 : 0;
        return n;
    }
    std::vector<nlohmann::json> Where(const std::string& event, const std::string& what) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : trace.Events(event)) {
            if (e.contains("what") && e["what"] == what) out.push_back(e);
        }
        return out;
    }
    double FirstValueTime(const std::string& name, bool value) const {
        for (const auto& e : trace.Events("value")) {
            if (e["name"] == name && e["value"] == value) return e["t"].get<double>();
        }
        return -1.0;
    }

    engine::TouchGestures touch;
    engine::PhysicsWorld physics;
    Tarvel::GameDocument& doc = Tarvel::GameDocument::Instance();
    Tarvel::SceneStage* stage = nullptr;

private:
    engine::Vec2 finger_{};
};

}  // namespace stagetest
