/*
 * Extends the base pool's rent step by resetting the instance's position.
 */
#include "gameplay/PointPool.hpp"

namespace Tarvel {

void PointPool::OnBeforeRent(PointController* instance) {
    TemplatePool::OnBeforeRent(instance);
    instance->GetTransform().SetPosition({0, 0, 0});
}

}  // namespace Tarvel
