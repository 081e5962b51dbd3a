#pragma once
// The whole game in this process, headless, for the autoplayer's runs in tests and benchmarks: the
// engine's systems in the application's order (autoplayer first), the game's scenes from the start
// scene on, and drawing to the software target only when asked. One at a time; it uses the
// process-wide settings store (opened on `dataDir`) and seeds the engine's random generator.
#include <cstdint>
#include <memory>
#include <string>

#include "autoplay/Autoplayer.hpp"

namespace engine {
class System;
class PhysicsWorld;
class Renderer;
class Runtime;
}  // namespace engine

namespace Tarvel::Autoplay {

struct HeadlessGameOptions {
    std::uint64_t seed = 1;
    std::string dataDir;  // settings and leaderboard; required, so no run touches the user's own
    int width = 540;      // pixels
    int height = 960;
    bool drawing = false;  // draw every frame to the software target
    // A real window (SDL's accelerated renderer, presents not held to the display) instead of the
    // software target; it falls back to the software target when no window can be made.
    bool window = false;
    bool autoplay = true;
    AutoplayerOptions player;
    // A system of the caller's, run where the autoplayer runs (before input); not owned.
    engine::System* driver = nullptr;
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessGameOptions options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False (with `Error()`) when the renderer or the fonts could not be set up.
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    // One frame of 1/60 s.
    void RunFrame();
    void SetDrawing(bool on);

    engine::Runtime& Runtime() { return *runtime_; }
    engine::PhysicsWorld& Physics() { return *physics_; }
    engine::Renderer& Renderer() { return *renderer_; }
    Autoplayer* Player() { return player_; }

private:
    HeadlessGameOptions options_;
    bool ok_ = false;
    bool drawing_ = false;
    std::string error_;
    std::unique_ptr<engine::Runtime> runtime_;  // owns the systems below
    Autoplayer* player_ = nullptr;
    engine::Renderer* renderer_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace Tarvel::Autoplay
