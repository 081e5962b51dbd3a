#pragma once
// The main menu: the recorded score, start, the online leaderboard, sound on/off and the
// recommend button (an interstitial advertisement).
#include <string>

#include "engine/core/Ref.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Button;
class RichText;
class Text;
}  // namespace engine

namespace Tarvel::UI::SceneMain {

class MainUI : public Tarvel::UIBase {
public:
    // What the best-score label shows while the recorded score is 0.
    static constexpr const char* kNoScoreCaption = "No best score yet\nSwing to set one!";
    static constexpr const char* kSoundOn = "SOUND ON";
    static constexpr const char* kSoundOff = "SOUND OFF";

    engine::Ref<engine::Button> _startBtn;
    engine::Ref<engine::Button> _leaderboardBtn;
    engine::Ref<engine::Button> _soundBtn;
    engine::Ref<engine::Button> _recommendBtn;
    engine::Ref<engine::RichText> _bestScore;

    void Init() override;
    void OnDestroy() override;

    engine::Text* SoundButtonText() const { return _soundBtnText.Get(); }
    static std::string BestScoreText(long long score);

private:
    void OnStart();
    void OnLeaderboard();
    void OnSound();
    void OnRecommend();

    engine::Ref<engine::Text> _soundBtnText;
};

}  // namespace Tarvel::UI::SceneMain
