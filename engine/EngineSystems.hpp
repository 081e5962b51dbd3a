#pragma once
// The engine's own systems, made in the order they run in every slot of the frame: input, UI, touch
// gestures, physics, drawing. The runtime owns them. What must run before input (a script, an
// autoplayer) is added to the runtime first; what runs after drawing is added after.
#include "engine/render/Renderer.hpp"

namespace engine {

class Input;
class PhysicsWorld;
class Runtime;
class TouchGestures;
class UISystem;

struct EngineSystemsOptions {
    RendererOptions renderer;
    // Input reads SDL's events; off where only injected input may move the finger.
    bool pollSdl = true;
    // The renderer runs in the frame. Off, the runtime only holds it, for a caller that adds and
    // removes it to draw the frames it wants.
    bool drawing = true;
};

struct EngineSystems {
    Input& input;
    UISystem& ui;
    TouchGestures& touch;
    PhysicsWorld& physics;
    Renderer& renderer;  // check Ok(): a renderer that could not start is still made
};

EngineSystems MakeEngineSystems(Runtime& rt, const EngineSystemsOptions& options);

// Frees what the platform layer keeps for the calling thread (SDL's error text): a thread that ran
// a game and goes on serving without one (the leaderboard server's request threads) calls this
// once the game is gone.
void ReleaseThreadState();

}  // namespace engine
