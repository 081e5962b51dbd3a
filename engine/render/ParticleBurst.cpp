/*
 * Simulates and draws a burst of shrinking, fading discs held in a reused pool. Emit restarts the
 * first `count` slots at the object's position, Update ages and moves the live ones, and DrawWorld
 * works out size and colour from age alone. Dead slots stay in the pool and are skipped, while
 * Emit and Update each recount `alive_`. When that reaches zero in Update, the object is destroyed
 * or the component rests until Emit wakes it.
 */
#include "engine/render/ParticleBurst.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameTime.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

namespace {
// Particles draw from their own generator (one per runtime) so effects never shift the game's
// random sequence.
struct ParticleSeed {
    // Must not be zero: the xorshift steps in Draw01 would then yield zero for ever.
    std::uint32_t value = 0x9e3779b9u;
};
float Draw01() {
    std::uint32_t& seed = Services::Get<ParticleSeed>().value;
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(seed >> 8) / 16777216.0f;
}
float DrawRange(float lo, float hi) {
    return lo + (hi - lo) * Draw01();
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleBurst::Start() {
    if (!emitOnStart) {
        if (static_cast<int>(pool_.size()) < count) pool_.resize(static_cast<size_t>(count));
        return;
    }
    // An Emit made before Start is not repeated here.
    if (!emitted_) Emit();
}

void ParticleBurst::Emit() {
    emitted_ = true;
    SetResting(false);
    const int n = std::max(count, 0);
    // The pool only grows; after `count` is lowered, the loop marks the surplus slots dead.
    if (static_cast<int>(pool_.size()) < n) pool_.resize(static_cast<size_t>(n));
    const Vec3 origin = GetTransform().Position();
    const float lo = std::min(minSpeed, maxSpeed), hi = std::max(minSpeed, maxSpeed);
    alive_ = 0;
    for (int i = 0; i < static_cast<int>(pool_.size()); ++i) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.alive = i < n;
        if (!p.alive) continue;
        const float angle = DrawRange(0.0f, 6.2831853f);
        const float speed = DrawRange(lo, hi);
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
        p.age = 0;
        ++alive_;
    }
}

void ParticleBurst::Update() {
    // Idle, or every particle gone and the effect kept: nothing moves until the next Emit.
    if (!emitted_) return SetResting(true);
    const float dt = Time::Delta();
    alive_ = 0;
    for (Particle& p : pool_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= lifetime) {
            p.alive = false;
            continue;
        }
        // Velocity changes before position, so this frame's gravity already affects this frame's
        // move.
        p.velocity.y += gravity * dt;
        p.position += p.velocity * dt;
        ++alive_;
    }
    if (alive_ > 0) return;
    if (destroyWhenDone) {
        Objects::Destroy(&Object());
    } else {
        SetResting(true);
    }
}

void ParticleBurst::DrawWorld(Renderer& renderer, const Camera& camera, float /*alpha*/) {
    const float ppu = camera.PixelsPerUnit();
    // Each particle shrinks and fades every frame: drawn from sprites baked already, or as triangles.
    renderer.SetShapeUse(ShapeUse::kChanging);
    for (const Particle& p : pool_) {
        if (!p.alive) continue;
        const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
        // The second 0.5 turns diameter into radius: size 0.2 at t = 0.5 gives 0.2 * 0.75 * 0.5 =
        // 0.075 units, then scaled to pixels.
        renderer.FillCircle(camera.WorldToPixel(p.position), size * (1.0f - 0.5f * t) * 0.5f * ppu,
                            Mix(startColor, endColor, t));
    }
}

}  // namespace engine
