#pragma once
// Base of every scene controller: applies the player's stored sound settings when it starts,
// so that muting chosen in the main menu holds in every scene.
#include "engine/core/Component.hpp"

namespace Tarvel {

class SceneBase : public engine::Component {
public:
    // Derived controllers run this first from their own Start.
    void Start() override;
};

}  // namespace Tarvel
