#pragma once
// The touch-gesture layer: global touch-start and touch-up events carrying the object picked
// under the finger at touch start, and a global delivery switch (on at start). Register it as a
// System after Input (and after the UI system) so it sees the frame's pointer events last.
#include <functional>
#include <map>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"
#include "engine/rx/Subject.hpp"

namespace engine {

class SceneObject;

struct TouchInfo {
    int finger = 0;
    Vec2 screenPx;            // bottom-left pixels
    Ref<SceneObject> picked;  // picked at this finger's touch start; may be null
    bool cancelled = false;   // a touch-up only: the system took the touch away (no gesture ends)
};

class TouchGestures : public System {
public:
    // Picks the object under a bottom-left screen point, or null.
    using Picker = std::function<SceneObject*(Vec2 screenPx)>;

    TouchGestures();
    ~TouchGestures() override;
    TouchGestures(const TouchGestures&) = delete;
    TouchGestures& operator=(const TouchGestures&) = delete;

    // The runtime's gesture system. Asking when it has none is a fault: fatal in the tests, logged
    // once otherwise, and the caller gets a detached stand-in that is never fed.
    static TouchGestures& Get();

    Subject<TouchInfo>& OnTouchStart() { return onStart_; }
    Subject<TouchInfo>& OnTouchUp() { return onUp_; }

    // Every change goes to the trace as `touch_delivery` {enabled}.
    void SetEnabled(bool on);
    bool Enabled() const { return enabled_; }

    // Replaces the default picking (2D colliders under the point via the main camera at depth 10).
    void SetPicker(Picker picker) { picker_ = std::move(picker); }
    static SceneObject* PickWithPhysics(Vec2 screenPx);

    void ProcessInput() override;

private:
    Subject<TouchInfo> onStart_;
    Subject<TouchInfo> onUp_;
    std::map<int, Ref<SceneObject>> picked_;
    Picker picker_;
    bool enabled_ = true;
};

}  // namespace engine
