#include "scenes/SceneStage.hpp"

#include <algorithm>

#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "core/ScoreRecord.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/Runs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/TouchGestures.hpp"
#include "engine/physics/SpringJoint2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/VirtualCamera.hpp"
#include "engine/ui/UIManager.hpp"
#include "gameplay/BlockLayout.hpp"
#include "gameplay/BlockPool.hpp"
#include "gameplay/ObjectPoolManager.hpp"
#include "gameplay/PlayerPicking.hpp"
#include "gameplay/PointController.hpp"
#include "gameplay/PointPool.hpp"
#include "gameplay/Spawn.hpp"
#include "services/RewardAds.hpp"

namespace Tarvel {

namespace {
constexpr const char* kCategory = names::scene::kStage;
constexpr int kPreloadCount = 5;
constexpr int kPreloadPerFrame = 1;
constexpr int kInterstitialPeriod = 3;
constexpr float kOpeningHeight = 4.0f;
constexpr int kOpeningFactor = 7;  // with a camera half-height of 7, 7 * W / H is its half-width
// World units either side of the first point. The longest fling reaches about 18 to the side at
// that height, with a perfect aim; at 9 about half as many release points catch as at 3 (the
// default window's widest), so a wide window does not make the first catch a lottery.
constexpr float kOpeningReach = 9.0f;

void Play(const char* sound) {
    if (engine::AudioManager* audio = engine::AudioManager::Instance()) audio->Play(sound, 1.0f);
}

// Hangs `player` from `point` with its spring, and points the camera at it.
engine::SpringJoint2D* Hang(engine::SceneObject& player, PointController& point, engine::VirtualCamera* cam) {
    if (cam) cam->SetFollow(&player.GetTransform());
    auto* joint = player.GetComponent<engine::SpringJoint2D>();
    if (!joint) return nullptr;
    joint->SetConnectedBody(point.Body());
    player.GetTransform().SetPosition(point.GetTransform().Position());
    joint->SetEnabled(true);
    return joint;
}
}  // namespace

void SceneStage::Start() {
    SceneBase::Start();
    // The run's seed first: everything the stage draws at random comes after it.
    engine::Runs::Begin();
    rewardAds = RewardAds::Find();

    GameDocument& doc = GameDocument::Instance();
    doc.ResetRun();
    ScoreRecord::RunStarted();

    // A recipe without the parents still gets a working stage: the pools hang under this object.
    if (!PointTr || !BlockTr)
        engine::Log::Warn("SceneStage: no PointTr/BlockTr, pooling under the controller");
    ObjectPoolManager& pools = ObjectPoolManager::Instance();
    pools._pointPool = std::make_shared<PointPool>(PointTr ? *PointTr : GetTransform(), Point);
    pools._blockPool = std::make_shared<BlockPool>(BlockTr ? *BlockTr : GetTransform(), Block);

    Keep(pools._pointPool->PreloadAsync(kPreloadCount, kPreloadPerFrame, [this] { SetStage(); }));
    Keep(doc.IsGameOver.SubscribeChanges([this](bool v) { OnGameOver(v); }));
    Keep(doc.IsRevive.SubscribeChanges([this](bool v) { OnRevive(v); }));
    if (rewardAds) Keep(rewardAds->RewardHandler.Subscribe([this](bool v) { OnReward(v); }));

    engine::TouchGestures::Get().SetPicker(PickPlayerFirst);
    Play(names::sound::kBackground);
}

void SceneStage::OnDestroy() {
    engine::TouchGestures::Get().SetPicker(nullptr);
}

// Back key, window close or a signal, in the middle of a run or on the revive offer: the run is
// still the player's, so it is recorded before the process goes.
void SceneStage::OnApplicationQuit() {
    // Only a run that ended is a finished run to play again; one cut off still keeps its stages.
    if (ScoreRecord::EndedUnrecorded()) engine::Runs::End(GameDocument::Instance().StageCount.Value());
    ScoreRecord::RecordIfOwed();
}

// The page may be closed or dropped while it is hidden, with no quit to hear of.
void SceneStage::OnApplicationPause(bool paused) {
    if (paused) ScoreRecord::KeepReached();
}

void SceneStage::SetStage() {
    GameDocument& doc = GameDocument::Instance();
    ObjectPoolManager& pools = ObjectPoolManager::Instance();
    // Whether an ad covers the start depends on the ad network, outside the run: a replay is told.
    const bool interstitial = doc._gameCount % kInterstitialPeriod == 0 && rewardAds &&
                              rewardAds->interstitialAd && rewardAds->interstitialAd->IsLoaded();
    if (engine::Runs::Decide("interstitial", interstitial) && rewardAds) rewardAds->ShowInterstitialAds();

    PointController* current = pools._pointPool->Rent();
    if (!current) return;
    TracePooled("point", "placed", current->GetTransform().Position());
    _player = Spawn(_playerTemplate, {0, 0, 0});
    if (!_player) {
        engine::Log::Warn("SceneStage: no player template");
        return;
    }
    _rj2D = Hang(*_player, *current, virtualCamera.Get());

    PointController* next = pools._pointPool->Rent();
    if (!next) return;
    const engine::Camera* cam = engine::Camera::Main();
    const Range range = OpeningRange(engine::Screen::Width(), engine::Screen::Height(),
                                     cam ? cam->GetTransform().Position().x : 0.0f);
    const float x = engine::Random::Layout().Range(range.min, range.max);
    next->GetTransform().SetPosition({x, kOpeningHeight, 0});
    TracePooled("point", "placed", next->GetTransform().Position());

    doc._prePoint = current;
    doc._nxtPoint = next;
    const engine::Vec3 diffpoint = next->GetTransform().Position() - current->GetTransform().Position();

    // Outlives this component on purpose; the weak handles keep it from touching a dead stage.
    engine::Ref<PointController> from = current, to = next;
    pools._blockPool
        ->PreloadAsync(kPreloadCount, kPreloadPerFrame,
                       [diffpoint, from, to] {
                           if (!from || !to) return;
                           BlockLayout::MakeBlock(diffpoint, from->GetTransform(), to->GetTransform());
                       })
        .Release();
}

SceneStage::Range SceneStage::OpeningRange(int width, int height, float cx) {
    auto inReach = [](float x) { return std::clamp(x, -kOpeningReach, kOpeningReach); };
    if (height <= 0) return {inReach(cx), inReach(cx)};  // no screen yet: nothing to spread over
    const int qmin = (-kOpeningFactor * width) / height;
    const int qmax = (kOpeningFactor * width) / height;
    return {inReach(cx + static_cast<float>(qmin)), inReach(cx + static_cast<float>(qmax))};
}

// Where the ball was, moved in from the view's edge when it has left it: the end of the run is
// seen, at the side where the ball went out.
engine::Vec3 SceneStage::InView(engine::Vec3 at) {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) return at;
    constexpr float kInset = 0.8f;  // world units inside the edge
    const engine::Vec3 c = cam->GetTransform().Position();
    const float hx = std::max(0.0f, cam->HalfWidth() - kInset),
                hy = std::max(0.0f, cam->orthographicSize - kInset);
    return {std::clamp(at.x, c.x - hx, c.x + hx), std::clamp(at.y, c.y - hy, c.y + hy), at.z};
}

void SceneStage::OnGameOver(bool value) {
    if (!value) return;
    GameDocument& doc = GameDocument::Instance();
    ScoreRecord::RunEnded();
    Play(names::sound::kDeath);
    if (engine::SceneObject* player = _player.Get())
        Spawn(_deathParticle, InView(player->GetTransform().Position()));
    const bool videoReady = engine::Runs::Decide(
        "video", rewardAds && rewardAds->rewardBasedVideo && rewardAds->rewardBasedVideo->IsLoaded());
    if (videoReady && doc._isActiveAlive) {
        engine::UIManager::Show(names::panel::kReviveCircle, kCategory, false, false);
    } else {
        engine::UIManager::Show(names::panel::kResult, kCategory, false, false);
    }
    doc.IsGameOver = false;
}

void SceneStage::OnReward(bool value) {
    if (!value) return;
    engine::UIManager::Hide(names::panel::kReviveCircle, kCategory, false, false);
    engine::UIManager::Show(names::panel::kRevive, kCategory, false, false);
    if (rewardAds) rewardAds->RewardHandler = false;
}

void SceneStage::OnRevive(bool value) {
    if (!value) return;
    ScoreRecord::RunStarted();
    engine::TouchGestures::Get().SetEnabled(true);
    PointController* anchor = GameDocument::Instance()._prePoint.Get();
    if (!anchor) return;
    _player = Spawn(_playerTemplate, anchor->GetTransform().Position());
    if (_player) Hang(*_player, *anchor, virtualCamera.Get());
}

}  // namespace Tarvel
