#pragma once
// The main menu: the recorded score, start, the online leaderboard, sound on/off, the
// recommend button (an interstitial advertisement) and the ball's colour.
#include <string>

#include "engine/core/Ref.hpp"
#include "ui/UIBase.hpp"

namespace engine {
class Button;
class Image;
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
    static constexpr const char* kVibrationOn = "VIBRATION ON";
    static constexpr const char* kVibrationOff = "VIBRATION OFF";

    engine::Ref<engine::Button> _startBtn;
    engine::Ref<engine::Button> _leaderboardBtn;
    engine::Ref<engine::Button> _soundBtn;
    engine::Ref<engine::Button> _recommendBtn;
    // Only where the device vibrates.
    engine::Ref<engine::Button> _vibrationBtn;
    engine::Ref<engine::RichText> _bestScore;
    // The ball's colour: a tap picks the next unlocked one; the swatch shows it, the note the
    // best score that unlocks the next.
    engine::Ref<engine::Button> _ballBtn;
    engine::Ref<engine::Image> _ballSwatch;
    engine::Ref<engine::Text> _ballNote;

    void Init() override;
    void OnDestroy() override;

    engine::Text* SoundButtonText() const { return _soundBtnText.Get(); }
    static std::string BestScoreText(long long score);
    static std::string BallNoteText(long long best);

private:
    void OnStart();
    void OnLeaderboard();
    void OnSound();
    void OnRecommend();
    void OnVibration();
    void OnBall();
    void ShowBall(int index, long long best);

    engine::Ref<engine::Text> _soundBtnText;
    engine::Ref<engine::Text> _vibrationBtnText;
};

}  // namespace Tarvel::UI::SceneMain
