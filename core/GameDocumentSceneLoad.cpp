#include "core/GameDocument.hpp"

namespace Tarvel {

// Reacts to scene loads; filled in with the scene flow.
void GameDocument::OnSceneLoaded(engine::Scene&, engine::LoadMode mode) {
    if (mode == engine::LoadMode::Additive) return;
}

}  // namespace Tarvel
