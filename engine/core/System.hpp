#pragma once
// An engine subsystem with slots in the frame loop (input, physics, drawing...). Systems are
// registered with the runtime in order; each slot calls them in that order. The whole frame, with
// the component and task slots between these, is listed once in Runtime::RunFrame.
//
// Where the engine's state lives: everything that outlives a call belongs to the runtime, either as
// a system it holds (input, UI, touch gestures, physics, drawing) or as a service's state it makes
// on first use (Services::Get: settings, the screen size, the panel manager, the random
// generator, the stand-in ad network...), and goes with it; a new runtime starts clean.
// Finding one: Find may return null and its caller copes; Get is for code that cannot do without
// one, and a missing one is a broken contract (ENGINE_CHECK), never a silent stand-in.
namespace engine {

class System {
public:
    virtual ~System() = default;
    // Before anything else in the frame, after the main-thread queue and scene loads (scripts run here).
    virtual void BeginFrame() {}
    // Input is read and its events delivered (before the fixed step, so a drag moves the ball first).
    virtual void ProcessInput() {}
    // Once per fixed step (dt in seconds); physics steps and dispatches contacts here. Components'
    // Start and Update run after all of the frame's steps.
    virtual void FixedStep(float /*dt*/) {}
    // After the components' updates, tasks, the camera and frame jobs.
    virtual void LateUpdate() {}
    // Drawing; alpha is the fraction of a fixed step since the last physics step.
    virtual void Draw(float /*alpha*/) {}
};

}  // namespace engine
