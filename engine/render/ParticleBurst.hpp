#pragma once
// A one-shot burst of particles from its object's position. Particles live in a pool kept by the
// component; when the last one has died the component destroys its object.
#include <vector>

#include "engine/render/WorldDrawable.hpp"

namespace engine {

class ParticleBurst : public WorldDrawable {
public:
    int count = 24;
    float minSpeed = 2.0f;   // world units per second
    float maxSpeed = 6.0f;   // world units per second
    float lifetime = 0.8f;   // seconds
    float gravity = -9.81f;  // world units per second squared, along y
    float size = 0.2f;       // world units, diameter at birth; shrinks to half at death
    Color startColor{};
    Color endColor{1, 1, 1, 0};
    bool destroyWhenDone = true;
    // False: the effect starts idle, its particles' pool sized, and fires only on Emit (effects
    // made ahead of time, so that firing one later allocates nothing).
    bool emitOnStart = true;

    void Start() override;
    void Update() override;
    void DrawWorld(Renderer& renderer, const Camera& camera, float alpha) override;

    // Fires again (reusing the pool); Start fires once by itself.
    void Emit();
    int AliveCount() const { return alive_; }
    // Fired and every particle gone, or idle and never fired: free to fire.
    bool Finished() const { return alive_ == 0 && (emitted_ || !emitOnStart); }

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
        bool alive = false;
    };
    std::vector<Particle> pool_;
    int alive_ = 0;
    bool emitted_ = false;
};

}  // namespace engine
