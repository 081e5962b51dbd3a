/*
 * Moves the handle into its owner's kept list; with a null owner the caller still holds it.
 */
#include "engine/core/Disposable.hpp"

#include "engine/core/Component.hpp"

namespace engine {

void Disposable::AddTo(Component* owner) {
    if (!owner) return;
    owner->Keep(std::move(*this));
}

}  // namespace engine
