/*
 * Computes the way's squared length and both bounds' cosines once, so that Holds can settle most
 * offsets without any trigonometry.
 */
#include "core/AngleBand.hpp"

#include <algorithm>
#include <cmath>

namespace Tarvel {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}  // namespace

AngleBand::AngleBand(engine::Vec3 way, float minDeg, float maxDeg)
    : _way(way),
      _wayLengthSq(engine::Vec3::Dot(way, way)),
      _minDeg(minDeg),
      _maxDeg(maxDeg),
      _cosMin(std::cos(minDeg * kDegToRad)),
      _cosMax(std::cos(maxDeg * kDegToRad)) {}

}  // namespace Tarvel
