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
                o.AddComponent<Tarvel::BlockController>()->_blokenParticle = BrokenBlockParticle();

                // A crate of four tiles with dark seams between them: it reads as something that breaks.
                const engine::Vec2 s = tuning::kBlockSize;
                Box(o, s, art::kCoral, 3)->color = engine::Color::FromBytes(150, 60, 56);
                Box(o, {s.x * 0.84f, s.y * 0.84f}, art::kCoral, 4);
                Box(o, {s.x * 0.84f, 0.05f}, engine::Color::FromBytes(150, 60, 56), 4)->cornerRadius = 0.0f;
                Box(o, {0.05f, s.y * 0.84f}, engine::Color::FromBytes(150, 60, 56), 4)->cornerRadius = 0.0f;
            }};
}

}  // namespace content::templates
