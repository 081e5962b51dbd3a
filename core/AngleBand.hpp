#pragma once
// Whether an offset lies within a band of angles off a way, as Vec3::Angle measures them (both
// bounds included). A stretch's blocks are drawn by rejection, a few hundred candidates in a catch's
// frame: most are decided by the angle's cosine against the bounds' cosines, and only one within a
// hair of a bound takes the arc cosine, so every offset is judged exactly as the angle would judge it.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.hpp"

namespace Tarvel {

class AngleBand {
public:
    // Degrees, 0 <= minDeg <= maxDeg <= 180.
    AngleBand(engine::Vec3 way, float minDeg, float maxDeg);
    // Inline: it runs inside the stretch's drawing loop.
    bool Holds(engine::Vec3 offset) const;

private:
    engine::Vec3 _way;
    float _wayLengthSq;
    float _minDeg, _maxDeg;
    float _cosMin, _cosMax;  // of _minDeg and _maxDeg: the cosine falls as the angle grows
    // Far wider than the arc cosine's rounding: 1e-4 in the cosine is at least 0.006 degrees.
    static constexpr float kMargin = 1e-4f;
};

inline bool AngleBand::Holds(engine::Vec3 offset) const {
    // The steps of Vec3::Angle, in its order, up to the arc cosine.
    const float denom = std::sqrt(_wayLengthSq * engine::Vec3::Dot(offset, offset));
    if (denom < 1e-15f) return _minDeg <= 0.0f;  // Angle calls it 0
    const float c = std::clamp(engine::Vec3::Dot(_way, offset) / denom, -1.0f, 1.0f);
    if (c > _cosMin + kMargin || c < _cosMax - kMargin) return false;
    if (c < _cosMin - kMargin && c > _cosMax + kMargin) return true;
    const float angle = std::acos(c) * 57.29577951308232f;
    return !(angle > _maxDeg || angle < _minDeg);  // as the stretch always asked: NaN passes
}

}  // namespace Tarvel
