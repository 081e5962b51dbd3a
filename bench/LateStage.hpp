#pragma once
// A late stage set up in a run that did climb, for when the autoplayer's run falls short of it: the
// run is played for real to `climbed`, and while the ball hangs the stage count is set to one short
// of the stage and the ball to the size it would have grown to by then; the game's own next catch
// then makes the stage: its stretch, its count, its ball. Play goes on from there as in any run. A
// revived ball is grown again to its stage's size while it hangs; a run that ends is replaced by a
// new one, climbed and set up the same way.
// The ball's size at spawn and its growth per catch are read off the climb, not assumed.
#include "bench/GameSession.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class SceneObject;
}

namespace bench {

class LateStage {
public:
    // Past every stage whose stretch holds fewer blocks than a late one: the pools and the scene
    // have seen what a long run's have.
    static constexpr long long kClimbed = 10;

    LateStage(GameSession& session, long long stage, long long climbed = kClimbed);

    // Plays on (measuring nothing) until the run stands at the stage or beyond with the ball a
    // climb would have there; false when that did not come within `maxFrames`.
    bool Reach(long long maxFrames);
    // After the last frame: at the stage or beyond, with a climbed ball's size for the count.
    bool Holds() const;
    // A frame of the session, keeping track of the ball.
    FrameSample Frame(bool draw);

    // Times the stage count and the ball were set (each starts a stretch of measured play).
    long long Constructions() const { return constructions_; }
    // Times a revived ball was grown to its stage's size.
    long long Regrown() const { return regrown_; }
    // Whether the ball in play is a revived one grown to its stage's size.
    bool BallRegrown() const { return ballRegrown_; }
    // The ball's local scale on x (0 without a ball in play).
    static double BallScale();

private:
    static engine::SceneObject* Ball();
    bool Hangs() const;
    bool Learned() const { return spawnScale_ > 0 && growth_ > 0; }
    double ClimbedScale(long long stage) const;
    void Watch();

    GameSession& session_;
    long long stage_;
    long long climbed_;
    engine::Ref<engine::SceneObject> ball_;
    double lastScale_ = 0;
    long long lastStage_ = 0;
    double spawnScale_ = 0;  // a fresh ball's, seen in play
    double growth_ = 0;      // per catch, seen on one ball
    long long constructions_ = 0;
    long long regrown_ = 0;
    bool ballRegrown_ = false;
};

}  // namespace bench
