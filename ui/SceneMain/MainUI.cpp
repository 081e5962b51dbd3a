#include "ui/SceneMain/MainUI.hpp"

#include "core/BallColours.hpp"
#include "core/DataManager.hpp"
#include "core/GameDocument.hpp"
#include "core/Names.hpp"
#include "core/VibrationChoice.hpp"
#include "engine/audio/AudioManager.hpp"
#include "engine/automation/Runs.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/settings/Settings.hpp"
#include "engine/social/GameServicesPlatform.hpp"
#include "engine/social/Social.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RichText.hpp"
#include "scenes/SceneController.hpp"
#include "services/RewardAds.hpp"

namespace Tarvel::UI::SceneMain {

namespace {

constexpr const char* kSoundPlayKey = "soundplay";

// Every scene start mutes for any stored value but 0, so the button reads it the same way.
bool SoundIsOff() {
    return engine::Settings::Current().GetInt(kSoundPlayKey, 0) != 0;
}

// Own object first, then active descendants.
engine::Text* FindLabel(engine::SceneObject& object) {
    if (auto* own = object.GetComponent<engine::Text>()) return own;
    return object.GetComponentInChildren<engine::Text>(false);
}

// Once PLAY has started the switch, the menu is on its way out: a tap in the frames before the
// loading screen covers it must not open anything over the next scene.
bool Leaving() {
    auto* loader = Util::SceneController::SceneController::Instatnce();
    return !loader || loader->SwitchUnderWay();
}

template <class Fn>
void OnClick(engine::Component& owner, const engine::Ref<engine::Button>& button, Fn fn) {
    if (engine::Button* b = button.Get())
        owner.Keep(b->OnClick().Subscribe([fn](const engine::Unit&) {
            if (!Leaving()) fn();
        }));
}

}  // namespace

std::string MainUI::BestScoreText(long long score) {
    if (score == 0) return kNoScoreCaption;
    return "Best score\n" + std::to_string(score);
}

std::string MainUI::BallNoteText(long long best) {
    const long long mark = BallColours::NextMark(best);
    return mark > 0 ? "next at " + std::to_string(mark) : "all yours";
}

void MainUI::Init() {
    UIBase::Init();

    _soundBtnText = _soundBtn ? FindLabel(_soundBtn->Object()) : nullptr;
    if (engine::Text* label = _soundBtnText.Get()) {
        label->SetText(SoundIsOff() ? kSoundOff : kSoundOn);
    }

    _vibrationBtnText = _vibrationBtn ? FindLabel(_vibrationBtn->Object()) : nullptr;
    if (engine::Text* label = _vibrationBtnText.Get()) {
        label->SetText(VibrationChoice::On() ? kVibrationOn : kVibrationOff);
    }

    engine::Ref<engine::RichText> bestScore = _bestScore;
    Keep(DataManager::Instance().USER->score.Subscribe([this, bestScore](const long long& score) {
        if (engine::RichText* label = bestScore.Get()) label->SetText(BestScoreText(score));
        ShowBall(BallColours::Chosen(score), score);
    }));

    OnClick(*this, _startBtn, [this] { OnStart(); });
    OnClick(*this, _dailyBtn, [this] { OnDaily(); });
    OnClick(*this, _leaderboardBtn, [this] { OnLeaderboard(); });
    OnClick(*this, _soundBtn, [this] { OnSound(); });
    OnClick(*this, _recommendBtn, [this] { OnRecommend(); });
    OnClick(*this, _vibrationBtn, [this] { OnVibration(); });
    OnClick(*this, _ballBtn, [this] { OnBall(); });
}

void MainUI::OnStart() {
    auto* loader = Util::SceneController::SceneController::Instatnce();
    if (!loader) return;
    loader->SceneLoad(engine::Scenes().ActiveSceneName(), names::scene::kStage);
}

// The day's seed comes from the server; without one (no server, off line) the button does nothing,
// as the other services fail quietly. The answer arrives frames later: nothing starts once the menu
// is gone.
void MainUI::OnDaily() {
    const engine::Ref<MainUI> self(this);
    engine::GameServicesPlatform::Instance().RequestDailySeed([self](std::uint64_t seed) {
        if (!self || !seed) return;
        engine::Runs::UseSeedForNextRun(seed);
        self->OnStart();
    });
}

// The board is to show the recorded score, so it is reported first. After a fresh sign-in the
// screen opens only once the report went through; a signed-in player sees it either way (offline,
// the board as it stood). The callbacks arrive frames later: nothing opens once the menu is gone.
void MainUI::OnLeaderboard() {
    const engine::Ref<MainUI> self(this);
    auto reportThenShow = [self](bool showIfNotReported) {
        const long long score = DataManager::Instance().USER->score.Value();
        engine::Social::ReportScore(score, GameDocument::LeaderBoardID(),
                                    [self, showIfNotReported](bool reported) {
                                        if (self && (reported || showIfNotReported))
                                            engine::Social::ShowLeaderboardUI();
                                    });
    };
    engine::LocalUser& user = engine::Social::LocalUser();
    if (user.Authenticated()) {
        reportThenShow(true);
        return;
    }
    user.Authenticate([self, reportThenShow](bool ok) {
        if (ok && self) reportThenShow(false);
    });
}

// A sign-in dialog or a board opened from this menu goes with it.
void MainUI::OnDestroy() {
    engine::GameServicesPlatform& services = engine::GameServicesPlatform::Instance();
    if (services.Dialog().Showing()) services.Dialog().Cancel();
    if (services.Screen().Showing()) services.Screen().Close();
}

void MainUI::OnSound() {
    engine::Settings& settings = engine::Settings::Current();
    engine::AudioManager* audio = engine::AudioManager::Instance();
    const bool wasOff = SoundIsOff();
    settings.SetInt(kSoundPlayKey, wasOff ? 0 : 1);
    if (audio) {
        if (wasOff) {
            audio->UnmuteEverything();
        } else {
            audio->MuteEverything();
        }
    }
    if (engine::Text* label = _soundBtnText.Get()) label->SetText(wasOff ? kSoundOn : kSoundOff);
}

void MainUI::OnVibration() {
    const bool on = !VibrationChoice::On();
    VibrationChoice::Set(on);
    if (engine::Text* label = _vibrationBtnText.Get()) label->SetText(on ? kVibrationOn : kVibrationOff);
    // A pulse says what "on" means.
    if (on) VibrationChoice::Catch();
}

void MainUI::OnRecommend() {
    engine::SceneObject* holder = engine::Objects::Find("RewardAds");
    if (!holder) return;
    if (auto* ads = holder->GetComponent<RewardAds>()) ads->ShowInterstitialAds();
}

void MainUI::OnBall() {
    const long long best = DataManager::Instance().USER->score.Value();
    const int next = BallColours::Next(BallColours::Chosen(best), best);
    // With one colour there is nothing to pick, and nothing to write.
    if (next != BallColours::Chosen(best)) BallColours::Store(next);
    ShowBall(next, best);
}

void MainUI::ShowBall(int index, long long best) {
    if (engine::Image* swatch = _ballSwatch.Get()) swatch->color = BallColours::All()[index].color;
    if (engine::Text* note = _ballNote.Get()) note->SetText(BallNoteText(best));
}

}  // namespace Tarvel::UI::SceneMain
