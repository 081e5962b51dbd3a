#pragma once
// Whether an offset lies within a band of angles off a way, as Vec3::Angle measures them (both
// bounds included). A stretch's blocks are drawn by rejection, a few hundred candidates in a catch's
// frame: most are decided by the angle's cosine against the bounds' cosines, and only one within a
// hair of a bound takes the arc cosine, so every offset is judged exactly as the angle would judge it.
#include "engine/core/Math.hpp"

namespace Tarvel {

class AngleBand {
public:
    // Degrees, 0 <= minDeg <= maxDeg <= 180.
    AngleBand(engine::Vec3 way, float minDeg, float maxDeg);
    bool Holds(engine::Vec3 offset) const;

private:
    engine::Vec3 way_;
    float wayLengthSq_;
    float minDeg_, maxDeg_;
    float cosMin_, cosMax_;  // of minDeg_ and maxDeg_: the cosine falls as the angle grows
};

}  // namespace Tarvel
