/*
 * Supplies three particle effects as templates, each a name plus a callback that adds a
 * ParticleBurst and sets its numbers. Nothing is spawned here: the callback works on the object it
 * is handed, so every burst gets its own component and settings.
 */
#include "content/SceneArt.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/ParticleBurst.hpp"

namespace content::templates {

engine::Template DeathParticle() {
    return {"DeathParticle", [](engine::SceneObject& o) {
                auto* burst = o.AddComponent<engine::ParticleBurst>();
                burst->count = 40;
                burst->minSpeed = 2.0f;
                burst->maxSpeed = 8.0f;
                burst->lifetime = 1.0f;
                burst->gravity = -4.0f;
                burst->size = 0.3f;
                burst->startColor = art::kSnow;
                // Red, green and blue come from the mist colour while alpha is zero, so the
                // particles end fully transparent rather than vanishing while still visible.
                burst->endColor = engine::Color(art::kMist.r, art::kMist.g, art::kMist.b, 0.0f);
                burst->sortingOrder = 20;
            }};
}

engine::Template CatchParticle() {
    return {"CatchParticle", [](engine::SceneObject& o) {
                // Sparks from the ring that caught the ball, in the ring's colour fading to white.
                auto* burst = o.AddComponent<engine::ParticleBurst>();
                burst->count = 28;
                burst->minSpeed = 2.5f;
                burst->maxSpeed = 6.0f;
                burst->lifetime = 0.6f;
                burst->gravity = -3.0f;
                burst->size = 0.18f;
                burst->startColor = art::kSun;
                burst->endColor = engine::Color(art::kSnow.r, art::kSnow.g, art::kSnow.b, 0.0f);
                burst->sortingOrder = 20;
            }};
}

engine::Template BrokenBlockParticle() {
    return {"BrokenBlockParticle", [](engine::SceneObject& o) {
                auto* burst = o.AddComponent<engine::ParticleBurst>();
                burst->count = 18;
                burst->minSpeed = 1.5f;
                burst->maxSpeed = 5.0f;
                burst->lifetime = 0.7f;
                // Taken as an acceleration, 9.81 over 0.7 s changes the vertical speed by about
                // 6.9. That exceeds the top launch speed of 5, so even a shard thrown straight up
                // is falling by the end.
                burst->gravity = -9.81f;
                burst->size = 0.22f;
                burst->startColor = art::kCoral;
                burst->endColor = engine::Color(art::kSun.r, art::kSun.g, art::kSun.b, 0.0f);
                burst->sortingOrder = 20;
            }};
}

}  // namespace content::templates
