#include "core/AngleBand.hpp"

#include <algorithm>
#include <cmath>

namespace Tarvel {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}  // namespace

AngleBand::AngleBand(engine::Vec3 way, float minDeg, float maxDeg)
    : way_(way),
      wayLengthSq_(engine::Vec3::Dot(way, way)),
      minDeg_(minDeg),
      maxDeg_(maxDeg),
      cosMin_(std::cos(minDeg * kDegToRad)),
      cosMax_(std::cos(maxDeg * kDegToRad)) {}

}  // namespace Tarvel
