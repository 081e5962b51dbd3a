#pragma once
// Behaviour attached to a scene object. The runtime calls the lifecycle hooks:
// Awake (once, when the object is first active), OnEnable/OnDisable (activity changes),
// Start (before the first Update), Update (every frame while active and enabled),
// OnDestroy, OnApplicationQuit, OnApplicationPause. Inactive objects get none of them.
#include <cstdint>
#include <vector>

#include "engine/core/Disposable.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace engine {

class SceneObject;
class Transform;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    // A component is on its object from AddComponent on: its own constructor is too early to ask.
    SceneObject& Object() const {
        if (!owner_) [[unlikely]]
            NoObject();
        return *owner_;
    }
    // Inline: the per-frame code of nearly every component asks for it.
    Transform& GetTransform() const {
        if (!transform_) [[unlikely]]
            NoObject();
        return *transform_;
    }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    // Destroy was called on it (or its object); it goes at the end of the frame.
    bool PendingDestroy() const { return pendingDestroy_; }
    // Bits a subsystem's component classes set in their constructors, so that a walk over many
    // objects tells its kinds apart without a dynamic_cast each (the UI walker's canvases, masks,
    // graphics): a derived class has its bases' bits.
    std::uint8_t KindBits() const { return kindBits_; }

    // Runs `task` at once up to its first wait; it ends with this component.
    std::uint64_t StartTask(Task task);
    void StopTask(std::uint64_t id);
    void StopAllTasks();
    int RunningTaskCount() const;

    // Keeps `d` alive until this component is destroyed.
    void Keep(Disposable d) { kept_.push_back(std::move(d)); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Left as it is, the runtime stops calling it: only components that update are walked each frame.
    virtual void Update() { updates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The host may end the application without a quit from now on (true: a hidden browser tab),
    // or no longer (false). Called at once, outside the frame: what must outlive the page is
    // stored here.
    virtual void OnApplicationPause(bool /*paused*/) {}

protected:
    // A resting component is left out of the update walk until it wakes (its place in the update
    // order kept): for one whose Update has nothing to do until something calls on it.
    void SetResting(bool on);
    void AddKindBits(std::uint8_t bits) { kindBits_ |= bits; }

private:
    friend class SceneObject;
    friend class Runtime;
    void EndLife();
    // Out of line, so the check costs the callers of Object() one branch.
    [[noreturn]] void NoObject() const;

    SceneObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered, OnDisable owed
    bool pendingDestroy_ = false;
    bool updates_ = true;   // false once the base Update ran: the class does not override it
    bool resting_ = false;  // out of the update walk until woken (SetResting)
    bool walked_ = false;   // in the runtime's update walk
    bool tasked_ = false;   // has started a task: only then has StopAllTasks anything to stop
    std::uint8_t kindBits_ = 0;
    std::uint64_t order_ = 0;  // registration number; 0 until the runtime knows it
    std::vector<Disposable> kept_;
};

}  // namespace engine
