#include "replay/ReplayGame.hpp"

#include "content/GameScenes.hpp"
#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "engine/EngineSystems.hpp"
#include "engine/ads/AdNetwork.hpp"
#include "engine/ads/MobileAds.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/BuildIdentity.hpp"
#include "engine/automation/ReplayPlayer.hpp"
#include "engine/automation/Trace.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "engine/ui/Fonts.hpp"
#include "engine/ui/UIManager.hpp"
#include "scenes/CoreSCR.hpp"
#include "services/RewardAds.hpp"
#include "ui/SceneLoadedHandler.hpp"

namespace Tarvel::Replays {

namespace {
constexpr const char* kBootScene = "ReplayBoot";
// A session's ads are loaded long before its runs; the stand-in fills a request in one second.
constexpr int kMaxReadyFrames = 600;

// What the start scene keeps for a whole session: the ads controller and the back key's handler.
void BuildBootScene(engine::Scene& scene) {
    SceneLoadedHandler::Instance().HookSceneLoads();
    RewardAds::CreateObject(&scene);
    engine::Runtime::Current().CreateObject("CoreSCR", &scene)->AddComponent<CoreSCR>();
}

bool AdsReady() {
    const RewardAds* ads = RewardAds::Find();
    return ads && ads->rewardBasedVideo && ads->rewardBasedVideo->IsLoaded() && ads->interstitialAd &&
           ads->interstitialAd->IsLoaded();
}
}  // namespace

bool CheckReplay(const engine::Replay& replay, const ReplayLimits& limits, std::string* error) {
    if (replay.build != engine::BuildIdentity()) {
        if (error) {
            *error = "replay: recorded by build " + replay.build + " (game " + replay.game +
                     "); this is build " + engine::BuildIdentity() + " (game " + engine::GameVersion() +
                     "), which may play it differently";
        }
        return false;
    }
    if (replay.Frames() > limits.maxFrames) {
        if (error) {
            *error = "replay: " + std::to_string(replay.Frames()) + " frames, more than the limit of " +
                     std::to_string(limits.maxFrames);
        }
        return false;
    }
    return true;
}

ReplayGame::ReplayGame(const engine::Replay& replay, ReplayGameOptions options) : _replay(replay) {
    // The game's state (its document, the player data, the pools, the owed record) is the new
    // runtime's, as the engine's services are: nothing of an earlier replay reaches this one.
    _runtime = std::make_unique<engine::Runtime>();
    engine::Runtime& rt = *_runtime;
    // Where a script would run: before input reads the frame's events.
    _player = &rt.Adopt(std::make_unique<engine::ReplayPlayer>(replay));
    engine::EngineSystemsOptions so;
    so.renderer.headless = !options.window;
    so.renderer.width = replay.width;
    so.renderer.height = replay.height;
    so.renderer.drawEveryFrame = options.window;
    // A window still hears its own events (closing it ends the replay), never the mouse.
    so.pollSdl = options.window;
    so.drawing = options.window;
    const engine::EngineSystems systems = engine::MakeEngineSystems(rt, so);
    systems.input.SetSdlPointer(false);
    engine::Renderer& renderer = systems.renderer;
    if (!renderer.Ok()) {
        _error = renderer.Problem();
        return;
    }
    engine::Fonts::SetOverride(options.fontPath);
    if (!engine::Fonts::Init(&_error)) return;
    // Heard only when watched.
    engine::AudioManager::Create(options.window);

    content::RegisterScenes(rt.Scenes());
    rt.Scenes().Register(kBootScene, BuildBootScene);
    rt.Scenes().LoadScene(kBootScene);
    for (int i = 0; i < kMaxReadyFrames && !AdsReady(); ++i) rt.RunFrame(engine::Runtime::kFixedDelta);

    // The run's first frame activates the play scene, as the loading scene's held load did.
    _player->Restore();
    rt.Scenes().LoadSceneNextFrame(names::scene::kStage);
    _ok = true;
}

ReplayGame::~ReplayGame() {
    if (!_runtime) return;
    _runtime->Scenes().UnloadAll();
    if (_ok) engine::AudioManager::Destroy();
    engine::Fonts::Shutdown();
    _runtime.reset();
}

bool ReplayGame::Done() const {
    return !_ok || _player->Ended() || !_player->NextDelta() || _runtime->HasQuit();
}

bool ReplayGame::Frame() {
    if (Done()) return false;
    _runtime->RunFrame(*_player->NextDelta());
    return !Done();
}

ReplayResult ReplayGame::Result() const {
    ReplayResult r;
    if (!_ok) {
        r.error = _error;
        return r;
    }
    r.status = ReplayResult::Status::Played;
    r.frames = _player->FramesPlayed();
    r.ended = _player->Ended();
    r.stages = r.ended ? _player->Stages() : GameDocument::Instance().StageCount.Value();
    r.matches = r.ended && !_player->Diverged() && r.frames == _replay.Frames() && r.stages == _replay.stages;
    r.stopped = !r.ended && _runtime->HasQuit() && r.frames < _replay.Frames();
    if (r.stopped) {
        r.error = "replay: stopped after " + std::to_string(r.frames) + " of its " +
                  std::to_string(_replay.Frames()) + " frames";
    } else if (_player->Diverged()) {
        r.error = "replay: the run went another way: " + _player->Divergence();
    } else if (!r.ended) {
        r.error = "replay: the run had not ended after its " + std::to_string(r.frames) + " frames";
    } else if (r.frames != _replay.Frames()) {
        r.error = "replay: the run ended after " + std::to_string(r.frames) + " of its " +
                  std::to_string(_replay.Frames()) + " frames";
    } else if (r.stages != _replay.stages) {
        r.error = "replay: the run reached stage " + std::to_string(r.stages) + ", recorded as " +
                  std::to_string(_replay.stages);
    }
    return r;
}

void EmitReplayTrace(const ReplayResult& r, const engine::Replay& replay) {
    if (!engine::Trace::Active()) return;
    engine::Trace::Emit("replay", {{"stages", r.stages},
                                   {"recorded", replay.stages},
                                   {"frames", r.frames},
                                   {"ended", r.ended},
                                   {"matches", r.matches}});
}

ReplayResult PlayReplay(const engine::Replay& replay, const ReplayLimits& limits) {
    ReplayResult refused;
    if (!CheckReplay(replay, limits, &refused.error)) {
        refused.status = ReplayResult::Status::Refused;
        return refused;
    }
    ReplayResult result;
    {
        ReplayGame game(replay);
        while (game.Frame()) {
        }
        result = game.Result();
    }
    // The last line, after the game's own, stamped with its last frame.
    EmitReplayTrace(result, replay);
    return result;
}

}  // namespace Tarvel::Replays
