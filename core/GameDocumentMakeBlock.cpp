#include "core/GameDocument.hpp"

namespace Tarvel {

// Block generation comes with the gameplay; until then a stretch only counts the stage.
void GameDocument::MakeBlock(engine::Vec3, engine::Transform&, engine::Transform&) {
    StageCount.SetValue(StageCount.Value() + 1);
}

}  // namespace Tarvel
