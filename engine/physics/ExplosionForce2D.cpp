/*
 * Works out a blast's push on a body, fading linearly with distance and mirrored at random per
 * axis; Apply supplies the random draws and hands Compute's result to the body.
 */
#include "engine/physics/ExplosionForce2D.hpp"

#include "engine/core/Random.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace engine {

Vec2 ExplosionForce2D::Compute(Vec2 bodyPos, Vec2 centre, float force, float radius, float drawX,
                               float drawY) {
    if (!(radius > 0)) return {};
    const Vec2 d = bodyPos - centre;
    const float len = d.Length();
    // With force 10, radius 4 and a body 1 m away, k is 0.75 and the push 7.5 N.
    const float k = 1.0f - len / radius;
    if (!(k > 0)) return {};
    // A body at the centre has no direction; zero avoids dividing by nothing.
    Vec2 v = len > 1e-12f ? d * (force / len) : Vec2{};
    v = v * k;
    if (!(drawX < 0.5f)) v.x = -v.x;
    if (!(drawY < 0.5f)) v.y = -v.y;
    return v;
}

Vec2 ExplosionForce2D::Apply(Rigidbody2D& body, float force, Vec3 centre, float radius) {
    const Vec2 d = body.Position() - centre.XY();
    if (!(radius > 0) || !(1.0f - d.Length() / radius > 0)) return {};
    const float drawX = Random::Effects().Value();
    const float drawY = Random::Effects().Value();
    const Vec2 v = Compute(body.Position(), centre.XY(), force, radius, drawX, drawY);
    body.AddForce(v, ForceMode::Force);
    return v;
}

}  // namespace engine
