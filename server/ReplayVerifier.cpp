/*
 * Turns a replay's text into a verdict by playing it and comparing the end with what the replay
 * claims. Verify is the gate: callers queue on a condition variable, one at a time gets through,
 * and Play runs outside the lock so that others can still join or be turned away. Play goes from
 * cheap checks to costly ones: parse, limits, simulation, comparison.
 */
#include "server/ReplayVerifier.hpp"

#include <time.h>

#include "engine/automation/BuildIdentity.hpp"
#include "engine/automation/Replay.hpp"
#include "replay/ReplayGame.hpp"

namespace server {

namespace {

// CPU time of the calling thread, in milliseconds: the verification's own, whatever else runs.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Without a replay, as when parsing failed, the claim and the seed stay 0.
Verdict Refuse(std::string reason, const engine::Replay* replay = nullptr, std::int64_t reached = 0) {
    Verdict v;
    v.outcome = Verdict::Outcome::Refused;
    v.reason = std::move(reason);
    v.score = reached;
    if (replay) {
        v.claimed = replay->stages;
        v.seed = replay->seed;
    }
    return v;
}

}  // namespace

ReplayVerifier::ReplayVerifier(Limits limits) : limits_(limits) {}

Verdict ReplayVerifier::Verify(const std::string& replay) {
    {
        std::unique_lock lock(mutex_);
        // With maxWaiting 32, one replay playing and 32 waiting, the next caller gets Busy at
        // once.
        if (waiting_ >= limits_.maxWaiting) return {Verdict::Outcome::Busy, 0, 0, 0, "too many runs waiting"};
        ++waiting_;
        turn_.wait(lock, [&] { return !playing_; });
        --waiting_;
        playing_ = true;
    }
    Verdict v;
    // A std::exception from Play becomes a verdict here so that `playing_` is still cleared below;
    // left set, it would block later callers for good.
    try {
        v = Play(replay);
    } catch (const std::exception& e) {
        v = {Verdict::Outcome::Failed, 0, 0, 0, e.what()};
    }
    {
        std::lock_guard lock(mutex_);
        playing_ = false;
    }
    // Waking one is enough, since only one can play; the wait's predicate checks `playing_` again
    // in case a newcomer got in first.
    turn_.notify_one();
    return v;
}

std::string ReplayVerifier::BuildIdentity() const {
    return engine::BuildIdentity();
}

Verdict ReplayVerifier::Play(const std::string& text) {
    engine::Replay replay;
    std::string error;
    if (!engine::Replay::Read(text, &replay, &error)) return Refuse("invalid replay: " + error);
    Tarvel::Replays::ReplayLimits limits;
    limits.maxFrames = limits_.maxFrames;
    // Another build identity, or longer than the frame cap: refused unplayed.
    if (!Tarvel::Replays::CheckReplay(replay, limits, &error)) return Refuse(error, &replay);

    // Taken before the game is built, so setting it up counts towards the cap as well.
    const double start = ThreadCpuMs();
    Tarvel::Replays::ReplayGame game(replay);
    if (!game.Ok()) return {Verdict::Outcome::Failed, 0, replay.stages, replay.seed, game.Error()};
    constexpr int kCheckEvery = 64;
    for (std::int64_t frame = 1; game.Frame(); ++frame) {
        // The clock is read at frames 64, 128 and so on, to keep its cost out of most frames. A
        // replay may therefore run up to 63 frames past the cap before it is stopped.
        if (frame % kCheckEvery == 0 && ThreadCpuMs() - start > limits_.maxCpuMs) {
            return Refuse("the replay took more than " + std::to_string(limits_.maxCpuMs) +
                              " ms of CPU time to play; not verified",
                          &replay);
        }
    }
    const Tarvel::Replays::ReplayResult result = game.Result();
    // Compared before `matches` so that the reason can give both numbers: a claim of 12 that
    // reaches 9 is Refused with claimed 12 and score 9.
    if (result.stages != replay.stages) {
        return Refuse("the replay claims stage " + std::to_string(replay.stages) +
                          " but played again it reaches " + std::to_string(result.stages),
                      &replay, result.stages);
    }
    if (!result.matches) {
        return Refuse("played again, the run does not end as it was recorded" +
                          (result.error.empty() ? std::string() : ": " + result.error),
                      &replay, result.stages);
    }
    Verdict v;
    v.outcome = Verdict::Outcome::Verified;
    v.score = result.stages;
    v.claimed = replay.stages;
    v.seed = replay.seed;
    return v;
}

}  // namespace server
