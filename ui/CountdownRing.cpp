/*
 * Each frame turns the number on the label, less the time since it appeared, into the ring's fill.
 */
#include "ui/CountdownRing.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/GameTime.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "ui/ReviveCircleUI.hpp"

namespace Tarvel {

void CountdownRing::Update() {
    engine::Image* image = ring.Get();
    engine::Text* text = label.Get();
    ReviveCircleUI* owner = panel.Get();
    if (!image || !text || !owner) return;
    const std::string& s = text->GetText();
    int number = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), number).ec != std::errc()) return;
    const double now = engine::Time::Now();
    const bool running = owner->RunningTaskCount() > 0;
    // A fresh countdown starts its first second now, even when the label already read its number.
    if (number != _shown || (running && !_running)) {
        _shown = number;
        _changedAt = now;
    }
    // Stored before the early return, so a stop is noticed and the next start counts as fresh.
    _running = running;
    if (!running) return;
    const float total = static_cast<float>(owner->Count() + 1);
    // Capped at one second, so a late label holds the ring at the next number's level.
    const float elapsed = std::clamp(static_cast<float>(now - _changedAt), 0.0f, 1.0f);
    // With Count() 4 and number 3, half a second in: (3 - 0.5) / 5 = 0.5.
    image->fillAmount = std::clamp((static_cast<float>(number) - elapsed) / total, 0.0f, 1.0f);
}

}  // namespace Tarvel
