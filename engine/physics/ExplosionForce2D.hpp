#pragma once
// A radial push away from a centre that fades linearly to nothing at `radius`, with each component's
// direction flipped at random. Force in newtons, distances in metres.
#include "engine/core/Math.hpp"

namespace engine {

class Rigidbody2D;

class ExplosionForce2D {
public:
    // unit(body - centre) * force * (1 - |d| / radius), zero when that factor is <= 0 (or radius <= 0);
    // x keeps its sign when drawX < 0.5 and is negated otherwise, y likewise with drawY.
    static Vec2 Compute(Vec2 bodyPos, Vec2 centre, float force, float radius, float drawX, float drawY);
    // Compute with two draws of the effects stream (x first, then y), made only when there is a push, added
    // to the body as a continuous force for the coming step. Returns the force added.
    static Vec2 Apply(Rigidbody2D& body, float force, Vec3 centre, float radius);
};

}  // namespace engine
