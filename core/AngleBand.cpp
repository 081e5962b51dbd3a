#include "core/AngleBand.hpp"

#include <algorithm>
#include <cmath>

namespace Tarvel {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
// Far wider than the arc cosine's rounding: 1e-4 in the cosine is at least 0.006 degrees.
constexpr float kMargin = 1e-4f;
}  // namespace

AngleBand::AngleBand(engine::Vec3 way, float minDeg, float maxDeg)
    : way_(way),
      wayLengthSq_(engine::Vec3::Dot(way, way)),
      minDeg_(minDeg),
      maxDeg_(maxDeg),
      cosMin_(std::cos(minDeg * kDegToRad)),
      cosMax_(std::cos(maxDeg * kDegToRad)) {}

bool AngleBand::Holds(engine::Vec3 offset) const {
    // The steps of Vec3::Angle, in its order, up to the arc cosine.
    const float denom = std::sqrt(wayLengthSq_ * engine::Vec3::Dot(offset, offset));
    if (denom < 1e-15f) return minDeg_ <= 0.0f;  // Angle calls it 0
    const float c = std::clamp(engine::Vec3::Dot(way_, offset) / denom, -1.0f, 1.0f);
    if (c > cosMin_ + kMargin || c < cosMax_ - kMargin) return false;
    if (c < cosMin_ - kMargin && c > cosMax_ + kMargin) return true;
    const float angle = std::acos(c) * 57.29577951308232f;
    return !(angle > maxDeg_ || angle < minDeg_);  // as the stretch always asked: NaN passes
}

}  // namespace Tarvel
