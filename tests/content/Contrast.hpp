#pragma once
// Contrast as screen guidelines define it: the ratio of the relative luminances of two colours,
// each plus 0.05, from 1:1 to 21:1. The backgrounds a catch can give are every colour whose
// channels lie from 80 to 150 of 255 (sampled every 5), with the play scene's opening colour.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/SceneArt.hpp"
#include "engine/core/Math.hpp"

namespace contrast {

inline double Linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double Luminance(engine::Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
inline double Ratio(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// `top` (with its alpha) drawn over the opaque `under`.
inline engine::Color Over(engine::Color top, engine::Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a),
            1.0f};
}

inline std::vector<engine::Color> Backgrounds() {
    std::vector<engine::Color> out{content::art::kDusk};
    for (int r = 80; r <= 150; r += 5)
        for (int g = 80; g <= 150; g += 5)
            for (int b = 80; b <= 150; b += 5)
                out.push_back(engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f));
    return out;
}

// The lowest, over every background, of the better of two tones that meet the background at a
// shape's edge (a fill and its rim), each drawn over the background with its own alpha.
struct Worst {
    double ratio = 1e9;
    engine::Color at{};
};
inline Worst WorstEdge(engine::Color fill, engine::Color rim) {
    Worst w;
    for (const engine::Color& bg : Backgrounds()) {
        const double c = std::max(Ratio(Over(fill, bg), bg), Ratio(Over(rim, bg), bg));
        if (c < w.ratio) w = {c, bg};
    }
    return w;
}

}  // namespace contrast
