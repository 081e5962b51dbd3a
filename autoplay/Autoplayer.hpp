#pragma once
// The built-in player. It plays through the same input path as a finger: it waits for the hanging
// ball to settle, presses on it, drags it to the release point the planner chose and lets go; in
// the menus it presses the buttons a player would: Start, Restart, an advertisement's close (a
// rewarded video only once it has paid out), and the revive (watch the video, continue) unless
// told to let the countdown run out. It reads only what is on the screen, and its choices come from
// a fixed grid, so a seed gives the same game every time. Register it before Input.
#include <cstdint>
#include <string>

#include "autoplay/FlingPlanner.hpp"
#include "autoplay/StageTuning.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"
#include "gameplay/PlayView.hpp"

namespace engine {
class SceneObject;
}

namespace Tarvel::Autoplay {

struct AutoplayerOptions {
    FlingTuning tuning = StageFlingTuning();
    // Each aim and fling goes to the trace as `autoplay` {what, ...}.
    bool traceAims = true;
    // Below this speed (m/s) for settleFrames frames in a row the ball counts as settled.
    float settleSpeed = 0.3f;
    int settleFrames = 6;
    // A ball that never settles is played anyway after this many frames.
    int settleLimit = 180;
    // Frames the finger takes to drag the ball to the release point.
    int dragFrames = 10;
    // Frames a button must have shown before it is pressed, and between two presses.
    int buttonDelay = 30;
    // Take the second chance the revive countdown offers.
    bool takeRevive = true;
    // Frames a rewarded video is left to play before its close button is pressed.
    int rewardFrames = 390;
};

class Autoplayer : public engine::System {
public:
    enum class Phase { Watching, Settling, Pressing, Dragging, Holding, Flying };

    explicit Autoplayer(AutoplayerOptions options = {});
    ~Autoplayer() override;
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    void BeginFrame() override;

    Phase CurrentPhase() const { return _phase; }
    long long Flings() const { return _flings; }
    long long Presses() const { return _buttonPresses; }
    const FlingPlan& LastPlan() const { return _plan; }
    const PlayView& LastView() const { return _view; }

private:
    void PlayBall(engine::SceneObject& ball);
    void PlayMenus();
    bool Aim(engine::SceneObject& ball);
    // Moves finger 0 to a world point, through the main camera.
    bool FingerTo(int eventKind, engine::Vec2 world);
    static bool BallFollowsFinger(const engine::SceneObject& ball);

    AutoplayerOptions _options;
    FlingPlanner _planner;
    PlayView _view;
    FlingPlan _plan;
    engine::Ref<engine::SceneObject> _ball;
    Phase _phase = Phase::Watching;
    int _phaseFrames = 0;
    int _stillFrames = 0;
    engine::Vec2 _lastBall;
    engine::Vec2 _dragFrom;
    engine::Vec2 _fingerPx;
    bool _fingerDown = false;
    bool _buttonHeld = false;
    engine::Vec2 _buttonAt;
    std::string _seenButton;
    int _buttonShownFrames = 0;
    int _buttonCooldown = 0;
    long long _frames = 0;
    long long _videoStarted = -1;  // frame the revive's video was asked for
    long long _flings = 0;
    long long _buttonPresses = 0;
};

}  // namespace Tarvel::Autoplay
