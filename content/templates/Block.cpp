#include "content/SceneArt.hpp"
#include "content/Tuning.hpp"
#include "content/templates/StageTemplates.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "gameplay/BlockController.hpp"

namespace content::templates {

namespace {
engine::ShapeRenderer* Box(engine::SceneObject& o, engine::Vec2 size, engine::Color color, int order) {
    auto* r = o.AddComponent<engine::ShapeRenderer>();
    r->kind = engine::ShapeRenderer::Kind::RoundedBox;
    r->size = size;
    r->cornerRadius = 0.08f;
    r->color = color;
    r->sortingOrder = order;
    return r;
}
}  // namespace

engine::Template Block() {
    return {"Block", [](engine::SceneObject& o) {
                auto* trigger = o.AddComponent<engine::BoxCollider2D>();
                trigger->SetSize(tuning::kBlockSize);
                trigger->SetTrigger(true);
                auto* block = o.AddComponent<Tarvel::BlockController>();
                block->_blokenParticle = BrokenBlockParticle();
                // A short jolt: about a quarter unit of jitter that stops within half a second
                // (the shaker's measure decays by the frame time per frame, from 0.016 to 0.01).
                block->shakeAmount = 1.5f;
                block->shakeDuration = 0.016f;

                // A crate of four tiles with dark seams between them: it reads as something that
                // breaks. Its edge is a dark outline around a light rim, so whatever the background
                // (mid tones, reddish ones included) one of the two stands out from it.
                const engine::Vec2 s = tuning::kBlockSize;
                const engine::Color seam = engine::Color::FromBytes(150, 60, 56);
                Box(o, s, engine::Color::FromBytes(28, 20, 36), 3);
                Box(o, {s.x * 0.88f, s.y * 0.88f}, engine::Color::FromBytes(255, 240, 225), 3)->cornerRadius =
                    0.06f;
                Box(o, {s.x * 0.72f, s.y * 0.72f}, art::kCoral, 3)->cornerRadius = 0.04f;
                Box(o, {s.x * 0.72f, 0.05f}, seam, 3)->cornerRadius = 0.0f;
                Box(o, {0.05f, s.y * 0.72f}, seam, 3)->cornerRadius = 0.0f;
            }};
}

}  // namespace content::templates
