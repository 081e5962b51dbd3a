/*
 * Creates objects from templates and reuses particle bursts through one kept list. ReserveEffects
 * fills that list ahead of need; SpawnEffect fires a finished burst from it, or spawns a new
 * object and adds its burst. Both first drop entries that are gone and match the rest by template
 * name.
 */
#include "gameplay/Spawn.hpp"

#include <string>
#include <vector>

#include "engine/automation/Trace.hpp"
#include "engine/core/Objects.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Services.hpp"
#include "engine/render/ParticleBurst.hpp"

namespace Tarvel {

namespace {
void TraceSpawn(const engine::Template& tpl, engine::Vec3 position) {
    if (engine::Trace::Active()) {
        engine::Trace::Emit("spawn", {{"what", tpl.name}, {"x", position.x}, {"y", position.y}});
    }
}

struct KeptEffect {
    std::string name;  // the template's
    engine::Ref<engine::ParticleBurst> burst;
};

// The running game's effects kept for reuse; held by the runtime, so they go with their scenes' run.
struct KeptEffects {
    std::vector<KeptEffect> list;
};

std::vector<KeptEffect>& Kept() {
    return engine::Services::Get<KeptEffects>().list;
}

void ForgetGone(std::vector<KeptEffect>& kept) {
    // SpawnEffect uses the remaining bursts without a null check, so this has to run before its
    // loop.
    std::erase_if(kept, [](const KeptEffect& k) { return !k.burst || k.burst->Object().PendingDestroy(); });
}
}  // namespace

engine::SceneObject* Spawn(const engine::Template& tpl, engine::Vec3 position, engine::Transform* parent) {
    if (!tpl) return nullptr;
    engine::SceneObject* o = engine::Objects::Instantiate(tpl, position, engine::Quat::Identity(), parent);
    TraceSpawn(tpl, position);
    return o;
}

void ReserveEffects(const engine::Template& tpl, int count) {
    if (!tpl) return;
    std::vector<KeptEffect>& kept = Kept();
    ForgetGone(kept);
    int have = 0;
    for (const KeptEffect& k : kept) have += k.name == tpl.name ? 1 : 0;
    // Kept effects count whether idle or still playing: with one kept and a count of 3, two are
    // made.
    for (; have < count; ++have) {
        engine::SceneObject* o = engine::Objects::Instantiate(tpl, {}, engine::Quat::Identity(), nullptr);
        auto* burst = o ? o->GetComponent<engine::ParticleBurst>() : nullptr;
        if (!burst) return;
        // A reserved effect must stay silent until SpawnEffect calls Emit, and must outlive its
        // burst to be fired again.
        burst->emitOnStart = false;
        burst->destroyWhenDone = false;
        kept.push_back({tpl.name, burst});
    }
}

engine::SceneObject* SpawnEffect(const engine::Template& tpl, engine::Vec3 position) {
    if (!tpl) return nullptr;
    std::vector<KeptEffect>& kept = Kept();
    ForgetGone(kept);
    for (const KeptEffect& k : kept) {
        engine::ParticleBurst* burst = k.burst.Get();
        // A burst still playing is passed over, so overlapping effects each get their own object.
        if (k.name != tpl.name || !burst->Finished() || !burst->Object().ActiveInHierarchy()) continue;
        // Moved before Emit, so the burst starts at the new place.
        burst->GetTransform().SetPosition(position);
        burst->Emit();
        TraceSpawn(tpl, position);
        return &burst->Object();
    }
    engine::SceneObject* o = Spawn(tpl, position);
    if (auto* burst = o ? o->GetComponent<engine::ParticleBurst>() : nullptr) {
        // Keeps the new object after its first burst, so a later call can find it finished and
        // reuse it. An object without a ParticleBurst is returned but not kept.
        burst->destroyWhenDone = false;
        kept.push_back({tpl.name, burst});
    }
    return o;
}

void TracePooled(const char* event, const char* what, engine::Vec3 position) {
    if (!engine::Trace::Active()) return;
    engine::Trace::Emit(event, {{"what", what}, {"x", position.x}, {"y", position.y}});
}

}  // namespace Tarvel
