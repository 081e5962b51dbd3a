#pragma once
// An engine subsystem with slots in the frame loop (input, physics, drawing...).
// Systems are registered with the runtime in order; each slot calls them in that order.
namespace engine {

class System {
public:
    virtual ~System() = default;
    // Before anything else in the frame, after the main-thread queue (scripts run here).
    virtual void BeginFrame() {}
    // Input is read and its events delivered.
    virtual void ProcessInput() {}
    // Once per fixed step (dt in seconds); physics steps and dispatches contacts here.
    virtual void FixedStep(float /*dt*/) {}
    // After the components' updates and tasks.
    virtual void LateUpdate() {}
    // Drawing; alpha is the fraction of a fixed step since the last physics step.
    virtual void Draw(float /*alpha*/) {}
};

}  // namespace engine
