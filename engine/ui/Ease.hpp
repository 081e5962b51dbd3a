#pragma once
// Easing curves: map progress 0..1 to 0..1, exact at both ends.
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic };

float Evaluate(Ease ease, float t);

}  // namespace engine
