/*
 * Starts tweens and finds them again by id. Float puts an entry on the TweenDriver of the owner's
 * object, adding a driver if there is none, and notes in a shared map which driver has the id;
 * FadeText and SliderValue are Float with a ready-made setter. IsRunning and Kill look the driver
 * up in that map and ask it.
 */
#include "engine/ui/Tween.hpp"

#include <algorithm>
#include <map>

#include "engine/core/GameTime.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Services.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TweenDriver.hpp"

namespace engine {

namespace {

struct State {
    Tween::Id nextId = 1;
    std::map<Tween::Id, Ref<TweenDriver>> drivers;
};

State& S() {
    return Services::Get<State>();
}

std::map<Tween::Id, Ref<TweenDriver>>& Drivers() {
    return S().drivers;
}

// Drops ids whose driver is gone or no longer lists them; Float calls it so the map does not grow
// with finished tweens.
void Prune() {
    std::erase_if(Drivers(), [](const auto& kv) { return !kv.second || !kv.second->IsRunning(kv.first); });
}

}  // namespace

Tween::Id Tween::Float(Component& owner, float from, float to, float duration, Ease ease,
                       std::function<void(float)> set, std::function<void()> onComplete) {
    const Id id = S().nextId++;
    // Written as a negation so that a NaN duration also ends at once. The callbacks then run
    // before the caller has the id, which never enters the map.
    if (!(duration > 0.0f)) {
        if (set) set(to);
        if (onComplete) onComplete();
        return id;
    }
    SceneObject& obj = owner.Object();
    TweenDriver* driver = obj.GetComponent<TweenDriver>();
    if (!driver) driver = obj.AddComponent<TweenDriver>();
    TweenDriver::Entry e;
    e.id = id;
    e.start = Time::Now();
    e.duration = duration;
    e.from = from;
    e.to = to;
    e.ease = ease;
    e.set = std::move(set);
    e.onComplete = std::move(onComplete);
    driver->Add(std::move(e));
    Prune();
    Drivers()[id] = driver;
    return id;
}

Tween::Id Tween::FadeText(Text& label, float toAlpha, float duration, Ease ease) {
    Ref<Text> ref(&label);
    // The setter holds a Ref and skips the write when it gives null. A target of 1.5 is clamped to
    // 1.
    return Float(label, label.Opacity(), std::clamp(toAlpha, 0.0f, 1.0f), duration, ease, [ref](float a) {
        if (Text* t = ref.Get()) t->SetOpacity(a);
    });
}

Tween::Id Tween::SliderValue(Slider& slider, float end, float duration, Ease ease) {
    Ref<Slider> ref(&slider);
    return Float(slider, slider.Value(), std::clamp(end, 0.0f, 1.0f), duration, ease, [ref](float v) {
        if (Slider* s = ref.Get()) s->SetValue(v);
    });
}

bool Tween::IsRunning(Id id) {
    auto it = Drivers().find(id);
    return it != Drivers().end() && it->second && it->second->IsRunning(id);
}

bool Tween::Kill(Id id) {
    auto it = Drivers().find(id);
    if (it == Drivers().end()) return false;
    const bool killed = it->second && it->second->Kill(id);
    // The id is forgotten whatever the driver answered, so a second Kill returns false.
    Drivers().erase(it);
    return killed;
}

}  // namespace engine
