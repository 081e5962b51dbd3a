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
    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }

    // One frame of 1/60 s.
    void RunFrame();
    void SetDrawing(bool on);

    engine::Runtime& Runtime() { return *_runtime; }
    engine::PhysicsWorld& Physics() { return *_physics; }
    engine::Renderer& Renderer() { return *_renderer; }
    Autoplayer* Player() { return _player; }

private:
    HeadlessGameOptions _options;
    bool _ok = false;
    bool _drawing = false;
    std::string _error;
    std::unique_ptr<engine::Runtime> _runtime;  // owns the systems below
    Autoplayer* _player = nullptr;
    engine::Renderer* _renderer = nullptr;
    engine::PhysicsWorld* _physics = nullptr;
};

}  // namespace Tarvel::Autoplay
