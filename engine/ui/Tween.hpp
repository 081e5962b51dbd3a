#pragma once
// Tweens driven by game time: a value goes from where it is to an end value over a duration
// (0: at once), with an easing. Once the duration has passed the value is exactly the end value.
// Tweens on one target run side by side; each frame the newest running one writes last.
// A tween lives on its target's object and pauses while that object is inactive.
#include <cstdint>
#include <functional>

#include "engine/ui/Ease.hpp"

namespace engine {

class Component;
class Slider;
class Text;

class Tween {
public:
    using Id = std::uint64_t;

    // The label's opacity to `toAlpha`.
    static Id FadeText(Text& label, float toAlpha, float duration, Ease ease = Ease::Linear);
    // The slider's value to `end` (no snapping to whole numbers).
    static Id SliderValue(Slider& slider, float end, float duration, Ease ease = Ease::OutQuad);
    // Any value: `set` receives it each frame; `onComplete` runs once after the end value is set.
    static Id Float(Component& owner, float from, float to, float duration, Ease ease,
                    std::function<void(float)> set, std::function<void()> onComplete = {});

    static bool IsRunning(Id id);
    static bool Kill(Id id);
};

}  // namespace engine
